/*
 * Reads and writes the single CODIGOS row with an optimistic check. save receives the text load
 * returned and overwrites CODLAB only while the row still holds that value. When no update touched
 * a row, save counts rows to tell a missing row from one another station changed, and inserts only
 * in the first case.
 */
#include "shell/RglabStore.h"

#include "data/Db.h"

namespace shell {

QString RglabStore::load()
{
    const QVariant value = m_db.scalar(QStringLiteral("select first 1 codlab from codigos"));
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

bool RglabStore::save(qint64 codlab, const QString &loaded, const QString &codnet)
{
    data::Params params{{QStringLiteral("vcodnet"), codnet}};
    bool ok = false;
    // An empty or non-numeric loaded value leaves ok false. The counter then counts as changed,
    // and the guard compares against null.
    const qint64 old = loaded.toLongLong(&ok);
    // Each new patient raises the counter: the value read when the screen opened must not
    // be written back over a newer one.
    if (ok && old == codlab) {
        if (m_db.exec(QStringLiteral("update codigos set codnet = :vcodnet"), params) > 0)
            return true;
    } else {
        params.insert(QStringLiteral("vcodlab"), codlab);
        params.insert(QStringLiteral("vold"), ok ? QVariant(old) : QVariant());
        if (m_db.exec(QStringLiteral("update codigos set codlab = :vcodlab, codnet = :vcodnet "
                                     "where codlab is not distinct from :vold"),
                      params)
            > 0)
            return true;
    }
    // Reached only when no row was updated. If rows exist, the counter moved since it was loaded;
    // if none exist, the table is empty.
    if (m_db.scalarInt(QStringLiteral("select count(*) from codigos")) > 0)
        return false;
    params.insert(QStringLiteral("vcodlab"), codlab);
    m_db.exec(QStringLiteral("insert into codigos (codlab, orcam, empresa, codnet) values (:vcodlab, 0, 0, :vcodnet)"),
              params);
    return true;
}

} // namespace shell

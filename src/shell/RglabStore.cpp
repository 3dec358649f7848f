#include "shell/RglabStore.h"

#include "data/Db.h"

namespace shell {

QString RglabStore::load()
{
    const QVariant value = m_db.scalar(QStringLiteral("select first 1 codlab from codigos"));
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

void RglabStore::save(qint64 codlab, const QString &codnet)
{
    const data::Params params{{QStringLiteral("vcodlab"), codlab}, {QStringLiteral("vcodnet"), codnet}};
    if (m_db.exec(QStringLiteral("update codigos set codlab = :vcodlab, codnet = :vcodnet"), params) == 0)
        m_db.exec(QStringLiteral("insert into codigos (codlab, orcam, empresa, codnet) values (:vcodlab, 0, 0, :vcodnet)"),
                  params);
}

} // namespace shell

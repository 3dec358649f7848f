/*
 * Reads, checks, numbers and writes collection posts in POSTO through the injected executor. list
 * feeds record, which turns one row into a PostRecord and keeps the CO_PACIENT value as it was
 * read. save later compares that loaded value with the typed one to decide whether the counter is
 * written at all, and guards the write against a newer value. nextNumber and isComplete are static
 * helpers over rows and records.
 */
#include "shell/PostStore.h"

#include "common/Formats.h"
#include "data/Db.h"

namespace shell {

data::Rows PostStore::list()
{
    return m_db.query(QStringLiteral("Select * from posto order by no_posto"));
}

PostRecord PostStore::record(const data::Rows &rows, int row)
{
    PostRecord post;
    post.id = rows.value(row, QStringLiteral("ID")).toInt();
    post.coPosto = rows.text(row, QStringLiteral("CO_POSTO"));
    post.noPosto = rows.text(row, QStringLiteral("NO_POSTO"));
    const QVariant numeracao = rows.value(row, QStringLiteral("CO_PACIENT"));
    // The number is shown with no decimals, so a CO_PACIENT of 1234.0 becomes "1234". A null gives
    // empty text, so a blank field comes back as null.
    post.numeracao = numeracao.isNull() ? QString() : QString::number(numeracao.toDouble(), 'f', 0);
    post.codPosto = rows.value(row, QStringLiteral("CODPOSTO"));
    post.loadedCoPacient = numeracao;
    return post;
}

int PostStore::nextNumber(const data::Rows &list)
{
    // If the last row's CODPOSTO is 12, the result is 13. A null CODPOSTO reads as 0 and gives 1.
    return list.isEmpty() ? 1 : list.value(list.size() - 1, QStringLiteral("CODPOSTO")).toInt() + 1;
}

bool PostStore::isComplete(const PostRecord &post)
{
    bool ok = false;
    // Only the ok flag matters here; the parsed value is dropped.
    common::parseNumber(post.numeracao, &ok);
    return !post.coPosto.trimmed().isEmpty() && !post.noPosto.trimmed().isEmpty() && ok;
}

bool PostStore::save(PostRecord &post, const QString &codnet)
{
    bool ok = false;
    const double numeracao = common::parseNumber(post.numeracao, &ok);
    // Text that does not parse, empty text included, is stored as null rather than 0.
    const QVariant typed = ok ? QVariant(numeracao) : QVariant();
    data::Params params{{QStringLiteral("vcodigo"), post.coPosto.trimmed()},
                        {QStringLiteral("vdescricao"), post.noPosto.trimmed()},
                        {QStringLiteral("vposto"), post.codPosto},
                        {QStringLiteral("vcodnet"), codnet}};
    // On insert CO_PACIENT is always written, since there is no earlier value to protect.
    if (post.id == 0) {
        params.insert(QStringLiteral("vnumeracao"), typed);
        const data::Rows row = m_db.execReturning(
            QStringLiteral("insert into posto (co_posto, no_posto, co_pacient, codposto, codnet) "
                           "values (:vcodigo, :vdescricao, :vnumeracao, :vposto, :vcodnet) returning id"),
            params);
        // The generated ID is the first column of the single RETURNING row.
        post.id = row.value(0, 0).toInt();
        return true;
    }
    params.insert(QStringLiteral("vid"), post.id);
    // The reception raises CO_PACIENT all day: the value read when the post was shown
    // must not be written back over a newer one.
    const bool numberChanged = typed.isNull() != post.loadedCoPacient.isNull()
        || (!typed.isNull() && numeracao != post.loadedCoPacient.toDouble());
    // Loaded 50 and typed "50" take this path, which leaves co_pacient out of the statement.
    // Loaded 50 and typed "51" take the guarded update below.
    if (!numberChanged) {
        m_db.exec(QStringLiteral("update posto set co_posto = :vcodigo, no_posto = :vdescricao, "
                                 "codposto = :vposto, codnet = :vcodnet where id = :vid"),
                  params);
        return true;
    }
    params.insert(QStringLiteral("vnumeracao"), typed);
    // The row matches only while it still holds the loaded value, and "is not distinct from" also
    // matches when both are null. With no match, zero rows change, the other columns stay
    // unwritten too, and the result is false.
    params.insert(QStringLiteral("vold"), post.loadedCoPacient);
    return m_db.exec(QStringLiteral("update posto set co_posto = :vcodigo, no_posto = :vdescricao, "
                                    "co_pacient = :vnumeracao, codposto = :vposto, codnet = :vcodnet "
                                    "where id = :vid and co_pacient is not distinct from :vold"),
                     params)
        > 0;
}

void PostStore::remove(int id)
{
    m_db.exec(QStringLiteral("delete from posto where id = :vid"), {{QStringLiteral("vid"), id}});
}

} // namespace shell

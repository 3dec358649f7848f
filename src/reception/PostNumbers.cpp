/*
 * Draws the next requisition number of a collection post by raising and returning its counter in
 * one UPDATE … RETURNING, and refuses a post without a row.
 */
#include "reception/PostNumbers.h"

#include "common/UserError.h"

namespace reception {

qint64 drawPostNumber(data::Executor &tx, const QString &post)
{
    const data::Rows rows = tx.execReturning(
        QStringLiteral("update posto set co_pacient = coalesce(co_pacient, 0) + 1 where co_posto = :vposto "
                       "returning co_pacient"),
        {{QStringLiteral("vposto"), post}});
    if (rows.isEmpty())
        throw common::Refusal(
            QStringLiteral("O posto de coleta \"%1\" não está cadastrado: cadastre-o antes de gerar a requisição.")
                .arg(post));
    return rows.value(0, 0).toLongLong();
}

} // namespace reception

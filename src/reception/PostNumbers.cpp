#include "reception/PostNumbers.h"

#include "common/UserError.h"
#include "data/ConflictRetry.h"

namespace reception {

qint64 drawPostNumber(data::Executor &tx, const QString &post)
{
    const data::Rows rows = tx.execReturning(
        QStringLiteral("update posto set co_pacient = coalesce(co_pacient, 0) + 1 where co_posto = :vposto "
                       "returning co_pacient"),
        {{QStringLiteral("vposto"), post}});
    if (rows.isEmpty())
        throw common::TextError(
            QStringLiteral("O posto de coleta \"%1\" não está cadastrado: cadastre-o antes de gerar a requisição.")
                .arg(post));
    return rows.value(0, 0).toLongLong();
}

QString withConflictRetry(data::Db &db, const std::function<QString(data::Transaction &)> &write)
{
    data::ConflictRetry retry;
    retry.busy = [](const data::DbError &e) {
        return data::DbError(QStringLiteral("Outra estação de trabalho está gravando estes dados neste momento. "
                                            "Aguarde alguns segundos e tente novamente."),
                             e.codes());
    };
    QString result;
    retry.run(db, [&] {
        data::Transaction tx(db);
        result = write(tx);
    });
    return result;
}

} // namespace reception

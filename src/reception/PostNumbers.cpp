#include "reception/PostNumbers.h"

#include "common/UserError.h"

#include <QRandomGenerator>
#include <QThread>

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
    constexpr int kAttempts = 20;
    for (int attempt = 1;; ++attempt) {
        try {
            data::Transaction tx(db);
            return write(tx);
        } catch (const data::DbError &e) {
            if (!e.isConflict() || e.isLockTimeout() || attempt == kAttempts)
                throw;
            QThread::msleep(1 + QRandomGenerator::global()->bounded(5 * attempt));
        }
    }
}

} // namespace reception

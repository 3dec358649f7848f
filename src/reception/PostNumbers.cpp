#include "reception/PostNumbers.h"

#include "common/UserError.h"
#include "data/DbError.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace reception {

namespace {
// How long a workstation keeps trying after the holder of the counter has committed.
constexpr int kPatienceMs = 3000;
} // namespace

qint64 drawPostNumber(data::Executor &tx, const QString &post)
{
    const QDeadlineTimer deadline(kPatienceMs);
    for (int attempt = 1;; ++attempt) {
        try {
            const data::Rows rows = tx.execReturning(
                QStringLiteral("update posto set co_pacient = coalesce(co_pacient, 0) + 1 where co_posto = :vposto "
                               "returning co_pacient"),
                {{QStringLiteral("vposto"), post}});
            if (rows.isEmpty())
                throw common::Refusal(
                    QStringLiteral("O posto de coleta \"%1\" não está cadastrado: cadastre-o antes de gerar a requisição.")
                        .arg(post));
            return rows.value(0, 0).toLongLong();
        } catch (const data::DbError &e) {
            if (!e.isConflict())
                throw;
            // Still held when the lock timeout ran out: waiting again would only freeze the screen.
            if (e.isLockTimeout() || deadline.hasExpired())
                throw common::Refusal(QStringLiteral("Outra estação de trabalho está usando a numeração do posto %1 "
                                                       "neste momento. Aguarde alguns segundos e tente novamente.")
                                            .arg(post));
            QThread::msleep(1 + QRandomGenerator::global()->bounded(5 * std::min(attempt, 20)));
        }
    }
}

} // namespace reception

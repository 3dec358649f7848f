#include "data/Counters.h"

#include "data/Db.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <QRandomGenerator>
#include <QThread>

namespace data {
namespace {

// How long a workstation keeps retrying after the holder of the row has committed.
constexpr int kPatienceMs = 3000;

qint64 raiseOnce(Db &db, const QString &sql, const Params &params, const QString &missing)
{
    const Rows rows = db.execReturning(sql, params);
    if (rows.isEmpty())
        throw DbError(missing);
    return rows.value(0, 0).toLongLong();
}

// The same without waiting for a row another transaction holds.
qint64 raiseWithoutWaiting(Db &db, const QString &sql, const Params &params, const QString &missing)
{
    const int timeout = db.lockTimeout();
    db.setLockTimeout(0);
    try {
        const qint64 value = raiseOnce(db, sql, params, missing);
        db.setLockTimeout(timeout);
        return value;
    } catch (...) {
        db.setLockTimeout(timeout);
        throw;
    }
}

// Runs an "update ... returning" until no other transaction stands in the way. A row
// still held when the lock timeout runs out ends the wait at once: retrying would wait
// the whole timeout again with the screen frozen.
qint64 raise(Db &db, const QString &sql, const Params &params, const QString &missing, const QString &numbering)
{
    const QDeadlineTimer deadline(kPatienceMs);
    const auto busy = [&](const DbError &e) {
        return DbError(QStringLiteral("Outra estação de trabalho está usando a numeração de %1 neste "
                                      "momento. Aguarde alguns segundos e tente novamente.")
                           .arg(numbering),
                       e.codes());
    };
    for (int attempt = 1;; ++attempt) {
        try {
            return raiseOnce(db, sql, params, missing);
        } catch (const DbError &e) {
            if (!e.isConflict())
                throw;
            if (e.isLockTimeout() || deadline.hasExpired())
                throw busy(e);
            // The server ends a wait with the same error whether the holder finished or the
            // lock timeout ran out. Asking once more without waiting tells them apart: a
            // free row gives the number now, a row still held by the same transaction was
            // held through the whole timeout.
            try {
                return raiseWithoutWaiting(db, sql, params, missing);
            } catch (const DbError &again) {
                if (!again.isConflict())
                    throw;
                if (again.otherTransaction().isEmpty() || again.otherTransaction() == e.otherTransaction())
                    throw busy(again);
            }
            // Another workstation took the row as the first one let it go: let it finish.
            QThread::msleep(1 + QRandomGenerator::global()->bounded(5 * std::min(attempt, 20)));
        }
    }
}

} // namespace

qint64 nextCounter(Db &db, Counter counter)
{
    // Column names are fixed here, never taken from outside.
    QString column;
    QString numbering;
    switch (counter) {
    case Counter::CodLab: column = QStringLiteral("CODLAB"); numbering = QStringLiteral("pacientes (RGLAB)"); break;
    case Counter::Orcam: column = QStringLiteral("ORCAM"); numbering = QStringLiteral("orçamentos"); break;
    case Counter::Empresa: column = QStringLiteral("EMPRESA"); numbering = QStringLiteral("empresas"); break;
    }
    return raise(db,
                 QStringLiteral("update codigos set %1 = coalesce(%1, 0) + 1 returning %1").arg(column),
                 {}, QStringLiteral("A tabela de contadores (CODIGOS) está vazia."), numbering);
}

qint64 nextPostNumber(Db &db, const QString &coPosto)
{
    return raise(db,
                 QStringLiteral("update posto set co_pacient = coalesce(co_pacient, 0) + 1 "
                                "where co_posto = :vposto returning co_pacient"),
                 {{QStringLiteral("vposto"), coPosto}},
                 QStringLiteral("Posto de coleta não encontrado: %1").arg(coPosto),
                 QStringLiteral("requisições do posto %1").arg(coPosto));
}

} // namespace data

/*
 * Raises the CODIGOS counters and a post's patient number, each with one update...returning
 * statement. nextCounter and nextPostNumber wrap that statement in a ConflictRetry with no attempt
 * limit and a 3 s deadline, which ends in a Portuguese busy message naming the numbering.
 * raiseCounter runs the statement once on the caller's transaction, and counterRetry gives that
 * caller the same retry policy.
 */
#include "data/Counters.h"

#include "data/ConflictRetry.h"
#include "data/Db.h"

#include <limits>

namespace data {
namespace {

// How long a workstation keeps retrying after the holder of the row has committed.
constexpr int kPatienceMs = 3000;

ConflictRetry retryFor(const QString &numbering)
{
    ConflictRetry retry;
    // Attempts are unbounded, so only the 3 s deadline ends the retries.
    retry.attempts = std::numeric_limits<int>::max();
    retry.patienceMs = kPatienceMs;
    // The server's error codes carry over under the new message.
    retry.busy = [numbering](const DbError &e) {
        return DbError(QStringLiteral("Outra estação de trabalho está usando a numeração de %1 neste "
                                      "momento. Aguarde alguns segundos e tente novamente.")
                           .arg(numbering),
                       e.codes());
    };
    return retry;
}

qint64 raiseOnce(Executor &db, const QString &sql, const Params &params, const QString &missing)
{
    const Rows rows = db.execReturning(sql, params);
    // An empty result means the update matched no row, either because CODIGOS is empty or because
    // the post code is absent.
    if (rows.isEmpty())
        throw DbError(missing);
    return rows.value(0, 0).toLongLong();
}

// Runs an "update ... returning" until no other transaction stands in the way; a row
// held through a whole lock timeout ends it at once, in Portuguese.
qint64 raise(Db &db, const QString &sql, const Params &params, const QString &missing, const QString &numbering)
{
    qint64 value = 0;
    retryFor(numbering).run(db, [&] { value = raiseOnce(db, sql, params, missing); });
    return value;
}

struct CounterColumn
{
    QString column;
    QString numbering;
};

CounterColumn columnOf(Counter counter)
{
    // Column names are fixed here, never taken from outside.
    switch (counter) {
    case Counter::CodLab: return {QStringLiteral("CODLAB"), QStringLiteral("pacientes (RGLAB)")};
    case Counter::Orcam: return {QStringLiteral("ORCAM"), QStringLiteral("orçamentos")};
    case Counter::Empresa: return {QStringLiteral("EMPRESA"), QStringLiteral("empresas")};
    }
    return {};
}

QString raiseSql(const QString &column)
{
    // Example: CODLAB gives "update codigos set CODLAB = coalesce(CODLAB, 0) + 1 returning
    // CODLAB", so a NULL counter yields 1.
    return QStringLiteral("update codigos set %1 = coalesce(%1, 0) + 1 returning %1").arg(column);
}

const QString kNoCounters = QStringLiteral("A tabela de contadores (CODIGOS) está vazia.");

} // namespace

qint64 nextCounter(Db &db, Counter counter)
{
    const CounterColumn c = columnOf(counter);
    return raise(db, raiseSql(c.column), {}, kNoCounters, c.numbering);
}

qint64 raiseCounter(Executor &tx, Counter counter)
{
    // No retry happens here: a conflict propagates, so the caller's counterRetry reruns its whole
    // transaction.
    return raiseOnce(tx, raiseSql(columnOf(counter).column), {}, kNoCounters);
}

ConflictRetry counterRetry(Counter counter)
{
    return retryFor(columnOf(counter).numbering);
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

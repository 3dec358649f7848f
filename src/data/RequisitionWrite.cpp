#include "data/RequisitionWrite.h"

#include "common/UserError.h"
#include "data/ConflictRetry.h"

namespace data {

namespace {

const QString kCode = QStringLiteral("vcod");

// How often a write starts again because the workstation it waited for changed the row.
// Each time means another workstation finished its write, so this bounds a queue of
// workstations, not a loop.
constexpr int kAttempts = 10;

thread_local std::function<void(RequisitionWrite::Moment)> pause;

// The lock itself failed: the workstation it waited for changed or removed the row, or
// still holds it.
class LockWaitConflict : public DbError
{
public:
    explicit LockWaitConflict(const DbError &e) : DbError(e) {}
};

} // namespace

RequisitionWrite::RequisitionWrite(Db &db, const QString &codigoInt) : m_tx(db), m_code(codigoInt)
{
    Rows rows;
    try {
        rows = m_tx.query(QStringLiteral("select * from paciente where codigo_int = :vcod with lock"), {{kCode, m_code}});
    } catch (const DbError &e) {
        if (e.isConflict())
            throw LockWaitConflict(e);
        throw;
    }
    if (rows.isEmpty())
        throw common::Refusal(gone(m_code));
    m_row = rows.record(0);
}

QVariantMap RequisitionWrite::lockIn(Transaction &tx, const QString &codigoInt)
{
    return tx.query(QStringLiteral("select * from paciente where codigo_int = :vcod with lock"), {{kCode, codigoInt}}).record(0);
}

void RequisitionWrite::run(Db &db, const QString &codigoInt, const std::function<void(RequisitionWrite &)> &write)
{
    ConflictRetry retry;
    retry.attempts = kAttempts;
    // Held by the same workstation through a whole lock timeout, or still contended after
    // every attempt: told in Portuguese, never in the server's words.
    retry.busy = [&](const DbError &e) -> DbError {
        if (dynamic_cast<const LockWaitConflict *>(&e))
            throw common::Refusal(busy(codigoInt));
        throw common::Refusal(QStringLiteral("Outra estação de trabalho está gravando estes dados neste momento. "
                                             "Aguarde alguns segundos e tente novamente."));
    };
    retry.run(db, [&] {
        RequisitionWrite w(db, codigoInt);
        if (pause)
            pause(Moment::Locked);
        write(w);
        if (pause)
            pause(Moment::Committing);
        w.commit();
    });
}

void RequisitionWrite::setPause(std::function<void(Moment)> at)
{
    pause = std::move(at);
}

QString RequisitionWrite::text(const char *column) const
{
    return Rows::textOf(value(column));
}

void RequisitionWrite::reread()
{
    m_row = m_tx.query(QStringLiteral("select * from paciente where codigo_int = :vcod"), {{kCode, m_code}}).record(0);
}

void RequisitionWrite::recomputeTotals()
{
    recomputeTotals(m_tx, m_code);
    reread();
}

void RequisitionWrite::recomputeTotals(Executor &tx, const QString &codigoInt)
{
    tx.exec(QStringLiteral("update paciente set "
                             "preco = (select coalesce(sum(valor), 0) from resultdia where codigo_int = :vcod), "
                             "us = (select coalesce(sum(us), 0) from resultdia where codigo_int = :vcod), "
                             "t_exame = (select count(*) from resultdia where codigo_int = :vcod) "
                             "where codigo_int = :vcod"),
            {{kCode, codigoInt}});
}

} // namespace data

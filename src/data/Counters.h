#pragma once

#include <QString>

namespace data {

class Db;
class Executor;
struct ConflictRetry;

// The shared running numbers of the single CODIGOS row.
enum class Counter { CodLab, Orcam, Empresa };

// Raises the counter by one in one atomic statement and returns the new value.
// Two workstations asking at once never get the same number: a conflict is retried.
// While another workstation holds the row, the call waits at most the connection's lock
// timeout (Db::setLockTimeout, 10 s unless changed) plus about 3 s of retries, then
// throws a DbError saying in Portuguese that another workstation holds the numbering and
// to try again. Callers on the interface thread show the busy cursor meanwhile.
qint64 nextCounter(Db &db, Counter counter);

// The same raise inside a transaction the caller owns, so that the number and the rows
// written with it commit, or roll back, together: no number is lost to a failed write and
// another workstation waits for the whole of it. Run the transaction under
// counterRetry(counter), which ends a long wait with the same Portuguese message.
qint64 raiseCounter(Executor &tx, Counter counter);
ConflictRetry counterRetry(Counter counter);

// Raises POSTO.CO_PACIENT of the post coded coPosto and returns the new value.
qint64 nextPostNumber(Db &db, const QString &coPosto);

} // namespace data

#include "data/ConflictRetry.h"

#include "data/Db.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace data {

namespace {

// The write once, on a connection that does not wait for held rows.
void withoutWaiting(Db &db, const std::function<void()> &write)
{
    const int timeout = db.lockTimeout();
    db.setLockTimeout(0);
    try {
        write();
    } catch (...) {
        db.setLockTimeout(timeout);
        throw;
    }
    db.setLockTimeout(timeout);
}

} // namespace

void ConflictRetry::run(Db &db, const std::function<void()> &write) const
{
    const QDeadlineTimer deadline(patienceMs);
    for (int attempt = 1;; ++attempt) {
        try {
            write();
            return;
        } catch (const DbError &e) {
            if (!e.isConflict())
                throw;
            if (e.isLockTimeout() || attempt >= attempts || deadline.hasExpired())
                throw busy(e);
            try {
                withoutWaiting(db, write);
                return;
            } catch (const DbError &again) {
                if (!again.isConflict())
                    throw;
                // The same holder: it kept the row through the whole wait.
                if (again.otherTransaction().isEmpty() || again.otherTransaction() == e.otherTransaction())
                    throw busy(again);
            }
            // Another workstation took the row as the first let it go: let it finish.
            QThread::msleep(1 + QRandomGenerator::global()->bounded(5 * std::min(attempt, 20)));
        }
    }
}

} // namespace data

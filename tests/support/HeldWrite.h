#pragma once

#include "ErrorText.h"

#include "data/Db.h"
#include "data/RequisitionWrite.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>

// Two workstations on one requisition at the same moment: first runs on a thread of its
// own and is held inside its requisition write at moment; second starts on another thread
// meanwhile; first is let go once second waits on the server (its statement shows as
// running in the monitor) or has finished. Each gets its own connection inside its
// function. Answers the Portuguese error each ended with (empty: it went through).
struct HeldWriteOutcome
{
    bool held = false; // false: first never reached moment
    QString first;
    QString second;
};

inline HeldWriteOutcome raceWithHeldWrite(const data::ConnectionSettings &settings, data::RequisitionWrite::Moment moment,
                                          const std::function<void()> &first, const std::function<void()> &second)
{
    HeldWriteOutcome outcome;
    QSemaphore holding, release;
    std::thread holder([&] {
        data::RequisitionWrite::setPause([&](data::RequisitionWrite::Moment now) {
            if (now != moment)
                return;
            holding.release();
            release.acquire();
        });
        outcome.first = errorOf(first);
        data::RequisitionWrite::setPause({});
        holding.release(); // in case it failed before reaching moment
    });
    outcome.held = holding.tryAcquire(1, 20000);
    std::atomic<bool> secondDone = false;
    std::thread waiter([&] {
        outcome.second = errorOf(second);
        secondDone = true;
    });
    data::Db monitor(settings);
    const QDeadlineTimer deadline(20000);
    while (!secondDone && !deadline.hasExpired()
           && monitor.scalarInt(QStringLiteral("select count(*) from mon$statements where mon$state = 1 "
                                               "and mon$attachment_id <> current_connection")) == 0)
        QTest::qWait(50);
    release.release();
    holder.join();
    waiter.join();
    return outcome;
}

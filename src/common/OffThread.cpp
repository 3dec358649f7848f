/*
 * Runs a callable on a new QThread while a local event loop keeps the caller's events flowing,
 * then joins the thread and rethrows any exception.
 */
#include "common/OffThread.h"

#include <QEventLoop>
#include <QThread>

#include <exception>
#include <memory>

namespace common {

void runOffThread(const std::function<void()> &work)
{
    QEventLoop loop;
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    // Queued, so the quit waits in the loop's queue even when the worker ends before exec starts.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec();
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace common

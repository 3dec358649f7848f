/*
 * Blocks the three termination signals in the calling thread and turns their arrival into a queued
 * QCoreApplication::exit(0) from a detached waiter thread.
 */
#include "TerminationSignals.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <QCoreApplication>
#include <QMetaObject>

#include <csignal>
#include <pthread.h>
#include <thread>

void handleTerminationSignals()
{
    // Static so the detached thread's lambda can use it without capture, after this function has
    // returned.
    static sigset_t terminating;
    sigemptyset(&terminating);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&terminating, sig);
    // Threads inherit the mask of the thread that starts them.
    if (pthread_sigmask(SIG_BLOCK, &terminating, nullptr) != 0)
        return;
    std::thread([] {
        for (;;) {
            int sig = 0;
            if (sigwait(&terminating, &sig) != 0)
                continue;
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
    }).detach();
}

#else

void handleTerminationSignals() {}

#endif

#include "update/BackgroundDownloader.h"

#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <exception>
#include <memory>

namespace update {

void BackgroundDownloader::fetch(const QUrl &url, QIODevice &sink, qint64 maxBytes)
{
    if (m_cancelled)
        throw DownloadError(cancelledText());
    QEventLoop loop;
    // Progress reaches the caller's thread as queued calls; the transfer itself only reads
    // the cancel flag.
    const QPointer<QEventLoop> caller(&loop);
    m_inner.setProgress([this, caller](qint64 received, qint64 total) {
        if (caller)
            QMetaObject::invokeMethod(
                caller,
                [this, received, total] {
                    if (!report(received, total))
                        cancel();
                },
                Qt::QueuedConnection);
        return !m_cancelled;
    });
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            m_inner.fetch(url, sink, maxBytes);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec();
    worker->wait();
    m_inner.setProgress({});
    if (failure)
        std::rethrow_exception(failure);
    if (m_cancelled)
        throw DownloadError(cancelledText());
}

} // namespace update

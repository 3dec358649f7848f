/*
 * Wraps another Downloader and runs its fetch through common::runOffThread. Progress is sent back
 * to the caller's thread as queued calls. Cancellation travels through an atomic flag read by both
 * threads.
 */
#include "update/BackgroundDownloader.h"

#include "common/OffThread.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <exception>

namespace update {

void BackgroundDownloader::fetch(const QUrl &url, QIODevice &sink, qint64 maxBytes)
{
    if (m_cancelled)
        throw DownloadError(cancelledText());
    // Queued calls use anchor as their context, so any still pending when fetch() returns and
    // anchor is destroyed are dropped.
    QObject anchor;
    // Progress reaches the caller's thread as queued calls; the transfer itself only reads
    // the cancel flag.
    const QPointer<QObject> caller(&anchor);
    m_inner.setProgress([this, caller](qint64 received, qint64 total) {
        if (caller)
            QMetaObject::invokeMethod(
                caller,
                [this, received, total] {
                    if (!report(received, total))
                        cancel();
                },
                Qt::QueuedConnection);
        // Returning false tells the inner downloader to stop the transfer.
        return !m_cancelled;
    });
    // The failure is held so the progress callback, which captures this, is cleared before the
    // exception leaves.
    std::exception_ptr failure;
    try {
        common::runOffThread([&] { m_inner.fetch(url, sink, maxBytes); });
    } catch (...) {
        failure = std::current_exception();
    }
    m_inner.setProgress({});
    if (failure)
        std::rethrow_exception(failure);
    // A cancel that arrives after the inner transfer finished still makes this fetch fail.
    if (m_cancelled)
        throw DownloadError(cancelledText());
}

} // namespace update

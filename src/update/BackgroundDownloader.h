#pragma once

#include "update/Downloader.h"

#include <atomic>

namespace update {

// Runs another downloader's transfers on a thread of their own while the calling (the
// interface) thread goes on handling its events: the window repaints, a progress bar moves
// and its "Cancelar" button is heard. fetch() returns, or throws, when the transfer ends.
class BackgroundDownloader : public Downloader
{
public:
    explicit BackgroundDownloader(Downloader &inner) : m_inner(inner) {}

    void fetch(const QUrl &url, QIODevice &sink, qint64 maxBytes) override;

    // Asks the running transfer to stop; it ends with DownloadError(cancelledText()).
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }

private:
    Downloader &m_inner;
    std::atomic<bool> m_cancelled = false;
};

} // namespace update

#pragma once

#include "common/UserError.h"

#include <functional>

class QIODevice;
class QUrl;

namespace update {

// A file that could not be fetched; text() says why in the user's language.
class DownloadError : public common::TextError
{
public:
    explicit DownloadError(const QString &reason, int httpStatus = 0)
        : common::TextError(reason), m_httpStatus(httpStatus)
    {
    }
    int httpStatus() const { return m_httpStatus; } // 0 when the server gave no HTTP answer

private:
    int m_httpStatus;
};

// Fetches one file from the network.
class Downloader
{
public:
    // Told how much has arrived (total 0 while unknown); returning false cancels the transfer.
    using Progress = std::function<bool(qint64 received, qint64 total)>;

    virtual ~Downloader() = default;
    // Writes the body found at url into sink, refusing more than maxBytes; throws DownloadError
    // (also when progress cancels it).
    virtual void fetch(const QUrl &url, QIODevice &sink, qint64 maxBytes) = 0;

    void setProgress(Progress progress) { m_progress = std::move(progress); }

protected:
    // False when the transfer must stop.
    bool report(qint64 received, qint64 total) const { return !m_progress || m_progress(received, total); }

private:
    Progress m_progress;
};

// The text of a transfer the user cancelled.
inline QString cancelledText() { return QStringLiteral("Atualização cancelada pelo usuário."); }

} // namespace update

#pragma once

#include "common/UserError.h"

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
    virtual ~Downloader() = default;
    // Writes the body found at url into sink, refusing more than maxBytes; throws DownloadError.
    virtual void fetch(const QUrl &url, QIODevice &sink, qint64 maxBytes) = 0;
};

} // namespace update

#pragma once

#include "update/Downloader.h"

namespace update {

// Downloader over libcurl: HTTPS with the certificate checked, proxy from the environment.
class CurlDownloader : public Downloader
{
public:
    struct Options
    {
        // Plain http to 127.0.0.1/::1/localhost; only tests against a local server set it.
        bool allowHttpOnLoopback = false;
        QString userAgent = QStringLiteral("kestrova");
        int connectTimeoutSeconds = 30;
        int stalledSeconds = 60; // a transfer that receives nothing this long fails
        int totalSeconds = 900;  // no transfer takes longer than this, however slow the line
    };

    CurlDownloader();
    explicit CurlDownloader(Options options);
    void fetch(const QUrl &url, QIODevice &sink, qint64 maxBytes) override;

    // https anywhere; http only to the loopback address and only when allowed.
    static bool isAllowed(const QUrl &url, bool allowHttpOnLoopback);

private:
    Options m_options;
};

} // namespace update

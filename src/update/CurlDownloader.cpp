/*
 * Downloads one URL with libcurl into a QIODevice. Addresses that isAllowed() refuses are
 * rejected, and the number of bytes written is capped. During curl_easy_perform(), libcurl calls
 * writeBlock() and progressBlock(), which reach the Sink and Reporter through user-data pointers.
 * The Sink's flags let reasonFor() tell an oversize file or a failed write apart from other write
 * errors. Every failure throws a DownloadError carrying a Portuguese message and the HTTP status.
 */
#include "update/CurlDownloader.h"

#include <QHostAddress>
#include <QIODevice>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace update {

namespace {

struct Sink
{
    QIODevice *device;
    qint64 maxBytes;
    qint64 written = 0;
    bool tooLarge = false;
    bool writeFailed = false;
};

// Returning anything other than size * count makes libcurl stop with CURLE_WRITE_ERROR. Example:
// with maxBytes 1000 and 900 already written, a 200-byte block sets tooLarge and writes nothing.
size_t writeBlock(char *data, size_t size, size_t count, void *userData)
{
    auto *sink = static_cast<Sink *>(userData);
    const qint64 length = qint64(size * count);
    if (sink->written + length > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;
    }
    if (sink->device->write(data, length) != length) {
        sink->writeFailed = true;
        return 0;
    }
    sink->written += length;
    return size_t(length);
}

struct Reporter
{
    std::function<bool(qint64, qint64)> report;
};

// libcurl passes download total, download now, upload total, upload now; the upload pair is
// ignored. A nonzero return aborts with CURLE_ABORTED_BY_CALLBACK, which reasonFor() turns into
// cancelledText().
int progressBlock(void *userData, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    const auto *reporter = static_cast<Reporter *>(userData);
    return reporter->report(qint64(received), qint64(total)) ? 0 : 1;
}

struct CurlCleanup
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};

// Uses libcurl's error buffer when it holds text, and the generic description for the code
// otherwise.
QString reasonFor(CURLcode code, long httpStatus, const Sink &sink, const char *detail)
{
    const QString text = QString::fromLocal8Bit(*detail ? detail : curl_easy_strerror(code));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Não foi possível conectar ao servidor de atualização.");
    case CURLE_HTTP_RETURNED_ERROR:
        return QStringLiteral("O servidor de atualização respondeu com o código HTTP %1.").arg(httpStatus);
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("O download foi interrompido antes do fim.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("O servidor de atualização parou de responder ou o download passou do tempo permitido.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("A conexão segura com o servidor de atualização falhou: %1").arg(text);
    case CURLE_ABORTED_BY_CALLBACK:
        return cancelledText();
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("Endereço de atualização não permitido.");
    case CURLE_WRITE_ERROR:
        if (sink.tooLarge)
            return QStringLiteral("O arquivo baixado é maior do que o esperado.");
        if (sink.writeFailed)
            return QStringLiteral("Não foi possível gravar o arquivo baixado: %1").arg(sink.device->errorString());
        // A write error with neither flag set falls through to the generic message.
        break;
    default:
        break;
    }
    return QStringLiteral("Falha no download: %1").arg(text);
}

} // namespace

CurlDownloader::CurlDownloader()
    : CurlDownloader(Options{})
{
}

CurlDownloader::CurlDownloader(Options options)
    : m_options(std::move(options))
{
    // curl_global_init runs once per process; call_once makes that hold even if two threads
    // construct at the same time.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool CurlDownloader::isAllowed(const QUrl &url, bool allowHttpOnLoopback)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QStringLiteral("https"))
        return true;
    if (url.scheme() != QStringLiteral("http") || !allowHttpOnLoopback)
        return false;
    return url.host() == QStringLiteral("localhost") || QHostAddress(url.host()).isLoopback();
}

void CurlDownloader::fetch(const QUrl &url, QIODevice &sink, qint64 maxBytes)
{
    if (!isAllowed(url, m_options.allowHttpOnLoopback))
        throw DownloadError(QStringLiteral("Endereço de atualização não permitido: %1")
                                .arg(url.toDisplayString()));

    std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl)
        throw DownloadError(QStringLiteral("Falha no download: a biblioteca de rede não iniciou."));

    Sink target{&sink, maxBytes};
    // Zeroed so that an untouched buffer reads as no detail in reasonFor().
    char detail[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toEncoded();
    const QByteArray agent = m_options.userAgent.toUtf8();
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    // libcurl itself also enforces the scheme rule that isAllowed() checks.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, m_options.allowHttpOnLoopback ? "http,https" : "https");
    // A redirect may move the download to another server, never off HTTPS.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Loopback addresses bypass any configured proxy.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Makes an HTTP status of 400 or above a CURLE_HTTP_RETURNED_ERROR instead of a downloaded
    // error page.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, agent.constData());
    // Keeps libcurl from using signals for its timeouts, which matters because
    // BackgroundDownloader runs this off the main thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(m_options.connectTimeoutSeconds));
    // Less than 1 byte per second for stalledSeconds ends the transfer with
    // CURLE_OPERATION_TIMEDOUT.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(m_options.stalledSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(m_options.totalSeconds));
    Reporter reporter{[this](qint64 received, qint64 total) { return report(received, total); }};
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &progressBlock);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &reporter);
    // Without this, libcurl never calls the progress function.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
#ifdef Q_OS_WIN
    // Windows keeps the trusted authorities in its own certificate store, not in a CA file.
    curl_easy_setopt(c, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeBlock);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &target);

    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK)
        return;
    // Stays 0 when no HTTP response came, for example when the connection failed.
    long httpStatus = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &httpStatus);
    throw DownloadError(reasonFor(code, httpStatus, target, detail), int(httpStatus));
}

} // namespace update

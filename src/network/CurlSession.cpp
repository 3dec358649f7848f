/*
 * Wraps one libcurl easy handle with what every network client shares: TLS 1.2 or newer with the
 * certificate and host name checked, loopback addresses kept off any proxy, and progress and
 * cancelling routed through a TransferControl. Each client sets its own options on the handle and
 * passes strings through keep so they stay valid. It then calls perform and turns a nonzero code
 * into a TransferError using detail and responseCode.
 */
#include "network/CurlSession.h"

#include "network/TransferControl.h"

#include <curl/curl.h>

#include <list>
#include <mutex>

namespace network {

namespace {

// libcurl calls this during a transfer. Returning 1 once cancelled is set makes libcurl stop with
// CURLE_ABORTED_BY_CALLBACK. With no control, progress is dropped and the transfer runs on.
int progressBlock(void *userData, curl_off_t total, curl_off_t now, curl_off_t upTotal, curl_off_t upNow)
{
    auto *control = static_cast<TransferControl *>(userData);
    if (!control)
        return 0;
    // An upload reports on the up counters, a download on the down ones.
    const bool upload = upTotal > 0 || upNow > 0;
    control->done = upload ? upNow : now;
    control->total = upload ? upTotal : total;
    return control->cancelled ? 1 : 0;
}

} // namespace

struct CurlSession::Kept
{
    std::list<QByteArray> bytes; // a list: adding never moves what options already point at
};

// Failing to resolve or connect, a time-out, a send or receive error and an empty reply all count
// here; TLS and login errors do not.
bool TransferError::isConnectFailure() const
{
    switch (m_curlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return true;
    default:
        return false;
    }
}

bool TransferError::isCancelled() const { return m_curlCode == CURLE_ABORTED_BY_CALLBACK; }

QString cancelledTransferText() { return QStringLiteral("Transferência cancelada pelo usuário."); }

CurlSession::CurlSession(const QString &caFile, TransferControl *control)
    : m_control(control), m_kept(std::make_unique<Kept>())
{
    // libcurl needs its global setup before any handle exists; call_once keeps two sessions
    // started at once from running it twice.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_curl = curl_easy_init();
    if (!m_curl)
        throw TransferError(QStringLiteral("A biblioteca de rede não iniciou."));
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // TLS 1.2 is the lowest version accepted, and VERIFYHOST 2 requires the certificate to name
    // the host.
    curl_easy_setopt(m_curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(m_curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    if (!caFile.isEmpty())
        curl_easy_setopt(m_curl, CURLOPT_CAINFO, keep(caFile));
#ifdef Q_OS_WIN
    else
        // Windows keeps the trusted authorities in its own certificate store.
        curl_easy_setopt(m_curl, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &progressBlock);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, m_control);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
}

CurlSession::~CurlSession() { curl_easy_cleanup(m_curl); }

const char *CurlSession::keep(const QString &text) { return keep(text.toUtf8()); }

const char *CurlSession::keep(const QByteArray &bytes)
{
    m_kept->bytes.push_back(bytes);
    return m_kept->bytes.back().constData();
}

int CurlSession::perform()
{
    // Cleared so detail never shows text from an earlier transfer. A cancel set before the call
    // returns the cancel code without connecting.
    m_error[0] = '\0';
    if (m_control && m_control->cancelled)
        return CURLE_ABORTED_BY_CALLBACK;
    return curl_easy_perform(m_curl);
}

QString CurlSession::detail(int code) const
{
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return cancelledTransferText();
    // libcurl's specific reason when it wrote one, otherwise the generic text for the code.
    return QString::fromLocal8Bit(m_error[0] ? m_error : curl_easy_strerror(CURLcode(code)));
}

long CurlSession::responseCode() const
{
    // Stays 0 when no reply status arrived, as after a connect failure.
    long status = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

} // namespace network

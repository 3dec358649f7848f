/*
 * Moves files to and from the cloud with libcurl. upload sends a local file by FTP into a remote
 * folder and tries once more when the connection never came up. download fetches an http or https
 * address into a QSaveFile and enforces a byte limit. Each call builds its own CurlSession from
 * the configured CA file and the TransferControl. readBlock and writeBlock are the curl callbacks
 * that stream data between the Qt files and curl. Failures become TransferError; codes that
 * beforeTransfer lists get notConnectedPrefix in front.
 */
#include "network/CloudClient.h"

#include "network/CurlSession.h"
#include "network/TransferControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <curl/curl.h>

namespace network {

namespace {

size_t readBlock(char *buffer, size_t size, size_t count, void *userData)
{
    auto *file = static_cast<QFile *>(userData);
    const qint64 read = file->read(buffer, qint64(size * count));
    // Returning 0 at end of file ends the upload; a read error aborts the transfer instead of
    // sending a shortened file.
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

struct DownloadSink
{
    QSaveFile *file;
    qint64 maxBytes;
    qint64 written = 0;
    bool tooLarge = false;
};

size_t writeBlock(char *data, size_t size, size_t count, void *userData)
{
    auto *sink = static_cast<DownloadSink *>(userData);
    const qint64 length = qint64(size * count);
    // A block that would pass the limit is refused whole: with maxBytes 100 and 90 bytes written,
    // a 20-byte block gives 110 and nothing of it is written. Returning 0 makes curl stop with a
    // write error, and tooLarge lets download report the size problem instead of curl's message.
    if (sink->written + length > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;
    }
    // A short write also returns 0, so curl stops instead of leaving a gap in the file.
    if (sink->file->write(data, length) != length)
        return 0;
    sink->written += length;
    return size_t(length);
}

// Failures that happen before a file could be sent: no answer, no login, no secure channel.
bool beforeTransfer(int code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_LOGIN_DENIED:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
        return true;
    default:
        return false;
    }
}

QString encodedPath(const QString &path)
{
    // Everything except '/' is percent-encoded, so folder separators survive: "a b/c.xml" becomes
    // "a%20b/c.xml".
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

} // namespace

CloudClient::CloudClient(NetworkSettings settings, TransferControl *control)
    : m_settings(std::move(settings)), m_control(control)
{
}

namespace {

const QString kNoFtpServer = QStringLiteral("o servidor da nuvem não está configurado (nuvem_ftp_servidor em kestrova.ini).");
const QString kNoWebAddress = QStringLiteral("Endereço da nuvem não configurado ou inválido (nuvem_endereco_web em kestrova.ini).");

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QStringLiteral("https") || url.scheme() == QStringLiteral("http"));
}

} // namespace

QString CloudClient::missingSetting(const NetworkSettings &settings)
{
    // The FTP server is checked before the web address, so only the first missing setting is
    // reported. kNoFtpServer starts in lowercase because upload appends it after a prefix, so its
    // first letter is raised here. An empty result means both settings are present.
    if (settings.cloudFtp.host.isEmpty()) {
        QString text = kNoFtpServer;
        text[0] = text[0].toUpper();
        return text;
    }
    if (!isWebAddress(settings.cloudWeb))
        return kNoWebAddress;
    return QString();
}

QString CloudClient::postsFolder(const QString &codnet)
{
    // The trailing slash is needed because upload appends the file name directly after the folder.
    return QStringLiteral("public_html/webservice/postos/") + codnet + QLatin1Char('/');
}

QString CloudClient::publicationFolder() { return QStringLiteral("public_html/webservice/xml/"); }

void CloudClient::upload(const QString &localFile, const QString &remoteFolder) const
{
    const FtpAccount &account = m_settings.cloudFtp;
    if (account.host.isEmpty())
        throw TransferError(notConnectedPrefix() + kNoFtpServer);
    const QString name = QFileInfo(localFile).fileName();
    const QString address = QStringLiteral("ftp://%1:%2/").arg(account.host).arg(account.port)
                            + encodedPath(remoteFolder + name);
    int code = CURLE_OK;
    QString reason;
    // A connection that did not come up is tried once more before giving up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The file is reopened on each attempt, so a retry reads from the first byte again.
        QFile file(localFile);
        if (!file.open(QIODevice::ReadOnly))
            throw TransferError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(localFile, file.errorString()));
        CurlSession session(m_settings.caFile, m_control);
        CURL *c = session.handle();
        curl_easy_setopt(c, CURLOPT_URL, session.keep(address));
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(c, CURLOPT_USERNAME, session.keep(account.user));
        curl_easy_setopt(c, CURLOPT_PASSWORD, session.keep(account.password));
        // Passive mode; TLS on both connections when the server offers it.
        curl_easy_setopt(c, CURLOPT_FTPPORT, nullptr);
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        // Missing remote folders are created, so the first upload for a new post also creates its
        // folder.
        curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &readBlock);
        curl_easy_setopt(c, CURLOPT_READDATA, &file);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
        // A transfer that stays below 1 byte per second for 60 seconds is aborted.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
        code = session.perform();
        if (code == CURLE_OK)
            return;
        reason = session.detail(code);
        // Only the codes in beforeTransfer are retried; an abort by callback, or any other
        // failure, ends the attempts at once.
        if (code == CURLE_ABORTED_BY_CALLBACK || !beforeTransfer(code))
            break;
    }
    // code holds the result of the last attempt; a connection failure gets the not-connected
    // prefix, and anything else carries curl's detail alone.
    if (code != CURLE_ABORTED_BY_CALLBACK && beforeTransfer(code))
        throw TransferError(notConnectedPrefix() + reason, code);
    throw TransferError(reason, code);
}

QUrl CloudClient::postsFileAddress(const QString &codnet, const QString &fileName) const
{
    QString base = m_settings.cloudWeb.toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/webservice/postos/") + codnet + QLatin1Char('/') + fileName);
}

void CloudClient::download(const QUrl &url, const QString &targetPath, qint64 maxBytes) const
{
    if (!isWebAddress(url))
        throw TransferError(kNoWebAddress);
    // The target folder is created first, because QSaveFile cannot open a file in a folder that
    // does not exist.
    QDir().mkpath(QFileInfo(targetPath).absolutePath());
    QSaveFile file(targetPath);
    if (!file.open(QIODevice::WriteOnly))
        throw TransferError(QStringLiteral("Não foi possível gravar %1: %2").arg(targetPath, file.errorString()));
    CurlSession session(m_settings.caFile, m_control);
    DownloadSink sink{&file, maxBytes};
    CURL *c = session.handle();
    curl_easy_setopt(c, CURLOPT_URL, session.keep(url.toEncoded()));
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // The first request may use http or https, but redirects are followed only to https, and at
    // most five of them.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // An HTTP status of 400 or above fails the transfer, so an error page is never saved as the
    // file.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeBlock);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    const int code = session.perform();
    if (code != CURLE_OK) {
        // Cancelling discards the partial download, so the existing target file stays as it was.
        file.cancelWriting();
        if (sink.tooLarge)
            throw TransferError(QStringLiteral("O arquivo baixado é maior do que o permitido."), code);
        throw TransferError(session.detail(code), code);
    }
    // The target is replaced only here, after the whole body has arrived within the limit.
    if (!file.commit())
        throw TransferError(QStringLiteral("Não foi possível gravar %1: %2").arg(targetPath, file.errorString()));
}

} // namespace network

/*
 * Sends PDF documents through the Z-API WhatsApp gateway. ZapiCredentials::read loads three keys
 * from an INI file, creates or completes it so each key is present, and narrows its permissions.
 * GatewaySender builds the request path from the base address and the percent-encoded credentials.
 * It posts the document as JSON with the client token in a header and collects the body and reason
 * phrase through the callbacks below. send returns the body on a 2xx status and otherwise throws
 * TransferError.
 */
#include "network/GatewaySender.h"

#include "network/CurlSession.h"
#include "network/JsonWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <curl/curl.h>

namespace network {

namespace {

// Key names under the ZAPI section, in the same order as the target and value arrays in read.
const char *const kKeys[] = {"instance_id", "instance_token", "client_token"};

struct Answer
{
    QByteArray body;
    QByteArray statusText;
};

// libcurl write callback. Returning 0 instead of the chunk size makes libcurl abort with a write
// error. The check runs before appending, so the body can pass 1 MiB by one chunk.
size_t bodyBlock(char *data, size_t size, size_t count, void *userData)
{
    auto *answer = static_cast<Answer *>(userData);
    if (answer->body.size() > 1024 * 1024)
        return 0; // an answer this long is not the gateway's
    answer->body.append(data, qsizetype(size * count));
    return size * count;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 400 Bad Request").
size_t headerBlock(char *data, size_t size, size_t count, void *userData)
{
    auto *answer = static_cast<Answer *>(userData);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        const QList<QByteArray> words = line.split(' ');
        // For "HTTP/1.1 400 Bad Request" the words are HTTP/1.1, 400, Bad and Request, and mid(8 +
        // 3 + 2) gives "Bad Request". A two-word line such as "HTTP/2 200" leaves it empty. A
        // later status line, as after an interim 100, replaces an earlier one.
        answer->statusText = words.size() > 2 ? line.mid(words[0].size() + words[1].size() + 2) : QByteArray();
    }
    return size * count;
}

} // namespace

ZapiCredentials ZapiCredentials::read(const QString &path)
{
    ZapiCredentials c;
    // True only when each key exists in the file; a key that is present but empty does not cause a
    // rewrite.
    bool everyKey = true;
    {
        // Scoped so this reader is gone before a second QSettings writes the same file.
        QSettings ini(path, QSettings::IniFormat);
        QString *targets[] = {&c.instanceId, &c.instanceToken, &c.clientToken};
        for (int i = 0; i < 3; ++i) {
            const QString key = QStringLiteral("ZAPI/") + QLatin1String(kKeys[i]);
            everyKey = everyKey && ini.contains(key);
            *targets[i] = ini.value(key).toString().trimmed();
        }
    }
    if (!everyKey) {
        // A file made here is owner-only from its creation, before any value is written into it.
        if (!QFileInfo::exists(path)) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile created(path);
            created.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner);
        }
        QSettings ini(path, QSettings::IniFormat);
        // Values already read go back trimmed, with empty strings for the keys that were missing.
        const QString values[] = {c.instanceId, c.instanceToken, c.clientToken};
        for (int i = 0; i < 3; ++i)
            ini.setValue(QStringLiteral("ZAPI/") + QLatin1String(kKeys[i]), values[i]);
        ini.sync();
    }
    // Runs on every read, so permissions widened since the last run are narrowed again.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return c;
}

QString ZapiCredentials::missingText(const QString &path)
{
    return QStringLiteral("Credenciais da Z-API não configuradas. Preencha instance_id, instance_token e "
                          "client_token na seção [ZAPI] do arquivo %1.")
        .arg(path);
}

QByteArray GatewayDocument::json() const
{
    // The PDF travels inside the JSON as a base64 data URI.
    const QString document = QStringLiteral("data:application/pdf;base64,") + QString::fromLatin1(pdf.toBase64());
    return JsonObjectWriter()
        .add(QStringLiteral("phone"), phone)
        .add(QStringLiteral("document"), document)
        .add(QStringLiteral("fileName"), fileName)
        .add(QStringLiteral("caption"), caption)
        .finish();
}

GatewaySender::GatewaySender(QUrl baseAddress, ZapiCredentials credentials, QString caFile, TransferControl *control)
    : m_base(std::move(baseAddress)), m_credentials(std::move(credentials)), m_caFile(std::move(caFile)),
      m_control(control)
{
}

QUrl GatewaySender::address() const
{
    QString base = m_base.toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The credentials go into the path encoded, so no value can change where the request goes.
    const auto segment = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    // An instance id of "a/b" becomes "a%2Fb", a single path segment.
    return QUrl(base + QStringLiteral("/instances/") + segment(m_credentials.instanceId) + QStringLiteral("/token/")
                    + segment(m_credentials.instanceToken) + QStringLiteral("/send-document/pdf"),
                QUrl::StrictMode);
}

QString GatewaySender::send(const GatewayDocument &document) const
{
    const QUrl url = address();
    // Checked before connecting; CURLOPT_PROTOCOLS_STR below also holds libcurl to https.
    if (url.scheme() != QStringLiteral("https") || url.host().isEmpty())
        throw TransferError(QStringLiteral("Endereço da Z-API inválido: o envio exige https (zapi_endereco em kestrova.ini)."));
    const QByteArray body = document.json();
    CurlSession session(m_caFile, m_control);
    CURL *c = session.handle();
    curl_easy_setopt(c, CURLOPT_URL, session.keep(url.toEncoded()));
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl reads the body from this buffer during perform without copying it, so body must live
    // until then.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json; charset=utf-8");
    headers = curl_slist_append(headers, "Accept: application/json");
    // curl_slist_append copies the text, so the temporary built here may go.
    headers = curl_slist_append(headers, ("Client-Token: " + m_credentials.clientToken.toUtf8()).constData());
    // An empty Expect header stops libcurl from waiting for a 100 Continue before sending the
    // body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    // 15 s to resolve plus 15 s to connect; 30 s to send and 60 s to receive on top.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
    // The limit for the whole request, connecting included.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 120000L);
    Answer answer;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &bodyBlock);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &headerBlock);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &answer);
    const int code = session.perform();
    // perform reports failures as codes instead of throwing, so the list is freed on each path
    // below.
    curl_slist_free_all(headers);
    if (code == CURLE_ABORTED_BY_CALLBACK)
        throw TransferError(cancelledTransferText(), code);
    if (code != CURLE_OK)
        throw TransferError(QStringLiteral("Falha na conexao HTTPS com a Z-API. Verifique se o Windows tem TLS 1.2 "
                                           "habilitado e se o relogio do computador esta correto. Detalhe: ")
                                + session.detail(code),
                            code);
    const long status = session.responseCode();
    const QString text = QString::fromUtf8(answer.body);
    if (status >= 200 && status <= 299)
        return text;
    // For a 400 the text reads "Z-API retornou HTTP 400: Bad Request", then a line break and the
    // body.
    throw TransferError(QStringLiteral("Z-API retornou HTTP %1: %2%3%4")
                            .arg(status)
                            .arg(QString::fromUtf8(answer.statusText), QStringLiteral("\n"), text));
}

} // namespace network

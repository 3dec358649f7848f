/*
 * Submits mail over SMTP through libcurl. send checks the account, recipients, addresses and
 * attachment before any connection. It then sets the server address, required TLS, login and
 * envelope on a CurlSession and adds From, To, Subject and Date headers. The MIME body holds a
 * text part and an optional PDF part. MimeCleanup frees the MIME tree and both lists on every
 * exit.
 */
#include "network/MailSender.h"

#include "network/CurlSession.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <curl/curl.h>

namespace network {

namespace {

// A header word outside ASCII travels as an encoded word (RFC 2047).
QByteArray headerText(const QString &text)
{
    bool ascii = true;
    for (QChar ch : text)
        ascii = ascii && ch.unicode() >= 0x20 && ch.unicode() < 0x7f;
    if (ascii)
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// One address, nothing that could end a header line or open another address.
bool plainAddress(const QString &address)
{
    // Rejects whitespace, angle brackets, commas, semicolons, quotes, parentheses and control
    // characters, so an entry cannot hold two addresses or break a header line. It also needs text
    // on both sides of an @.
    static const QRegularExpression shape(QStringLiteral("^[^\\s<>,;\"()\\x00-\\x1f\\x7f]+@[^\\s<>,;\"()@\\x00-\\x1f\\x7f]+$"));
    return shape.match(address).hasMatch();
}

// Declared after the session in send, so it is destroyed first and frees the MIME tree while its
// handle still exists.
struct MimeCleanup
{
    curl_mime *mime;
    curl_slist *headers = nullptr;
    curl_slist *recipients = nullptr;
    ~MimeCleanup()
    {
        curl_mime_free(mime);
        curl_slist_free_all(headers);
        curl_slist_free_all(recipients);
    }
};

} // namespace

QStringList recipientList(const QString &commaList)
{
    QStringList out;
    // "a@x, , b@y" gives a@x and b@y.
    for (const QString &part : commaList.split(QLatin1Char(','))) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            out.append(address);
    }
    return out;
}

MailSender::MailSender(MailAccount account, QString caFile, TransferControl *control)
    : m_account(std::move(account)), m_caFile(std::move(caFile)), m_control(control)
{
}

void MailSender::setTimeouts(int connectSeconds, int totalSeconds)
{
    // Zero or negative values fall back to 30 and 300 seconds.
    m_connectSeconds = connectSeconds > 0 ? connectSeconds : 30;
    m_totalSeconds = totalSeconds > 0 ? totalSeconds : 300;
}

void MailSender::send(const MailMessage &message) const
{
    if (m_account.host.isEmpty())
        throw TransferError(QStringLiteral("O servidor de e-mail não está configurado."));
    if (message.recipients.isEmpty())
        throw TransferError(QStringLiteral("Nenhum destinatário informado."));
    // The sender is checked too, since it goes into both the envelope and the From header.
    for (const QString &address : message.recipients + QStringList{message.fromAddress})
        if (!plainAddress(address))
            throw TransferError(QStringLiteral("Endereço de e-mail inválido: %1").arg(address));
    // A missing attachment fails here instead of partway through the submission.
    if (!message.attachmentPath.isEmpty() && !QFileInfo(message.attachmentPath).isFile())
        throw TransferError(QStringLiteral("Arquivo PDF não encontrado: %1").arg(message.attachmentPath));

    CurlSession session(m_caFile, m_control);
    CURL *c = session.handle();
    curl_easy_setopt(c, CURLOPT_URL, session.keep(QStringLiteral("smtp://%1:%2").arg(m_account.host).arg(m_account.port)));
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    // CURLUSESSL_ALL fails the transfer when the server offers no TLS, before any login is sent.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // Without a password no login is tried; with one, the account's address is the user name.
    if (!m_account.password.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, session.keep(m_account.address));
        curl_easy_setopt(c, CURLOPT_PASSWORD, session.keep(m_account.password));
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, session.keep(QLatin1Char('<') + message.fromAddress + QLatin1Char('>')));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(m_connectSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(m_totalSeconds));

    MimeCleanup owned{curl_mime_init(c)};
    for (const QString &address : message.recipients)
        owned.recipients = curl_slist_append(owned.recipients, (QLatin1Char('<') + address + QLatin1Char('>')).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, owned.recipients);

    const QByteArray from = "From: " + headerText(message.fromName) + " <" + message.fromAddress.toUtf8() + ">";
    const QByteArray to = "To: " + message.recipients.join(QStringLiteral(", ")).toUtf8();
    const QByteArray subject = "Subject: " + headerText(message.subject);
    // The C locale gives English day and month names, and the time is UTC, so the zone is always
    // +0000.
    const QByteArray date = "Date: " + QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + " +0000";
    for (const QByteArray &header : {from, to, subject, date, QByteArray("MIME-Version: 1.0")})
        owned.headers = curl_slist_append(owned.headers, header.constData());
    // For SMTP, libcurl takes the mail's header lines from the HTTPHEADER list.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, owned.headers);

    curl_mimepart *text = curl_mime_addpart(owned.mime);
    const QByteArray body = message.body.toUtf8();
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=utf-8");
    // Quoted-printable keeps the UTF-8 text in 7-bit lines.
    curl_mime_encoder(text, "quoted-printable");
    if (!message.attachmentPath.isEmpty()) {
        curl_mimepart *pdf = curl_mime_addpart(owned.mime);
        // The file is read during the transfer, not here.
        curl_mime_filedata(pdf, QFile::encodeName(message.attachmentPath).constData());
        curl_mime_type(pdf, "application/pdf");
        curl_mime_encoder(pdf, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, owned.mime);

    const int code = session.perform();
    // A cancel gives the cancel text through detail; other failures give libcurl's reason.
    if (code != CURLE_OK)
        throw TransferError(session.detail(code), code);
}

} // namespace network

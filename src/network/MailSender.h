#pragma once

#include "network/NetworkSettings.h"

#include <QString>
#include <QStringList>

namespace network {

struct TransferControl;

// One mail: a UTF-8 text body and, when attachmentPath is set, that file attached as PDF.
struct MailMessage
{
    QString fromAddress;
    QString fromName;
    QStringList recipients;
    QString subject;
    QString body;
    QString attachmentPath;
};

// The addresses of a comma-separated list, trimmed, empty entries dropped.
QStringList recipientList(const QString &commaList);

// Submits mails over SMTP. The connection must be upgraded with STARTTLS before the login:
// a server that does not offer it is refused, so the password never travels in clear.
class MailSender
{
public:
    MailSender(MailAccount account, QString caFile, TransferControl *control = nullptr);

    // Throws TransferError with the reason; a refused address or a missing attachment is
    // found before connecting.
    void send(const MailMessage &message) const;

    // Connection time-out; the whole submission may take at most totalSeconds.
    void setTimeouts(int connectSeconds, int totalSeconds);

private:
    MailAccount m_account;
    QString m_caFile;
    TransferControl *m_control;
    int m_connectSeconds = 30;
    int m_totalSeconds = 300;
};

} // namespace network

#pragma once

#include <QString>
#include <QUrl>

namespace network {

// The cloud server's FTP account. The password is kept out of every message and log.
struct FtpAccount
{
    QString host;
    int port = 21;
    QString user;
    QString password;
};

// The system's own sender account for the reports mailed from the workbench.
struct MailAccount
{
    QString host;
    int port = 587;
    QString address;
    QString password;
};

// What the network calls need from the settings file kestrova.ini, section "rede": the
// provider's cloud server (FTP account and web address), the system's mail account, the
// WhatsApp gateway's address and, for a server whose certificate a private authority
// signed, that authority's certificate file. None of them is written in the program.
class NetworkSettings
{
public:
    static NetworkSettings read(const QString &iniPath);

    FtpAccount cloudFtp;
    QUrl cloudWeb;      // the address the cloud's web root answers at
    MailAccount mail;
    QUrl gateway;       // the WhatsApp gateway's base address
    QString caFile;     // empty: the system's trusted authorities
};

} // namespace network

#pragma once

#include "network/NetworkSettings.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The loopback servers of peers/peers.py, started for one test program and stopped with
// it: FTP with TLS offered (its folder is the cloud's web root, served over HTTPS), SMTP
// requiring STARTTLS, and the WhatsApp gateway stand-in. Their certificate is made when
// they start and is the only authority the clients trust.
class PeerServers
{
public:
    static constexpr int kFtpPort = 3158;
    static constexpr int kPassiveFirst = 3159;
    static constexpr int kPassiveLast = 3162;
    static constexpr int kWebPort = 3163;
    static constexpr int kSmtpPort = 3164;
    static constexpr int kGatewayPort = 3165;
    static constexpr int kClosedPort = 3170; // nothing listens here

    PeerServers();
    ~PeerServers();

    // Empty when started; otherwise why the servers could not run (the tests skip).
    QString start();

    network::NetworkSettings settings() const;
    // Writes an installation's kestrova.ini (root folder and section "rede") pointing at
    // these servers, and names it in KESTROVA_INI for the screens.
    void writeSettingsFile(const QString &iniPath, const QString &rootFolder) const;
    QString ftpRoot() const;        // the FTP account's root folder
    QString stateFile(const QString &name) const;

    // What a server recorded, one object per request, in order.
    QList<QJsonObject> records(const QString &name) const;
    // The gateway answers the next requests with this status and body.
    void setGatewayAnswer(int status, const QByteArray &body) const;

    static QString user() { return QStringLiteral("kestrova"); }
    static QString password() { return QStringLiteral("Senha-Nuvem1"); }

private:
    QTemporaryDir m_state;
    QProcess m_process;
};

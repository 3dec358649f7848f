#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace network {

struct TransferControl;

// The WhatsApp gateway's credentials, kept in zapi.ini (section "ZAPI") in the
// installation's root folder, each value trimmed.
struct ZapiCredentials
{
    QString instanceId;
    QString instanceToken;
    QString clientToken;

    bool complete() const { return !instanceId.isEmpty() && !instanceToken.isEmpty() && !clientToken.isEmpty(); }

    // Reads the file; a missing file, or one missing a key, is written back with every key
    // (empty where there was none) so that whoever installs the gateway finds what to fill
    // in. The file holds secrets: it is kept readable by its owner only.
    static ZapiCredentials read(const QString &path);
    // What the user reads when the credentials are incomplete.
    static QString missingText(const QString &path);
};

// One document to send: the JSON body of the gateway's "send-document/pdf" call.
struct GatewayDocument
{
    QString phone;
    QByteArray pdf;
    QString fileName;
    QString caption;

    QByteArray json() const;
};

// Posts documents to the Z-API WhatsApp gateway over HTTPS.
class GatewaySender
{
public:
    GatewaySender(QUrl baseAddress, ZapiCredentials credentials, QString caFile, TransferControl *control = nullptr);

    // The gateway's answer on a 2xx status; throws TransferError with the status, its text
    // and the answer otherwise, or with the transport's reason when no answer came.
    QString send(const GatewayDocument &document) const;

    QUrl address() const;

private:
    QUrl m_base;
    ZapiCredentials m_credentials;
    QString m_caFile;
    TransferControl *m_control;
};

} // namespace network

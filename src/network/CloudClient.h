#pragma once

#include "network/NetworkSettings.h"

#include <QString>
#include <QUrl>

namespace network {

struct TransferControl;

// The provider's cloud server: files go up by FTP (passive, TLS on the control and data
// connections whenever the server offers it) into a folder of the server, and come down
// from its web root over HTTP(S).
//
// Downloads go straight to the server every time: this client keeps no cache, so there
// is no cache to clear after an import.
class CloudClient
{
public:
    explicit CloudClient(NetworkSettings settings, TransferControl *control = nullptr);

    // The folder of one laboratory network's posts and catalogs, and the publication folder.
    static QString postsFolder(const QString &codnet);
    static QString publicationFolder();

    // Stores localFile under its own name in remoteFolder (a path below the FTP account's
    // root, ending in "/"), replacing a file of that name. A connection that fails is tried
    // once more; when it fails again the error reads "Não conectou : " and the reason.
    void upload(const QString &localFile, const QString &remoteFolder) const;

    // The web address of a file in a network's folder.
    QUrl postsFileAddress(const QString &codnet, const QString &fileName) const;
    // Fetches url into targetPath: written to a temporary file beside it and renamed into
    // place only when the whole body arrived, so a failed or cut download leaves whatever
    // was there before. Refuses bodies larger than maxBytes.
    void download(const QUrl &url, const QString &targetPath, qint64 maxBytes = 512LL * 1024 * 1024) const;

    static QString notConnectedPrefix() { return QStringLiteral("Não conectou : "); }

    // Empty when both the FTP server and the web address are set; otherwise what is
    // missing, in the words the screens show ("O servidor da nuvem não está configurado...").
    static QString missingSetting(const NetworkSettings &settings);

private:
    NetworkSettings m_settings;
    TransferControl *m_control;
};

} // namespace network

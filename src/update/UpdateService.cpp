/*
 * Runs the whole self-update as one sequence of checks. It asks the user, then requires a base
 * URL, a public key and a parsable running version. It fetches the manifest and its signature,
 * verifies and parses them, and compares platform and version. Only then does it download the
 * program file into a temporary file beside the program, sync it, check its size and hash, and
 * install it. Every failure goes through fail(), which clears the busy hook and shows a single
 * error, and no step before the installer's swap touches the program file.
 */
#include "update/UpdateService.h"

#include "common/Dialogs.h"
#include "update/Downloader.h"
#include "update/SystemFiles.h"
#include "update/UpdateInstaller.h"
#include "update/UpdateManifest.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace update {

namespace {

// An Ed25519 signature is 64 bytes, so this cap only bounds what a server can send.
const qint64 maxSignatureBytes = 1024;

QString downloadFailed(const QString &reason)
{
    return QStringLiteral("Erro 1 no download\n") + reason;
}

QString refused(const QString &reason)
{
    return QStringLiteral("Atualização recusada: %1 Nenhum arquivo foi alterado.").arg(reason);
}

} // namespace

UpdateService::UpdateService(Downloader &downloader, UpdateVerifier verifier, UpdatePlatform platform,
                             QString runningVersion)
    : m_downloader(downloader), m_verifier(std::move(verifier)), m_platform(std::move(platform)),
      m_runningVersion(std::move(runningVersion))
{
}

// Without a trailing slash, resolving would replace the last path segment: path /upd resolves "f"
// to /f, while /upd/ resolves it to /upd/f.
QUrl UpdateService::fileUrl(const QUrl &baseUrl, const QString &fileName)
{
    QUrl folder = baseUrl;
    if (!folder.path().endsWith(QLatin1Char('/')))
        folder.setPath(folder.path() + QLatin1Char('/'));
    return folder.resolved(QUrl(fileName));
}

// The busy state is cleared before the dialog, so the message does not appear under the hourglass
// cursor; callers return the Failed value it gives.
UpdateService::Outcome UpdateService::fail(Dialogs &dialogs, const QString &text)
{
    if (m_busy)
        m_busy(false);
    dialogs.error(text);
    return Outcome::Failed;
}

// Holds a small file in memory; the downloader refuses a body larger than maxBytes by throwing
// DownloadError, which the caller catches.
QByteArray UpdateService::fetchSmall(const QUrl &url, qint64 maxBytes)
{
    QByteArray bytes;
    QBuffer sink(&bytes);
    sink.open(QIODevice::WriteOnly);
    m_downloader.fetch(url, sink, maxBytes);
    return bytes;
}

UpdateService::Outcome UpdateService::run(const QUrl &baseUrl, const QString &programPath, Dialogs &dialogs)
{
    if (!dialogs.ask(QStringLiteral("Deseja fazer a atualização do Kestrova?")))
        return Outcome::Declined;
    if (m_busy)
        m_busy(true);

    if (!baseUrl.isValid() || baseUrl.isEmpty())
        return fail(dialogs, downloadFailed(QStringLiteral("Endereço de atualização não configurado.")));
    if (!m_verifier.hasKey())
        return fail(dialogs, refused(QStringLiteral("este programa não tem a chave pública para conferir a "
                                                    "assinatura.")));
    // normalized() drops trailing zeros, so "17.0" and "17.0.0" compare equal; a version that
    // parseVersion rejects stops the update, because nothing can be compared with it.
    const QVersionNumber running = UpdateManifest::parseVersion(m_runningVersion).normalized();
    if (running.isNull())
        return fail(dialogs, refused(QStringLiteral("a versão deste programa é desconhecida, então não há como "
                                                    "saber se a atualização é mais nova.")));

    // The manifest is the only thing the signature covers: it names the platform, the version
    // and the hash of the program file, so a server cannot hand out an older signed build or
    // another system's file.
    const QString manifestName = m_platform.downloadName + QStringLiteral(".manifest");
    QByteArray manifestText;
    QByteArray signature;
    // Tells a missing signature (the manifest arrived and the .sig answered 404) apart from other
    // fetch failures, which are reported as download errors.
    bool manifestFetched = false;
    try {
        manifestText = fetchSmall(fileUrl(baseUrl, manifestName), UpdateManifest::maxManifestBytes);
        manifestFetched = true;
        signature = fetchSmall(fileUrl(baseUrl, manifestName + QStringLiteral(".sig")), maxSignatureBytes);
    } catch (const DownloadError &e) {
        if (manifestFetched && e.httpStatus() == 404)
            return fail(dialogs, refused(QStringLiteral("o manifesto da atualização não tem assinatura digital.")));
        return fail(dialogs, downloadFailed(e.text()));
    }
    // The raw bytes are verified before they are parsed, so no text is interpreted unless it is
    // signed.
    if (!m_verifier.verify(manifestText, signature))
        return fail(dialogs, refused(QStringLiteral("a assinatura digital do manifesto da atualização não confere.")));
    UpdateManifest manifest;
    try {
        manifest = UpdateManifest::parse(manifestText);
    } catch (const ManifestError &e) {
        return fail(dialogs, refused(QStringLiteral("o manifesto da atualização é inválido (%1).").arg(e.text())));
    }
    if (manifest.platform != m_platform.downloadName)
        return fail(dialogs, refused(QStringLiteral("a atualização oferecida é para outro sistema (%1); este programa "
                                                    "espera %2.")
                                         .arg(manifest.platform, m_platform.downloadName)));
    // Equal or older counts as up to date: running 17.0.3 against a manifest of 17.0.3 or 17.0
    // gives UpToDate, and only 17.0.4 or later goes on.
    if (manifest.version.normalized() <= running) {
        if (m_busy)
            m_busy(false);
        dialogs.inform(QStringLiteral("Você já está com a versão mais recente do Kestrova (%1).").arg(m_runningVersion));
        return Outcome::UpToDate;
    }

    // The new program is written next to the running one, under a temporary name that
    // disappears with this object unless the installer renamed it into place.
    const QString folder = QFileInfo(programPath).absolutePath();
    // QTemporaryFile replaces XXXXXX with a unique suffix; the leading dot hides the file in POSIX
    // listings.
    QTemporaryFile download(QDir(folder).filePath(QStringLiteral(".kestrova-update-XXXXXX")));
    if (!download.open())
        return fail(dialogs, downloadFailed(QStringLiteral("Não foi possível gravar na pasta do programa: %1")
                                                .arg(download.errorString())));
    try {
        // manifest.size is the download limit, so a longer body is refused during the transfer
        // instead of after it.
        m_downloader.fetch(fileUrl(baseUrl, m_platform.downloadName), download, manifest.size);
    } catch (const DownloadError &e) {
        return fail(dialogs, downloadFailed(e.text()));
    }
    // On the disk before it replaces the program: a power cut must not leave a half-written program.
    if (!systemFiles::syncToDisk(download) || !download.seek(0))
        return fail(dialogs, downloadFailed(QStringLiteral("Não foi possível gravar o arquivo baixado: %1")
                                                .arg(download.errorString())));
    // A shorter body is caught here: a transfer that ends at 900 bytes against a manifest size of
    // 1000 is within the downloader's limit but fails this check.
    if (download.size() != manifest.size)
        return fail(dialogs, refused(QStringLiteral("o arquivo baixado tem %1 bytes, e o manifesto assinado diz %2.")
                                         .arg(download.size())
                                         .arg(manifest.size)));
    if (UpdateManifest::sha256Of(download) != manifest.sha256)
        return fail(dialogs, refused(QStringLiteral("o arquivo baixado não confere com o manifesto assinado.")));
    // The file is closed before the installer renames it by name; the object stays alive until run
    // returns.
    download.close();

    try {
        // The installer is built for this one call from programPath and the platform's backup
        // name.
        UpdateInstaller(programPath, m_platform.previousName).install(download.fileName());
    } catch (const InstallError &e) {
        return fail(dialogs, QStringLiteral("Não foi possível instalar a atualização: %1").arg(e.text()));
    }

    // Installed tells the caller to end the process, so the new program runs on the next start.
    if (m_busy)
        m_busy(false);
    dialogs.inform(QStringLiteral("Atualização feita com sucesso! Agora iremos finalizar o Kestrova!"));
    return Outcome::Installed;
}

} // namespace update

/*
 * Runs the self-update in a fixed order. It asks the user, checks for an update address and a
 * public key, downloads the signature into memory, then downloads the program into a temporary
 * file beside the running one. The file is verified against the signature before it is handed to
 * UpdateInstaller. Each failure after consent goes through fail, which ends the busy state and
 * shows one message, so the busy hook always gets false after its true.
 */
#include "shell/UpdateService.h"

#include "common/Dialogs.h"
#include "shell/Downloader.h"
#include "shell/UpdateInstaller.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace shell {

namespace {

// 1 KiB is well above the 64 bytes a signature needs, and it keeps an unexpected large response
// out of memory.
const qint64 maxSignatureBytes = 1024;
// 1 GiB cap for the program file, which is written to disk, not held in memory.
const qint64 maxProgramBytes = qint64(1) << 30;

QString downloadFailed(const QString &reason)
{
    return QStringLiteral("Erro 1 no download\n") + reason;
}

} // namespace

UpdateService::UpdateService(Downloader &downloader, UpdateVerifier verifier, UpdatePlatform platform)
    : m_downloader(downloader), m_verifier(std::move(verifier)), m_platform(std::move(platform))
{
}

QUrl UpdateService::fileUrl(const QUrl &baseUrl, const QString &fileName)
{
    QUrl folder = baseUrl;
    // Without the slash, resolving a file name replaces the last path segment. "…/upd/" gives
    // "…/upd/prog.exe", while "…/upd" would give "…/prog.exe".
    if (!folder.path().endsWith(QLatin1Char('/')))
        folder.setPath(folder.path() + QLatin1Char('/'));
    return folder.resolved(QUrl(fileName));
}

UpdateService::Outcome UpdateService::fail(Dialogs &dialogs, const QString &text)
{
    if (m_busy)
        m_busy(false);
    dialogs.error(text);
    return Outcome::Failed;
}

UpdateService::Outcome UpdateService::run(const QUrl &baseUrl, const QString &programPath, Dialogs &dialogs)
{
    if (!dialogs.ask(QStringLiteral("Deseja fazer a atualização do Kestrova?")))
        return Outcome::Declined;
    if (m_busy)
        m_busy(true);

    // The busy hook is already on at this point, so even these early refusals go through fail to
    // turn it off.
    if (!baseUrl.isValid() || baseUrl.isEmpty())
        return fail(dialogs, downloadFailed(QStringLiteral("Endereço de atualização não configurado.")));
    if (!m_verifier.hasKey())
        return fail(dialogs, QStringLiteral("Atualização recusada: este programa não tem a chave pública "
                                            "para conferir a assinatura. Nenhum arquivo foi alterado."));
    const QUrl programUrl = fileUrl(baseUrl, m_platform.downloadName);
    const QUrl signatureUrl = fileUrl(baseUrl, m_platform.downloadName + QStringLiteral(".sig"));

    QByteArray signature;
    QBuffer signatureSink(&signature);
    signatureSink.open(QIODevice::WriteOnly);
    try {
        m_downloader.fetch(signatureUrl, signatureSink, maxSignatureBytes);
    } catch (const DownloadError &e) {
        // A missing .sig file (HTTP 404) gets its own refusal; any other error shows the
        // downloader's text.
        if (e.httpStatus() == 404)
            return fail(dialogs, QStringLiteral("Atualização recusada: o arquivo baixado não tem assinatura "
                                                "digital. Nenhum arquivo foi alterado."));
        return fail(dialogs, downloadFailed(e.text()));
    }

    // The new program is written next to the running one, under a temporary name that
    // disappears with this object unless the installer renamed it into place.
    const QString folder = QFileInfo(programPath).absolutePath();
    QTemporaryFile download(QDir(folder).filePath(QStringLiteral(".kestrova-update-XXXXXX")));
    if (!download.open())
        return fail(dialogs, downloadFailed(QStringLiteral("Não foi possível gravar na pasta do programa: %1")
                                                .arg(download.errorString())));
    try {
        m_downloader.fetch(programUrl, download, maxProgramBytes);
    } catch (const DownloadError &e) {
        return fail(dialogs, downloadFailed(e.text()));
    }
    // Buffered bytes are written out before the file is checked and later handed to the installer
    // by name.
    if (!download.flush())
        return fail(dialogs, downloadFailed(QStringLiteral("Não foi possível gravar o arquivo baixado: %1")
                                                .arg(download.errorString())));
    if (!m_verifier.verify(download, signature))
        return fail(dialogs, QStringLiteral("Atualização recusada: a assinatura digital do arquivo baixado "
                                            "não confere. Nenhum arquivo foi alterado."));
    // Closed before install while the QTemporaryFile object still owns the name.
    download.close();

    try {
        UpdateInstaller(programPath, m_platform.previousName).install(download.fileName());
    } catch (const InstallError &e) {
        return fail(dialogs, QStringLiteral("Não foi possível instalar a atualização: %1").arg(e.text()));
    }

    // Busy is switched off before the final message, the same as on every failure path.
    if (m_busy)
        m_busy(false);
    dialogs.inform(QStringLiteral("Atualização feita com sucesso! Agora iremos finalizar o Kestrova!"));
    return Outcome::Installed;
}

} // namespace shell

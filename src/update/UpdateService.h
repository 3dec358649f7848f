#pragma once

#include "update/UpdatePlatform.h"
#include "update/UpdateVerifier.h"

#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <functional>

class Dialogs;

namespace update {

class Downloader;

// The self-update of the program, with the user's consent: signed manifest, version and
// platform check, download checked against the manifest, swap.
class UpdateService
{
public:
    enum class Outcome {
        Declined,  // "Não": nothing was done
        Failed,    // told the user why; no file of the program folder changed
        UpToDate,  // the server offers nothing newer than the running program; nothing changed
        Installed, // the new program is in place: the caller ends the process
    };

    // runningVersion is the running program's version ("17.0.3"); only newer versions install.
    UpdateService(Downloader &downloader, UpdateVerifier verifier = UpdateVerifier(),
                  UpdatePlatform platform = UpdatePlatform::current(),
                  QString runningVersion = QCoreApplication::applicationVersion());

    // Called with true once the user said "Sim" and with false before the closing message,
    // so the screen can show the hourglass cursor meanwhile.
    void setBusyHook(std::function<void(bool busy)> hook) { m_busy = std::move(hook); }

    // "Update do Aplicativo". baseUrl is the folder on the update server holding, per platform,
    // the program file, its ".manifest" and the manifest's ".sig"; programPath is the running
    // program file.
    Outcome run(const QUrl &baseUrl, const QString &programPath, Dialogs &dialogs);

    static QUrl fileUrl(const QUrl &baseUrl, const QString &fileName);

private:
    Outcome fail(Dialogs &dialogs, const QString &text);
    QByteArray fetchSmall(const QUrl &url, qint64 maxBytes);

    Downloader &m_downloader;
    UpdateVerifier m_verifier;
    UpdatePlatform m_platform;
    QString m_runningVersion;
    std::function<void(bool)> m_busy;
};

} // namespace update

#pragma once

#include "shell/UpdatePlatform.h"
#include "shell/UpdateVerifier.h"

#include <QString>
#include <QUrl>

#include <functional>

class Dialogs;

namespace shell {

class Downloader;

// The self-update of the program: download, signature check, swap, with the user's consent.
class UpdateService
{
public:
    enum class Outcome {
        Declined,  // "Não": nothing was done
        Failed,    // told the user why; no file of the program folder changed
        Installed, // the new program is in place: the caller ends the process
    };

    UpdateService(Downloader &downloader, UpdateVerifier verifier = UpdateVerifier(),
                  UpdatePlatform platform = UpdatePlatform::current());

    // Called with true once the user said "Sim" and with false before the closing message,
    // so the screen can show the hourglass cursor meanwhile.
    void setBusyHook(std::function<void(bool busy)> hook) { m_busy = std::move(hook); }

    // "Update do Aplicativo". baseUrl is the folder on the update server holding the
    // program files and their ".sig" signatures; programPath is the running program file.
    Outcome run(const QUrl &baseUrl, const QString &programPath, Dialogs &dialogs);

    static QUrl fileUrl(const QUrl &baseUrl, const QString &fileName);

private:
    Outcome fail(Dialogs &dialogs, const QString &text);

    Downloader &m_downloader;
    UpdateVerifier m_verifier;
    UpdatePlatform m_platform;
    std::function<void(bool)> m_busy;
};

} // namespace shell

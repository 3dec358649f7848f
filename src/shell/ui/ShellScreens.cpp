#include "shell/ui/ShellScreens.h"

#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"
#include "shell/AppSettings.h"
#include "shell/ui/FrmBackup.h"
#include "shell/ui/FrmCaminhoBanco.h"
#include "shell/ui/FrmLogs.h"
#include "shell/ui/FrmSenhas.h"
#include "shell/ui/Frmconfig.h"

namespace shell {

// Registers five factories, each building its screen from a Session and a parent. The lambdas that
// need settings capture it by reference, which is why settings must outlive the registry. Only
// "frmCaminhoBanco" is given EndProgramWhenAccepted; the other four pass no ending.
void registerShellScreens(ScreenRegistry &registry, const AppSettings &settings)
{
    registry.add(QStringLiteral("FrmSenhas"),
                 [](Session &session, QWidget *parent) { return new FrmSenhas(session, parent); });
    registry.add(QStringLiteral("FrmLogs"),
                 [](Session &session, QWidget *parent) { return new FrmLogs(session, parent); });
    registry.add(
        QStringLiteral("frmCaminhoBanco"),
        [&settings](Session &session, QWidget *parent) {
            return new FrmCaminhoBanco(settings, session.dialogs(), parent);
        },
        ScreenRegistry::Ending::EndProgramWhenAccepted);
    registry.add(QStringLiteral("Frmconfig"), [&settings](Session &session, QWidget *parent) {
        return new Frmconfig(session, settings.rootFolder(), parent);
    });
    registry.add(QStringLiteral("FrmBackup"), [&settings](Session &session, QWidget *parent) {
        return new FrmBackup(session, settings, parent);
    });
}

} // namespace shell

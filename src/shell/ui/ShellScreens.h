#pragma once

namespace session { class ScreenRegistry; }

namespace shell {

class AppSettings;
using session::ScreenRegistry;

// Adds the shell's own screens to the registry: "FrmSenhas", "FrmLogs",
// "frmCaminhoBanco", "Frmconfig" and "FrmBackup". settings must outlive the registry.
void registerShellScreens(ScreenRegistry &registry, const AppSettings &settings);

} // namespace shell

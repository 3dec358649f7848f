#pragma once

#include <QString>

namespace session { class ScreenRegistry; }

namespace exchange {

// FrmApoioLab and FrmInterface, their exchange folders under the installation's root.
void registerExchangeScreens(session::ScreenRegistry &registry, const QString &rootFolder);

} // namespace exchange

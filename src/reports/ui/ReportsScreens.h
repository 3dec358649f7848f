#pragma once

namespace session { class ScreenRegistry; }

namespace reports {

// Adds the report library's screens to the registry: "FrmEditar", the template editor.
void registerReportsScreens(session::ScreenRegistry &registry);

} // namespace reports

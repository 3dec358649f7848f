#pragma once

namespace session { class ScreenRegistry; }

namespace office {

// Adds the front office's screens to the registry under their documented names.
void registerOfficeScreens(session::ScreenRegistry &registry);

} // namespace office

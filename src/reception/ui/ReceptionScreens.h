#pragma once

namespace session { class ScreenRegistry; }

namespace reception {

// Adds the reception's screens to the registry under their documented names.
void registerReceptionScreens(session::ScreenRegistry &registry);

} // namespace reception

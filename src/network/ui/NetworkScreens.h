#pragma once

namespace session { class ScreenRegistry; }

namespace network {

// Adds the network exchange screens to the registry under their documented names.
void registerNetworkScreens(session::ScreenRegistry &registry);

} // namespace network

#pragma once

namespace session { class ScreenRegistry; }

namespace office {

// Registers the stock control, billing and statistics screens under the names the menu
// opens them by.
void registerStockAndBillingScreens(session::ScreenRegistry &registry);

} // namespace office

#pragma once

namespace session { class ScreenRegistry; }

namespace catalog {

// Adds the catalog's screens to the registry under their documented names.
void registerCatalogScreens(session::ScreenRegistry &registry);

} // namespace catalog

#pragma once

namespace session { class ScreenRegistry; }

namespace results {

// Adds the results screens to the registry under their documented names.
void registerResultsScreens(session::ScreenRegistry &registry);

} // namespace results

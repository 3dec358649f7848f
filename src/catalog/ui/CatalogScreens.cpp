#include "catalog/ui/CatalogScreens.h"

#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

namespace catalog {

void registerCatalogScreens(session::ScreenRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace catalog

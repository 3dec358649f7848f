#include "catalog/ui/CatalogScreens.h"

#include "catalog/ui/FrmExamesGrupoVisual.h"
#include "catalog/ui/FrmExamesVisual.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

namespace catalog {

void registerCatalogScreens(session::ScreenRegistry &registry)
{
    // The exam list opens the per-exam code and price screens by name, through this registry.
    registry.add(QStringLiteral("FrmExamesVisual"), [&registry](session::Session &s, QWidget *parent) {
        return new FrmExamesVisual(s, registry, parent);
    });
    registry.add(QStringLiteral("FrmExamesGrupoVisual"), [](session::Session &s, QWidget *parent) {
        return new FrmExamesGrupoVisual(s, parent);
    });
}

} // namespace catalog

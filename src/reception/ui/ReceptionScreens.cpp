#include "reception/ui/ReceptionScreens.h"

#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

namespace reception {

void registerReceptionScreens(session::ScreenRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace reception

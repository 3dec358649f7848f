#include "network/ui/NetworkScreens.h"

#include "session/ui/ScreenRegistry.h"

namespace network {

void registerNetworkScreens(session::ScreenRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace network

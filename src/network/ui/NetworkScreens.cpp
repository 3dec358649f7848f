#include "network/ui/NetworkScreens.h"

#include "network/ui/FrmInternet.h"
#include "session/ui/ScreenRegistry.h"

namespace network {

void registerNetworkScreens(session::ScreenRegistry &registry)
{
    registry.add(QStringLiteral("FrmInternet"), [](session::Session &s, QWidget *parent) {
        return new FrmInternet(s, parent);
    });
}

} // namespace network

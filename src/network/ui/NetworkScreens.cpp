/*
 * Registers the two network dialogs by name as factories that build them for a session and parent.
 * It then adds the catalog-cloud and report-delivery actions and installs the preview mailer, so a
 * single startup call enables all network screens and the preview's e-mail.
 */
#include "network/ui/NetworkScreens.h"

#include "network/ui/CatalogCloudActions.h"
#include "network/ui/FrmInternet.h"
#include "network/ui/FrmTrabPosto.h"
#include "network/ui/ReportDeliveryActions.h"
#include "session/ui/ScreenRegistry.h"

namespace network {

void registerNetworkScreens(session::ScreenRegistry &registry)
{
    registry.add(QStringLiteral("FrmInternet"), [](session::Session &s, QWidget *parent) {
        return new FrmInternet(s, parent);
    });
    registry.add(QStringLiteral("FrmTrabPosto"), [](session::Session &s, QWidget *parent) {
        return new FrmTrabPosto(s, parent);
    });
    registerCatalogCloudActions(registry);
    registerReportDeliveryActions(registry);
    installPreviewMailer();
}

} // namespace network

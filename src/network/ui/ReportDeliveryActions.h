#pragma once

class QString;
class QWidget;
namespace session { class Session; class ScreenRegistry; }

namespace network {

// "Enviar por E-mail" and "Enviar por WhatsApp" of the workbench: the selected requisition's
// report written to a PDF in the installation's "email" or "whatsapp" folder and sent
// behind a progress box with "Cancelar", with the installation's network settings.
void sendReportByEmail(session::Session &session, QWidget *parent, const QString &codigoInt);
void sendReportByWhatsApp(session::Session &session, QWidget *parent, const QString &codigoInt);

// Registers them as actions on a requisition code: "LaudoEnviarEmail" and "LaudoEnviarWhatsApp".
void registerReportDeliveryActions(session::ScreenRegistry &registry);

} // namespace network

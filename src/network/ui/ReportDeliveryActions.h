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

// The report preview's e-mail button: installed for the results' printing when the program
// starts, it sends through the same mail client with the laboratory's own settings. The
// print screen's "system mail client" goes this way too, so it works on every platform.
void installPreviewMailer();

// Registers them as actions on a requisition code: "LaudoEnviarEmail" and "LaudoEnviarWhatsApp".
void registerReportDeliveryActions(session::ScreenRegistry &registry);

} // namespace network

/*
 * Sends a requisition's report by e-mail or WhatsApp and installs the report preview's mail
 * sender. deliver builds one ReportDelivery with the installation's folders, settings and
 * zapi.ini. It supplies a PDF writer and a runner that wraps each network call in the progress
 * box, all sharing one TransferControl, and then hands it to the chosen send. The preview mailer
 * builds its own MailSender from the laboratory's mail settings given by the preview.
 */
#include "network/ui/ReportDeliveryActions.h"

#include "common/Dialogs.h"
#include "common/UserError.h"
#include "network/MailSender.h"
#include "network/ReportDelivery.h"
#include "network/TransferControl.h"
#include "network/ui/InstalledSettings.h"
#include "network/ui/TransferProgress.h"
#include "results/PreviewMail.h"
#include "results/RequisitionPdf.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace network {

namespace {

// Shared by both actions. control is declared before delivery and outlives it. The runner lambda
// captures control, parent and progressText by reference, so it is valid only while deliver runs.
template<typename Send>
void deliver(session::Session &session, QWidget *parent, const QString &progressText, Send send)
{
    TransferControl control;
    const ReportDelivery delivery(
        session.db(), session.dialogs(), installedSettings(),
        {installedFolder(u"email"_s), installedFolder(u"whatsapp"_s), QDir(installedRoot()).filePath(u"zapi.ini"_s)},
        [&session](const QString &code, const QString &pdf) { return results::RequisitionPdf(session).write(code, pdf); },
        [&](const std::function<void()> &call) { runWithProgress(parent, progressText, control, call); }, &control);
    send(delivery);
}

} // namespace

void sendReportByEmail(session::Session &session, QWidget *parent, const QString &codigoInt)
{
    deliver(session, parent, u"Enviando o laudo por e-mail..."_s,
            [&](const ReportDelivery &delivery) { delivery.byEmail(codigoInt); });
}

void sendReportByWhatsApp(session::Session &session, QWidget *parent, const QString &codigoInt)
{
    deliver(session, parent, u"Enviando o laudo por WhatsApp..."_s,
            [&](const ReportDelivery &delivery) { delivery.byWhatsApp(codigoInt); });
}

void installPreviewMailer()
{
    results::setPreviewMailer([](const results::PreviewMail &mail, const QString &pdfPath, Dialogs &dialogs) {
        TransferControl control;
        // A port of zero or less from the preview falls back to MailAccount's default port.
        MailSender sender(MailAccount{mail.host, mail.port > 0 ? mail.port : MailAccount().port, mail.login, mail.password},
                          installedSettings().caFile, &control);
        // The laboratory's time-out bounds the connection; the upload keeps the client's own.
        if (mail.timeoutSeconds > 0)
            sender.setTimeouts(mail.timeoutSeconds, 0);
        const MailMessage message{mail.fromAddress, mail.fromName, recipientList(mail.recipients), mail.subject, mail.body,
                                  pdfPath};
        // Only a UserError is turned into an error message here. Any other exception leaves the
        // mailer to its caller.
        try {
            // The active modal widget parents the progress box, so it sits over the preview when
            // the preview is modal.
            runWithProgress(QApplication::activeModalWidget(), u"Enviando o laudo por e-mail..."_s, control,
                            [&] { sender.send(message); });
            dialogs.inform(u"E-mail enviado com sucesso!"_s);
        } catch (const common::UserError &e) {
            dialogs.error(u"Erro ao enviar e-mail: "_s + e.text());
        }
    });
}

void registerReportDeliveryActions(session::ScreenRegistry &registry)
{
    // Both take a session, a parent widget and a requisition code, the signature the registry's
    // actions use.
    registry.addAction(u"LaudoEnviarEmail"_s, &sendReportByEmail);
    registry.addAction(u"LaudoEnviarWhatsApp"_s, &sendReportByWhatsApp);
}

} // namespace network

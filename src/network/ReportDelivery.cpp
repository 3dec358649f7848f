/*
 * Sends one requisition's report as a PDF by e-mail or by WhatsApp. Both methods follow the same
 * order: read the patient row and refuse unless it is released, find an address, have m_renderPdf
 * write the PDF into the matching folder, then build the message and hand the network call to
 * m_runNetwork. Every refusal or failure ends in a dialog and a return. A common::UserError raised
 * inside the send block is caught and shown rather than passed on. Neither method keeps state
 * between calls.
 */
#include "network/ReportDelivery.h"

#include "common/Dialogs.h"
#include "common/UserError.h"
#include "data/Executor.h"
#include "network/CurlSession.h"
#include "network/GatewaySender.h"
#include "network/MailSender.h"
#include "network/WhatsAppNumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace network {

ReportDelivery::ReportDelivery(data::Executor &db, Dialogs &dialogs, NetworkSettings settings, Folders folders,
                               RenderPdf renderPdf, RunNetwork runNetwork, TransferControl *control)
    : m_db(db), m_dialogs(dialogs), m_settings(std::move(settings)), m_folders(std::move(folders)),
      m_renderPdf(std::move(renderPdf)), m_runNetwork(std::move(runNetwork)), m_control(control)
{
}

void ReportDelivery::byEmail(const QString &codigoInt) const
{
    const data::Rows p = m_db.query(u"select liberado, email, nome from paciente where codigo_int = :vcodigo"_s,
                                    {{u"vcodigo"_s, codigoInt}});
    // An unknown code (no row) and a LIBERADO that is empty or "N" both get this same warning; see
    // released().
    if (p.isEmpty() || !released(p.text(0, u"LIBERADO"_s))) {
        m_dialogs.warn(u"Este laudos não está liberado para envio por email!"_s);
        return;
    }
    const QString email = p.text(0, u"EMAIL"_s).trimmed();
    if (email.isEmpty()) {
        m_dialogs.warn(u"Paciente não possui e-mail cadastrado."_s);
        return;
    }
    // The PDF is named after the requisition, e.g. code 123 gives <email
    // folder>/resultados-123.pdf.
    const QString pdf = QDir(m_folders.email).filePath(u"resultados-"_s + codigoInt + u".pdf"_s);
    // The renderer has already told the user why it failed, so this returns without a further
    // message.
    if (!m_renderPdf(codigoInt, pdf))
        return;
    // Checked even after a successful render, because the attachment path must name an existing
    // file before the mail is built.
    if (!QFileInfo(pdf).isFile()) {
        m_dialogs.error(u"Arquivo PDF não encontrado: "_s + pdf);
        return;
    }
    // The TITULO1 of laborato's first row closes the message body.
    const QString titulo = m_db.scalar(u"select first 1 titulo1 from laborato"_s).toString();
    MailMessage message;
    message.fromAddress = m_settings.mail.address;
    message.fromName = u"KestrovaAmb"_s;
    message.recipients = recipientList(email);
    message.subject = u"Resultados Laboratoriais em PDF"_s;
    message.body = u"---- Não responda este e-mail ---\r\nCaso necessite, entre em contato diretamente com o laboratório.\r\n"
                   "Segue em anexo os resultados do paciente "_s
                   + p.text(0, u"NOME"_s) + u", relatório em PDF.\r\n\r\n"_s + titulo;
    message.attachmentPath = pdf;
    try {
        const MailSender sender(m_settings.mail, m_settings.caFile, m_control);
        // The success message follows only if the call inside m_runNetwork returns without
        // throwing; a failed send goes to the catch instead.
        m_runNetwork([&] { sender.send(message); });
        m_dialogs.inform(u"E-mail enviado com sucesso!"_s);
    } catch (const common::UserError &e) {
        m_dialogs.error(u"Erro ao enviar e-mail: "_s + e.text());
    }
}

void ReportDelivery::byWhatsApp(const QString &codigoInt) const
{
    const data::Rows p = m_db.query(u"select liberado, nome from paciente where codigo_int = :vcodigo"_s,
                                    {{u"vcodigo"_s, codigoInt}});
    if (p.isEmpty() || !released(p.text(0, u"LIBERADO"_s))) {
        m_dialogs.warn(u"Este laudo nao esta liberado para envio por WhatsApp!"_s);
        return;
    }
    // Row 0 is read directly because the release check above already found this patient.
    const data::Rows phones = m_db.query(u"select fone, fone1, fone2 from paciente where codigo_int = :vcodigo"_s,
                                         {{u"vcodigo"_s, codigoInt}});
    // FONE2 is tried first, then FONE1, then FONE; e.g. an empty FONE2 and a FONE1 of "(11)
    // 98765-4321" give 5511987654321.
    const QString number = whatsAppNumber(phones.text(0, u"FONE2"_s), phones.text(0, u"FONE1"_s), phones.text(0, u"FONE"_s));
    if (number.isEmpty()) {
        m_dialogs.warn(u"Paciente nao possui telefone valido para WhatsApp."_s);
        return;
    }
    // The WhatsApp folder is created before the renderer writes into it.
    QDir().mkpath(m_folders.whatsapp);
    const QString fileName = u"resultados-"_s + codigoInt + u".pdf"_s;
    const QString pdf = QDir(m_folders.whatsapp).filePath(fileName);
    if (!m_renderPdf(codigoInt, pdf))
        return;
    try {
        const ZapiCredentials credentials = ZapiCredentials::read(m_folders.zapiIni);
        // Incomplete credentials are thrown so that the same catch reports them.
        if (!credentials.complete())
            throw TransferError(ZapiCredentials::missingText(m_folders.zapiIni));
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            throw TransferError(u"Arquivo PDF não encontrado: "_s + pdf);
        const QString titulo = m_db.scalar(u"select first 1 titulo1 from laborato"_s).toString();
        // The whole PDF is read into memory and sent with its file name and a caption made of the
        // laboratory title and the patient name.
        const GatewayDocument document{number, file.readAll(), fileName,
                                       titulo + u" - Segue em anexo o laudo do paciente "_s + p.text(0, u"NOME"_s) + u"."_s};
        const GatewaySender sender(m_settings.gateway, credentials, m_settings.caFile, m_control);
        QString answer;
        // The gateway's reply text is shown to the user after a successful send.
        m_runNetwork([&] { answer = sender.send(document); });
        m_dialogs.inform(u"Laudo enviado por WhatsApp com sucesso!\n"_s + answer);
    } catch (const common::UserError &e) {
        m_dialogs.error(u"Erro ao enviar WhatsApp: "_s + e.text());
    }
}

} // namespace network

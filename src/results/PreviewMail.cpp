/*
 * Builds the mail that a report preview's e-mail button sends, and ties that button to a mailer
 * installed for the whole process. setPreviewMailer fills a slot that is shared by every job. Each
 * callback that offerPreviewMail sets reads that slot only when the button is pressed, so a mailer
 * installed after the job was built is still used. When the slot is empty, the user gets an
 * information dialog and nothing is sent. At the moment of the press, the patient row and the
 * laboratory are queried and handed to the mailer with the PDF path.
 */
#include "results/PreviewMail.h"

#include "results/ReportTemplates.h"

#include "common/Dialogs.h"
#include "data/Executor.h"

namespace results {

namespace {

PreviewMailer &installedMailer()
{
    // A function-local static, built on first use and default-constructed empty, so `!mailer`
    // holds until setPreviewMailer runs.
    static PreviewMailer mailer;
    return mailer;
}

int numberOr0(const QString &text)
{
    bool ok = false;
    // Example: " 587 " gives 587, while "abc", "" or "-5" give 0. The port and the timeout
    // therefore never go negative.
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

PreviewMail PreviewMail::of(const data::Rows &lab, const data::Rows &patient, Desk desk)
{
    // Only the first laboratory row is read. An empty row set gives empty text for every field
    // below instead of failing.
    const auto labText = [&](const QString &column) { return lab.isEmpty() ? QString() : lab.text(0, column); };
    const QString titulo = labText(u"TITULO1"_qs);
    const QString nome = patient.isEmpty() ? QString() : patient.text(0, u"NOME"_qs);
    PreviewMail mail;
    mail.host = labText(u"SMTP"_qs).trimmed();
    mail.port = numberOr0(labText(u"SMTPPORTA"_qs));
    mail.login = labText(u"EMAILLOGIN"_qs).trimmed();
    mail.password = labText(u"EMAILSENHA"_qs);
    mail.fromAddress = labText(u"EMAIL"_qs).trimmed();
    mail.fromName = nome;
    mail.recipients = patient.isEmpty() ? QString() : patient.text(0, u"EMAIL"_qs);
    // On the result-entry desk the laboratory's ASSUNTOLAUDO text is joined straight to TITULO1,
    // with no separator added here.
    mail.subject = desk == Desk::PrintScreen ? u"Exames laboratoriais realizados no "_qs + titulo
                                             : labText(u"ASSUNTOLAUDO"_qs) + titulo;
    // Each of the first three lines is followed by an empty one.
    mail.body = u"E-mail automatico. Favor não responder este e-mail.\r\n\r\n"_qs
                + u"Resultado dos exames laboratoriais para "_qs + nome + u"\r\n\r\n"_qs
                + u"Para maiores informações procure o "_qs + titulo + u"\r\n\r\n"_qs
                + u"Telefone: "_qs + labText(u"TELEFONE"_qs);
    mail.timeoutSeconds = numberOr0(labText(u"TIMEOUT"_qs));
    return mail;
}

void setPreviewMailer(PreviewMailer mailer)
{
    installedMailer() = std::move(mailer);
}

void offerPreviewMail(reports::PrintJob &job, data::Executor &db, Dialogs &dialogs, const QString &codigoInt,
                      PreviewMail::Desk desk)
{
    // The pointers are captured by value and the lambda lives on in the job, so db and dialogs
    // must outlive every preview of it.
    data::Executor *database = &db;
    Dialogs *shown = &dialogs;
    job.sendEmail = [database, shown, codigoInt, desk](const QString &pdfPath) {
        const PreviewMailer &mailer = installedMailer();
        if (!mailer) {
            shown->inform(QStringLiteral("Envio de e-mail não disponível nesta instalação."));
            return;
        }
        // The row is read again at press time. An unknown code gives an empty row set, which
        // leaves fromName and recipients empty.
        const data::Rows patient = database->query(QStringLiteral("select * from paciente where codigo_int = :vpac"),
                                                   {{u"vpac"_qs, codigoInt}});
        mailer(PreviewMail::of(reporttemplates::laboratoryNow(*database), patient, desk), pdfPath, *shown);
    };
}

} // namespace results

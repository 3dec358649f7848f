#pragma once

#include "data/Rows.h"
#include "reports/PrintJob.h"

#include <QString>

#include <functional>

class Dialogs;
namespace data { class Executor; }

namespace results {

// The mail the report preview's e-mail button sends: the previewed report exported to PDF,
// to the requisition's address, through the laboratory's own mail server and account
// (LABORATO: SMTP, SMTPPORTA, EMAIL, EMAILLOGIN, EMAILSENHA, TIMEOUT).
struct PreviewMail
{
    QString host;
    int port = 0;              // SMTPPORTA; 0 when not a number
    QString login;             // EMAILLOGIN
    QString password;          // EMAILSENHA
    QString fromAddress;       // LABORATO.EMAIL
    QString fromName;          // the patient's name, as the laboratory has always sent it
    QString recipients;        // the requisition's EMAIL, a comma list
    QString subject;
    QString body;
    int timeoutSeconds = 0;    // TIMEOUT; 0: the client's own

    // Where the preview was opened: the print screen words the subject its own way.
    enum class Desk { ResultEntry, PrintScreen };
    static PreviewMail of(const data::Rows &lab, const data::Rows &patient, Desk desk);
};

// Sends a preview's mail with the PDF at pdfPath attached and tells the outcome through
// dialogs. The network installs it when the program starts; until then (and in programs
// without the network) the button says the sending is not available.
using PreviewMailer = std::function<void(const PreviewMail &mail, const QString &pdfPath, Dialogs &dialogs)>;
void setPreviewMailer(PreviewMailer mailer);

// Makes the job's e-mail button send the requisition's report: the laboratory and the
// requisition are read when the button is pressed, so every preview builds its mail anew.
void offerPreviewMail(reports::PrintJob &job, data::Executor &db, Dialogs &dialogs, const QString &codigoInt,
                      PreviewMail::Desk desk);

} // namespace results

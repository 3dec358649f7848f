#pragma once

#include "data/Rows.h"
#include "reports/PrintJob.h"

#include <QString>

class Dialogs;
namespace data { class Executor; }

namespace results {

// What every result print shares: the laboratory record read at the moment of printing (a
// changed template folder or signature setting counts at once), the template file of the
// laboratory's signature setting, and the preview's e-mail button.
namespace reporttemplates {

data::Rows laboratoryNow(data::Executor &db);
// The signature in use (ATIVO "S"), as FrAssina: every signed variant prints its picture
// (ARQUIVO) over its name (DESCRICAO).
data::Rows activeSignatures(data::Executor &db);
// USAR_ASSINATURA "X": the signed variants and the active signature.
bool signedReports(const data::Rows &lab);
// RELATORIOS + file, or its signed variant ("frlaudos.fr3" -> "frlaudos_ass.fr3").
QString resultTemplate(const data::Rows &lab, const QString &file);
QString plainTemplate(const data::Rows &lab, const QString &file);
// Sending from the preview arrives with the network exchange; until then the button says so
// instead of doing nothing.
void emailArrivesLater(reports::PrintJob &job, Dialogs &dialogs);

} // namespace reporttemplates

} // namespace results

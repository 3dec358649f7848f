/*
 * Configures a CatalogListScreen for the professionals. Rows come from ProfessionalService::list
 * in the order asked, opening a row runs FrmMedicos modally for its id, and removal goes through
 * ProfessionalService::remove by id.
 */
#include "catalog/ui/FrmMedicoVisual.h"

#include "catalog/ProfessionalService.h"
#include "catalog/ui/FrmMedicos.h"
#include "session/Session.h"

namespace catalog {

using namespace Qt::StringLiterals;

FrmMedicoVisual::FrmMedicoVisual(Session &session, QWidget *parent)
    : CatalogListScreen(
          session,
          {.name = u"FrmMedicoVisual"_s,
           .caption = u"C A D A S T R O  D E  P R O F I S S I O N A I S"_s,
           .searchLabel = u"Profissional"_s,
           .novoText = u"Novo Profis."_s,
           .columns = {{u"C_MEDI"_s, u"CÓD."_s},
                       {u"NOME"_s, u"PROFISSIONAL"_s},
                       {u"CONSELHO_NOME"_s, u"CONSELHO"_s},
                       {u"CONSELHO_UF"_s, u"UF"_s},
                       {u"NO_FONE"_s, u"TELEFONE"_s},
                       {u"NO_FONE1"_s, u"TELEFONE"_s}},
           .readAll = [&session](const QString &order,
                                 bool descending) { return ProfessionalService(session.db()).list(order, descending); },
           .open =
               [this, &session](int id) {
                   FrmMedicos form(session, id, this);
                   form.exec();
               },
           .deleteQuestion = [](const data::Rows &rows,
                                int row) { return FrmMedicos::deleteQuestion(rows.text(row, u"NOME"_s)); },
           .remove = [&session](int id) { ProfessionalService(session.db()).remove(id); },
           .netAction = u"NetProfissionais"_s},
          parent)
{
}

} // namespace catalog

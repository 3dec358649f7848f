/*
 * Builds the plans list on CatalogListScreen. Each callback creates a short-lived PlanService on
 * the session's database and reads, proposes codes, asks and removes through it. Opening a record
 * runs FrmConv modally: a new record is first given the code PlanService proposes, and an existing
 * one gets an empty code.
 */
#include "catalog/ui/FrmConvenioVisual.h"

#include "catalog/PlanService.h"
#include "catalog/ui/FrmConv.h"
#include "session/Session.h"

namespace catalog {

using namespace Qt::StringLiterals;

FrmConvenioVisual::FrmConvenioVisual(Session &session, QWidget *parent)
    : CatalogListScreen(
          session,
          {.name = u"FrmConvenioVisual"_s,
           .caption = u"CADASTRO DE CONVÊNIOS"_s,
           .searchLabel = u"Convênio"_s,
           .novoText = u"Novo convênio"_s,
           .columns = {{u"C_CONV"_s, u"CÓD"_s},
                       {u"NOME"_s, u"CONVÊNIO"_s},
                       {u"RAZAO"_s, u"RAZÃO SOCIAL"_s},
                       {u"CODIGO_OPERADORA"_s, u"C.O."_s},
                       {u"REGISTRO_ANS"_s, u"ANS"_s}},
           .readAll = [&session](const QString &order,
                                 bool descending) { return PlanService(session.db()).list(order, descending); },
           // A code that cannot be proposed stops here, before any form opens.
           .open =
               [this, &session](int id) {
                   // Only new records need a code; for an existing ID, FrmConv loads the stored
                   // code, so an empty string is passed.
                   const QString code = id == 0 ? PlanService(session.db()).newCode() : QString();
                   FrmConv form(session, id, code, this);
                   // exec blocks until the form closes, and the form is destroyed when this
                   // callback returns.
                   form.exec();
               },
           .deleteQuestion =
               [&session](const data::Rows &rows, int row) {
                   // The question is built from the code and name of the row as it is listed.
                   return PlanService(session.db())
                       .deleteQuestion(rows.text(row, u"C_CONV"_s), rows.text(row, u"NOME"_s));
               },
           .remove = [&session](int id) { PlanService(session.db()).remove(id); },
           .cloudSendAction = u"NuvemConveniosEnviar"_s,
           .cloudReceiveAction = u"NuvemConveniosReceber"_s},
          parent)
{
}

} // namespace catalog

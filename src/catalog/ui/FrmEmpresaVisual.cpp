/*
 * Builds the companies list on CatalogListScreen with code and name columns. Reading and removing
 * go through a CompanyService created for each call on the session's database, and a record opens
 * in FrmEmpresas modally. The list gets a net action button but no cloud buttons.
 */
#include "catalog/ui/FrmEmpresaVisual.h"

#include "catalog/CompanyService.h"
#include "catalog/ui/FrmEmpresas.h"
#include "catalog/ui/FrmMedicos.h"
#include "session/Session.h"

namespace catalog {

using namespace Qt::StringLiterals;

FrmEmpresaVisual::FrmEmpresaVisual(Session &session, QWidget *parent)
    : CatalogListScreen(
          session,
          {.name = u"FrmEmpresaVisual"_s,
           .caption = u"C A D A S T R O  D E    E M P R E S A S"_s,
           .searchLabel = u"Empresa"_s,
           .novoText = u"Novo Empresa"_s,
           .columns = {{u"CODIGO"_s, u"CÓD."_s}, {u"NOME"_s, u"EMPRESAS"_s}},
           .readAll = [&session](const QString &order,
                                 bool descending) { return CompanyService(session.db()).list(order, descending); },
           .open =
               [this, &session](int id) {
                   // exec blocks until the form closes, and the form, which lives on the stack, is
                   // destroyed when this callback returns.
                   FrmEmpresas form(session, id, this);
                   form.exec();
               },
           // The list's question is the professionals' one, naming the row.
           .deleteQuestion = [](const data::Rows &rows,
                                int row) { return FrmMedicos::deleteQuestion(rows.text(row, u"NOME"_s)); },
           .remove = [&session](int id) { CompanyService(session.db()).remove(id); },
           .netAction = u"NetEmpresas"_s},
          parent)
{
}

} // namespace catalog

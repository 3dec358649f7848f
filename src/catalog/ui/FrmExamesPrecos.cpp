/*
 * Two exam grid screens that differ only in the configuration they hand to ExamGridScreen. The
 * prices screen builds one money column per name from ExamSettingsService::priceColumns and makes
 * exactly those columns editable. The interfacing screen shows fixed instrument columns and lets
 * the ones named by ExamSettingsService::interfaceColumns be edited. Neither sets an edit action.
 */
#include "catalog/ui/FrmExamesPrecos.h"

namespace catalog {

using namespace Qt::StringLiterals;

namespace {

// Code and description come first, then one Money column per name returned, headed "VALOR " plus
// that name; e.g. a name CH1 gives a CH1 column headed "VALOR CH1". An empty list leaves only the
// two fixed columns.
QList<RowsModel::Column> priceColumns()
{
    QList<RowsModel::Column> columns{{u"C_EXAME"_s, u"CÓDIGO"_s}, {u"NOME"_s, u"DESCRIÇÃO"_s}};
    for (const QString &ch : ExamSettingsService::priceColumns())
        columns.append({ch, u"VALOR "_s + ch, RowsModel::Column::Money});
    return columns;
}

} // namespace

// The editable list comes from the same call that made the value columns, so every value column
// shown can be typed in.
FrmExamesPrecos::FrmExamesPrecos(Session &session, QWidget *parent)
    : ExamGridScreen(session,
                     {.name = u"FrmExamesPrecos"_s,
                      .caption = u"CADASTRO DE EXAMES ( PREÇOS )"_s,
                      .columns = priceColumns(),
                      .editableColumns = ExamSettingsService::priceColumns(),
                      .editar = {}},
                     parent)
{
}

FrmExamesInterfc::FrmExamesInterfc(Session &session, QWidget *parent)
    : ExamGridScreen(session,
                     {.name = u"FrmExamesInterfc"_s,
                      .caption = u"CADASTRO DE EXAMES ( INTERFACEAMENTO )"_s,
                      .columns = {{u"C_EXAME"_s, u"CÓDIGO"_s},
                                  {u"NOME"_s, u"DESCRIÇÃO"_s},
                                  {u"INTERFC"_s, u"INTERFC"_s},
                                  {u"AMOSTRA"_s, u"AMOSTRAS"_s, RowsModel::Column::Integer},
                                  {u"TUBO"_s, u"TUBO"_s},
                                  {u"MATERIAL"_s, u"MATERIAL"_s}},
                      .editableColumns = ExamSettingsService::interfaceColumns(),
                      .editar = {}},
                     parent)
{
}

} // namespace catalog

/*
 * A tube form where the boxes edit one record and a read-only grid below mirrors every row.
 * TableRecordForm reads through TubeService, and each time it shows a record, shown reloads the
 * grid model from its rows and selects the matching line. Clicking a grid line asks the record
 * form to move there through its run wrapper.
 */
#include "catalog/ui/FrmTubo.h"

#include "ui_FrmTubo.h"

#include "catalog/ui/RecordFields.h"
#include "catalog/ui/TableRecordForm.h"
#include "common/ui/RowsModel.h"
#include "session/Session.h"

#include <QHeaderView>

namespace catalog {

using namespace Qt::StringLiterals;

FrmTubo::FrmTubo(Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmTubo>()), m_session(session), m_service(session.db())
{
    ui->setupUi(this);
    m_model = new RowsModel({{u"CODIGO"_s, u"CÓDIGO"_s},
                             {u"DESCRICAO"_s, u"DESCRIÇÃO"_s},
                             {u"CODNR"_s, u"CODNR"_s, RowsModel::Column::Integer}},
                            this);
    ui->gridTubos->setModel(m_model);
    // One whole row can be selected and nothing is typed in the grid; changes go only through the
    // boxes.
    ui->gridTubos->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->gridTubos->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->gridTubos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->gridTubos->verticalHeader()->hide();
    ui->gridTubos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->gridTubos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto *fields = new RecordFields(this);
    fields->add(ui->edCODIGO, u"CODIGO"_s);
    fields->add(ui->edCODNR, u"CODNR"_s, RecordFields::Kind::Integer);
    fields->add(ui->edDESCRICAO, u"DESCRICAO"_s);

    TableRecordForm::Config config;
    config.read = [this] { return m_service.list(); };
    // A new record starts with CODNR set to TubeService::nextNumber.
    config.newValues = [this] { return QVariantMap{{u"CODNR"_s, m_service.nextNumber()}}; };
    config.isComplete = &TubeService::isComplete;
    config.incompleteMessage = u"Não posso gravar um registro em branco!"_s;
    config.save = [this](int id, QVariantMap &values) { return m_service.save(id, values, m_session.lab(u"CODNET"_s)); };
    config.deleteQuestion = [](const data::Rows &rows, int row) {
        return u"Você tem certeza que deseja Excluir o tubo %1?"_s.arg(rows.text(row, u"DESCRICAO"_s));
    };
    config.remove = [this](int id) { m_service.remove(id); };
    // Every record the form shows also refreshes and reselects the grid.
    config.shown = [this](int row) { shown(row); };
    m_record = new TableRecordForm(session.dialogs(), this, fields, std::move(config),
                                   {.novo = ui->btnNovo,
                                    .gravar = ui->btnGravar,
                                    .cancelar = ui->btnCancelar,
                                    .excluir = ui->btnExcluir});
    connect(ui->gridTubos, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // The click has already moved the grid's selection, so when run reports failure, shown
        // puts the selection back on the record's own row.
        if (!m_record->form()->run([&] { return m_record->form()->state().moveTo(index.row()); }))
            shown(m_record->form()->state().row()); // the tube being edited stays selected
    });
    connect(ui->btnSair, &QPushButton::clicked, this, &FrmTubo::reject);
    m_record->start();
}

FrmTubo::~FrmTubo() = default;

void FrmTubo::reject()
{
    if (m_record->leave())
        QDialog::reject();
}

// The grid follows the record shown; a new tube starts at its code.
void FrmTubo::shown(int row)
{
    // The model is rebuilt on every call so saves and deletions appear. Its rows are the record
    // form's own, so a row index selects the same line in both.
    m_model->setRows(m_record->rows());
    if (row >= 0) {
        ui->gridTubos->selectRow(row);
    } else {
        // A negative row is a new tube: nothing is selected and the cursor goes to the code box.
        ui->gridTubos->clearSelection();
        ui->edCODIGO->setFocus();
    }
}

} // namespace catalog

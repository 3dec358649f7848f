/*
 * A price-table form that steps through records with previous and next buttons. TableRecordForm
 * reads every table from PriceTableService, and saves, deletions and their question go through
 * that service. The boxes are bound to the C_TAB, TABTISS and DESCRICAO columns, and start runs
 * only after all of this is wired.
 */
#include "catalog/ui/FrmTabelas.h"

#include "ui_FrmTabelas.h"

#include "catalog/ui/RecordFields.h"
#include "catalog/ui/TableRecordForm.h"
#include "session/Session.h"

namespace catalog {

using namespace Qt::StringLiterals;

FrmTabelas::FrmTabelas(Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmTabelas>()), m_session(session), m_service(session.db())
{
    ui->setupUi(this);
    auto *fields = new RecordFields(this);
    fields->add(ui->edC_TAB, u"C_TAB"_s);
    fields->add(ui->edTABTISS, u"TABTISS"_s);
    fields->add(ui->edDESCRICAO, u"DESCRICAO"_s);

    TableRecordForm::Config config;
    // Each read returns the whole table list.
    config.read = [this] { return m_service.list(); };
    config.isComplete = &PriceTableService::isComplete;
    config.incompleteMessage = u"Não posso gravar um registro em branco!"_s;
    config.save = [this](int id, QVariantMap &values) {
        return m_service.save(id, values, m_session.lab(u"CODNET"_s));
    };
    // The service builds the question from the row's C_TAB.
    config.deleteQuestion = [this](const data::Rows &rows, int row) {
        return m_service.deleteQuestion(rows.text(row, u"C_TAB"_s));
    };
    config.remove = [this](int id) { m_service.remove(id); };
    // A negative row is the new-record case, which puts the cursor in the code box.
    config.shown = [this](int row) {
        if (row < 0)
            ui->edC_TAB->setFocus();
    };
    m_record = new TableRecordForm(session.dialogs(), this, fields, std::move(config),
                                   {.previous = ui->btnAnterior,
                                    .next = ui->btnProximo,
                                    .novo = ui->btnNovo,
                                    .gravar = ui->btnGravar,
                                    .cancelar = ui->btnCancelar,
                                    .excluir = ui->btnExcluir});
    // Sair goes through the overridden reject, so leave can keep the dialog open.
    connect(ui->btnSair, &QPushButton::clicked, this, &FrmTabelas::reject);
    m_record->start();
}

FrmTabelas::~FrmTabelas() = default;

void FrmTabelas::reject()
{
    // The dialog closes only when leave returns true.
    if (m_record->leave())
        QDialog::reject();
}

} // namespace catalog

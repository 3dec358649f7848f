/*
 * Builds a modal picker from a Setup: captions, an optional second search box, and the extras
 * shown or hidden together. The grid is run by a common::ListScreen that reads every row through
 * readAll or reads by pages through pageQuery. Typing in either box searches the list, and a
 * hidden check box tells the list which column to search. A double click (ListScreen's editar) or
 * Enter (PickerKeys) reaches chooseCurrent, which hands the current row to the virtual choose. By
 * default choose keeps the row and accepts; subclasses may override it and call keep themselves.
 * m_byEnter records which of the two paths chose.
 */
#include "reception/ui/PickerDialog.h"

#include "ui_PickerDialog.h"

#include "common/ui/ListScreen.h"
#include "common/ui/PickerKeys.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"

#include <QCheckBox>
#include <QHeaderView>

namespace reception {

PickerDialog::PickerDialog(session::Session &session, const QString &variant, Setup setup, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PickerDialog>()), m_session(session)
{
    ui->setupUi(this);
    // The variant becomes the object name, so one class serves several registered screen names.
    setObjectName(variant);
    setWindowTitle(setup.header);
    ui->lblCabecalho->setText(setup.header);
    ui->lblBusca->setText(setup.searchCaption);
    ui->lblDica->setText(setup.hint);
    ui->lblDica->setVisible(!setup.hint.isEmpty());
    const bool second = !setup.secondCaption.isEmpty();
    ui->lblBusca2->setText(setup.secondCaption);
    ui->lblBusca2->setVisible(second);
    ui->edBusca2->setVisible(second);
    for (QWidget *w : {static_cast<QWidget *>(ui->lblPrazo), static_cast<QWidget *>(ui->edPrazo),
                       static_cast<QWidget *>(ui->lblMeses), static_cast<QWidget *>(ui->btnIncluir),
                       static_cast<QWidget *>(ui->btnSemCadastro)})
        w->setVisible(setup.extras);

    common::ListScreen::Config config;
    config.columns = setup.columns;
    config.nameColumn = setup.searchColumn;
    config.codeColumn = setup.secondColumn;
    config.readAll = setup.readAll;
    config.pageQuery = setup.pageQuery;
    // The executor is fetched from the session at each read, not stored.
    config.database = [this]() -> data::Executor & { return m_session.db(); };
    // The row index passed in is ignored; the list's current row is the one chosen.
    config.editar = [this](int) {
        m_byEnter = false;
        chooseCurrent();
    };
    // Which box was typed in last picks the column searched, as the list's "Código" box
    // would; a paged list then searches the database beyond the pages read.
    auto *bySecond = new QCheckBox(this);
    // The hidden box acts as the list's byCode switch: checked when the second box was typed in
    // last, unchecked for the first.
    bySecond->hide();
    m_list = new common::ListScreen(session.dialogs(), std::move(config), {.grid = ui->grid, .byCode = bySecond},
                                    this);
    // Both boxes type in upper case, as the list's own search box does.
    forceUpperCase(ui->edBusca);
    forceUpperCase(ui->edBusca2);
    connect(ui->edBusca, &QLineEdit::textEdited, this, [this, bySecond](const QString &text) {
        bySecond->setChecked(false);
        m_list->search(text);
    });
    connect(ui->edBusca2, &QLineEdit::textEdited, this, [this, bySecond](const QString &text) {
        bySecond->setChecked(true);
        m_list->search(text);
    });
    ui->grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->grid->horizontalHeader()->setStretchLastSection(true);
    // Enter in the grid or in either search box chooses the current row.
    new common::PickerKeys(ui->grid, {ui->edBusca, ui->edBusca2}, [this] {
        m_byEnter = true;
        chooseCurrent();
    }, this);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // The first search box is emptied whenever the dialog closes, accepted or not.
    connect(this, &QDialog::finished, ui->edBusca, &QLineEdit::clear);
}

PickerDialog::~PickerDialog() = default;

void PickerDialog::chooseCurrent()
{
    const int row = m_list->currentRow();
    // With no current row (-1) nothing is chosen and the picker stays open.
    if (row < 0)
        return;
    choose(m_list->rows().record(row));
}

void PickerDialog::keep(const QVariantMap &row)
{
    m_chosen = row;
}

// The default choice: keep the row, then close with Accepted so chosen() holds it.
void PickerDialog::choose(const QVariantMap &row)
{
    keep(row);
    accept();
}

} // namespace reception

/*
 * Edits one exam's report lines in a grid, along with its observation text, and prints them.
 * ReportLinesModel keeps each typed cell as a change of its row. saveLine writes one changed row
 * through ReportLineStore and then clears that change; it runs when the grid's current row moves.
 * savePending commits any open cell editor and saves every changed row, and it runs before adding
 * a line, saving the observation, printing or closing. Database steps run inside common::guarded,
 * and saveLine hands back guarded's result as its own success.
 */
#include "catalog/ui/Frmlaudos.h"

#include "ui_Frmlaudos.h"

#include "catalog/ExamStore.h"
#include "catalog/ReportLineStore.h"
#include "catalog/ui/ReportLinesModel.h"
#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "session/Session.h"

#include <QApplication>
#include <QHeaderView>

namespace catalog {

Frmlaudos::Frmlaudos(session::Session &session, const QString &variant, const QString &exam, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::Frmlaudos>()), m_session(session), m_exam(exam),
      m_model(new ReportLinesModel(this))
{
    ui->setupUi(this);
    setObjectName(variant);
    ui->gridLinhas->setModel(m_model);
    ui->gridLinhas->setSelectionBehavior(QAbstractItemView::SelectItems);
    ui->gridLinhas->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing into a cell starts editing it, as F2 and a double click do.
    ui->gridLinhas->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    ui->gridLinhas->verticalHeader()->hide();
    ui->gridLinhas->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ui->gridLinhas->horizontalHeader()->setStretchLastSection(true);
    ui->gridLinhas->verticalHeader()->setDefaultSectionSize(ui->gridLinhas->fontMetrics().height() + 8);
    // A value the model will not take, such as a bad number or one that is too long, shows as a
    // warning. The cell keeps its previous value.
    connect(m_model, &ReportLinesModel::refused, this, [this](const QString &why) { m_session.dialogs().warn(why); });
    // Leaving a line saves it; a line the database refuses keeps the cursor.
    connect(ui->gridLinhas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // No previous row, as on the first focus, or a move within the same row, saves
                // nothing. Otherwise the row being left is saved, and if that fails the cursor is
                // put back on it so its typed changes stay in view.
                if (!previous.isValid() || current.row() == previous.row() || saveLine(previous.row()))
                    return;
                ui->gridLinhas->setCurrentIndex(previous);
            });
    connect(ui->btnGravarObs, &QPushButton::clicked, this, &Frmlaudos::saveObservation);
    connect(ui->btnIncluirLinha, &QPushButton::clicked, this, &Frmlaudos::addLine);
    connect(ui->btnExcluirLinha, &QPushButton::clicked, this, &Frmlaudos::removeLine);
    connect(ui->btnImprimir, &QPushButton::clicked, this, &Frmlaudos::print);
    connect(ui->btnSair, &QPushButton::clicked, this, &Frmlaudos::reject);

    common::guarded(m_session.dialogs(), [&] {
        const data::Rows found = ExamStore(m_session.db()).find(m_exam);
        // An exam code that finds no row is shown as its own title.
        ui->lblExame->setText(found.isEmpty() ? m_exam : found.text(0, QStringLiteral("NOME")));
        reload();
    });
}

// Sized once shown, in the font and style the screen is drawn with, so no cell is cut.
void Frmlaudos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->gridLinhas->resizeColumnsToContents();
}

// The grid drops its cursor as it goes: that is no user leaving a line.
Frmlaudos::~Frmlaudos()
{
    ui->gridLinhas->selectionModel()->disconnect(this);
}

void Frmlaudos::reject()
{
    // Sair and Esc both come here, and the dialog only closes once every changed line has saved.
    if (savePending())
        QDialog::reject();
}

void Frmlaudos::reload()
{
    ReportLineStore store(m_session.db());
    m_model->setRows(store.lines(m_exam));
    ui->edObs->setPlainText(store.observation(m_exam).toString());
    // Before the dialog is first shown, showEvent does the sizing.
    if (isVisible())
        ui->gridLinhas->resizeColumnsToContents();
}

bool Frmlaudos::saveLine(int row)
{
    // A row with nothing typed needs no write and counts as saved.
    if (!m_model->isChanged(row))
        return true;
    return common::guarded(m_session.dialogs(), [&] {
        ReportLineStore(m_session.db()).saveLine(m_model->idAt(row), m_model->changesOf(row));
        // Reached only when the store call returns, so a save that fails keeps the row's changes
        // for another try.
        m_model->markSaved(row);
    });
}

// A cell still open in its editor counts as typed.
bool Frmlaudos::savePending()
{
    QWidget *editor = QApplication::focusWidget();
    // Only an editor inside this grid's viewport is committed. commitData passes its text through
    // setData, so the row becomes changed and is saved below.
    if (editor && editor->isVisible() && ui->gridLinhas->viewport()->isAncestorOf(editor))
        emit ui->gridLinhas->itemDelegate()->commitData(editor);
    // Stops at the first row that fails, so later rows keep their changes unsaved.
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (!saveLine(row))
            return false;
    return true;
}

void Frmlaudos::addLine()
{
    if (!savePending())
        return;
    common::guarded(m_session.dialogs(), [&] {
        // setRows drops every pending change, which is why savePending has to succeed first.
        ReportLineStore(m_session.db()).addLine(m_exam, m_session.lab(QStringLiteral("CODNET")));
        m_model->setRows(ReportLineStore(m_session.db()).lines(m_exam));
    });
    // The new line comes last: the cursor waits there for it to be filled.
    const int last = m_model->rowCount() - 1;
    // Column 4 is TEXTO in the model's column order.
    ui->gridLinhas->setCurrentIndex(m_model->index(last, 4));
    ui->gridLinhas->setFocus();
}

void Frmlaudos::removeLine()
{
    const int row = ui->gridLinhas->currentIndex().row();
    // Nothing happens when there is no current row (row -1) or the answer is no.
    if (row < 0 || !m_session.dialogs().ask(QStringLiteral("Deseja excluir a linha?")))
        return;
    // The ID is read before setRows replaces the rows and their order.
    const int id = m_model->idAt(row);
    common::guarded(m_session.dialogs(), [&] {
        ReportLineStore(m_session.db()).removeLine(id);
        // The deleted line's own changes are dropped so savePending does not write to it. The
        // other rows' changes are saved before the re-read discards them.
        m_model->markSaved(row);
        savePending();
        m_model->setRows(ReportLineStore(m_session.db()).lines(m_exam));
    });
}

void Frmlaudos::saveObservation()
{
    if (!savePending())
        return;
    common::guarded(m_session.dialogs(), [&] {
        ReportLineStore(m_session.db())
            .saveObservation(m_exam, ui->edObs->toPlainText(), m_session.lab(QStringLiteral("CODNET")));
        // Re-reads the lines and the observation as stored.
        reload();
    });
}

void Frmlaudos::print()
{
    if (!savePending())
        return;
    common::guarded(m_session.dialogs(), [&] {
        // The print job is built on the frExames.fr3 template and shown in a preview.
        m_session.dialogs().preview(ReportLineStore(m_session.db())
                                        .printJob(m_exam, m_session.templatePath(QStringLiteral("frExames.fr3"))));
    });
}

} // namespace catalog

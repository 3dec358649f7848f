/*
 * Shows a modal picker listing one exam's abbreviations, loaded from AbbreviationStore::forExam
 * into a one-column grid when the dialog is built. Enter, caught by eventFilter on the grid, and a
 * double click both lead to choose(), which copies the current row's DESCRICAO into m_chosen and
 * accepts. Sair rejects and leaves m_chosen empty.
 */
#include "results/ui/FrmAbrev.h"

#include "results/AbbreviationStore.h"

#include "results/ui/RowGrid.h"

#include "common/ui/ErrorGuard.h"
#include "common/ui/RowsModel.h"
#include "session/Session.h"

#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace results {

FrmAbrev::FrmAbrev(session::Session &session, const QString &exam, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAbrev"));
    setWindowTitle(exam);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(prompt(), this);
    label->setObjectName(QStringLiteral("lblSelecione"));
    label->setWordWrap(true);
    top->addWidget(label, 1);
    auto *exit = new QPushButton(QStringLiteral("Sair"), this);
    exit->setObjectName(QStringLiteral("btnSair"));
    exit->setToolTip(QStringLiteral("Sair"));
    exit->setAutoDefault(false);
    top->addWidget(exit);
    layout->addLayout(top);

    m_model = new RowsModel({{QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}}, this);
    m_grid = makeRowGrid(this, m_model);
    layout->addWidget(m_grid);

    // A load failure is reported through the session's dialogs; no rows are set, so no row gets
    // selected below.
    common::guarded(session.dialogs(), [&] { m_model->setRows(AbbreviationStore(session.db()).forExam(exam)); });
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
    m_grid->setFocus();

    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &FrmAbrev::choose);
    m_grid->installEventFilter(this);
    resize(420, 360);
}

bool FrmAbrev::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the keypad one. Returning true consumes the
        // press, so it goes no further than choose().
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmAbrev::choose()
{
    const int row = m_grid->currentIndex().row();
    // With no current row (-1) nothing is chosen and the dialog stays open.
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_chosen = m_model->rows().text(row, QStringLiteral("DESCRICAO"));
    accept();
}

} // namespace results

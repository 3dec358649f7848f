/*
 * Shows a requisition's exams as a read-only grid under a title and the patient's name. A
 * RowsModel owned by the grid holds the given columns and rows. An optional action button accepts
 * the dialog and "Sair" rejects it, so the caller learns the choice from the dialog's result.
 */
#include "reception/ui/ExamsBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace reception {

ExamsBox::ExamsBox(const QString &header, const QString &patient, QList<RowsModel::Column> columns, data::Rows exams,
                   const QString &action, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(header);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(header, this);
    title->setAlignment(Qt::AlignCenter);
    title->setProperty("papel", u"cabecalho"_qs);
    layout->addWidget(title);
    auto *name = new QLabel(patient, this);
    name->setObjectName(u"lblPaciente"_qs);
    layout->addWidget(name);
    auto *grid = new QTableView(this);
    grid->setObjectName(u"gridExames"_qs);
    // Parented to the grid, so the model is deleted with it; the columns and rows are moved in
    // rather than copied.
    auto *model = new RowsModel(std::move(columns), grid);
    model->setRows(std::move(exams));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns fit their contents, and the last one takes the remaining width.
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // With an empty action, only "Sair" exists and the box can only be rejected.
    if (!action.isEmpty()) {
        auto *act = new QPushButton(action, this);
        act->setObjectName(u"btnAcao"_qs);
        connect(act, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(act);
    }
    auto *close = new QPushButton(u"Sair"_qs, this);
    close->setObjectName(u"btnSair"_qs);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(640, 360);
}

} // namespace reception

/*
 * Lists, for one typed day and one exam picked in a combo box, the patients who had that exam,
 * with each requisition's rows shaded as one block. The combo is filled from
 * WorkbenchService::examsOfDay when the dialog first shows and whenever the date is edited. search
 * then asks patientsOfExam for that day and exam and hands the rows to ExamDayModel::setDay. Enter
 * or a double click stores the row's requisition and exam as properties and opens the exam entry
 * screen, after which the search runs again.
 */
#include "results/ui/FrmResultdiaEx.h"

#include "ui_FrmResultdiaEx.h"

#include "results/WorkbenchService.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/RowsModel.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QColor>
#include <QHeaderView>
#include <QShortcut>

namespace results {

// Rows of one requisition share a background, alternating white and light grey from one
// requisition to the next (the first grey), so a patient's lines read as one block.
class ExamDayModel : public RowsModel
{
public:
    using RowsModel::RowsModel;

    void setDay(data::Rows rows)
    {
        m_grey.clear();
        bool grey = false;
        QString last;
        for (int r = 0; r < rows.size(); ++r) {
            // Codes are trimmed, so padding does not count as a new requisition. Example: the
            // codes A, A, B, C give grey, grey, white, grey.
            const QString code = rows.text(r, u"CODIGO_INT"_qs).trimmed();
            if (r == 0 || code != last)
                grey = !grey;
            last = code;
            m_grey << grey;
        }
        // The shades are computed before setRows, so they are ready when the view asks for the new
        // rows' backgrounds.
        setRows(std::move(rows));
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        // The size check leaves any row outside m_grey with RowsModel's background.
        if (role == Qt::BackgroundRole && index.row() < m_grey.size())
            return m_grey.at(index.row()) ? QColor(230, 230, 230) : QColor(Qt::white);
        // Text is forced black on every cell, so it reads the same on both shades.
        if (role == Qt::ForegroundRole)
            return QColor(Qt::black);
        return RowsModel::data(index, role);
    }

private:
    QList<bool> m_grey;
};

FrmResultdiaEx::FrmResultdiaEx(session::Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmResultdiaEx>()), m_session(session)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmResultdiaEx"));
    m_model = new ExamDayModel({{u"DATA"_qs, u"DATA"_qs, RowsModel::Column::Date},
                                {u"CODIGO_INT"_qs, u"CÓD PACIENTE"_qs},
                                {u"NOME"_qs, u"NOME"_qs},
                                {u"RESULTADO"_qs, u"RESULTADO"_qs},
                                {u"LANCADO"_qs, u"LANÇADO"_qs}},
                               this);
    ui->grid->setModel(m_model);
    ui->grid->verticalHeader()->hide();
    ui->grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // The exam list is refilled whenever the date is edited, before any search.
    connect(ui->edData, &QLineEdit::editingFinished, this, &FrmResultdiaEx::loadExams);
    connect(ui->btnBuscar, &QPushButton::clicked, this, &FrmResultdiaEx::search);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->grid, &QAbstractItemView::doubleClicked, this, &FrmResultdiaEx::openEntry);
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *enter = new QShortcut(QKeySequence(key), ui->grid, nullptr, nullptr, Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, &FrmResultdiaEx::openEntry);
    }
    resize(900, 540);
}

FrmResultdiaEx::~FrmResultdiaEx() = default;

void FrmResultdiaEx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shownOnce) {
        // Only on the first show are the date set to today and the exam list filled for it; later
        // shows keep what was typed.
        ui->edData->setDate(QDate::currentDate());
        loadExams();
    }
    m_shownOnce = true;
}

void FrmResultdiaEx::loadExams()
{
    const QDate day = ui->edData->date();
    if (!day.isValid())
        return;
    // The chosen exam is remembered by its code: if the new day still has it, it stays chosen.
    // Otherwise the first exam is chosen, or none on an empty day.
    const QString current = ui->cbExame->currentData().toString();
    ui->cbExame->clear();
    common::guarded(m_session.dialogs(), [&] {
        const data::Rows exams = WorkbenchService(m_session).examsOfDay(day);
        for (int r = 0; r < exams.size(); ++r)
            ui->cbExame->addItem(exams.text(r, u"DESCRICAO"_qs), exams.text(r, u"C_EXAME"_qs));
    });
    const int keep = ui->cbExame->findData(current);
    ui->cbExame->setCurrentIndex(keep >= 0 ? keep : (ui->cbExame->count() > 0 ? 0 : -1));
}

void FrmResultdiaEx::search()
{
    const QDate day = ui->edData->date();
    if (!day.isValid()) {
        m_session.dialogs().warn(WorkbenchService::noDate());
        return;
    }
    const QString exam = ui->cbExame->currentData().toString();
    common::guarded(m_session.dialogs(),
                    [&] { m_model->setDay(WorkbenchService(m_session).patientsOfExam(day, exam)); });
    // The count is shown even when it is zero.
    ui->lblContagem->setText(WorkbenchService::countText(m_model->rowCount(), ui->edData->text()));
    if (m_model->rowCount() > 0)
        ui->grid->selectRow(0);
}

void FrmResultdiaEx::openEntry()
{
    const int row = ui->grid->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount()) {
        m_session.dialogs().warn(QStringLiteral("Nenhum paciente selecionado!"));
        return;
    }
    setProperty(kCodeProperty, m_model->rows().text(row, u"CODIGO_INT"_qs));
    // C_EXAME is read from the row's data although it is not among the grid's columns.
    setProperty(kExamProperty, m_model->rows().text(row, u"C_EXAME"_qs));
    session::openScreen(m_session, QStringLiteral("FrmResultadoEx"), this);
    // After the entry screen returns, the search runs again, which selects the first row.
    search();
}

} // namespace results

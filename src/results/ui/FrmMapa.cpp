/*
 * Builds the "RELATÓRIO DO DIA" dialog around two read-only RowsModel grids that WorkMapService
 * fills: the requisitions of a date, and the exams of the requisition selected there. Typing in
 * edData reloads the day list and selects its first row, and the selection change then fills the
 * exam list. Each map button goes to print(), which gathers the typed dates, a section and the
 * selected CODIGO_INT into a WorkMapService::Request and previews the job. A section printed by
 * the section map is kept in m_section, and the requests of all other maps carry it from then on.
 */
#include "results/ui/FrmMapa.h"

#include "ui_FrmMapa.h"

#include "common/Dialogs.h"
#include "common/Formats.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/RowsModel.h"
#include "session/Session.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace results {

using Map = WorkMapService::Map;

namespace {

// A read-only list whose column of names takes what is left of the width.
void attach(QTableView *grid, RowsModel *model, int stretched)
{
    grid->setModel(model);
    grid->verticalHeader()->hide();
    // Every column is first sized to its contents; the second call then overrides only the
    // stretched column, so the calls must stay in this order.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(stretched, QHeaderView::Stretch);
}

} // namespace

FrmMapa::FrmMapa(session::Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmMapa>()), m_session(session)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmMapa"));
    m_day = new RowsModel({{u"D_CADASTRO"_qs, u"DATA"_qs, RowsModel::Column::Date},
                           {u"CODIGO_INT"_qs, u"CÓDIGO"_qs},
                           {u"NOME"_qs, u"NOME DO PACIENTE"_qs},
                           {u"LANCADO"_qs, u"LANÇADO"_qs},
                           {u"IMPRESSO"_qs, u"IMPRESSO"_qs}},
                          this);
    // Column 2 is "NOME DO PACIENTE", which takes the free width.
    attach(ui->gridDia, m_day, 2);
    m_exams = new RowsModel({{u"C_SECAO"_qs, u"SEÇÃO"_qs}, {u"C_EXAME"_qs, u"COD. EXAME"_qs}, {u"DESCRICAO"_qs, u"DESCRIÇÃO"_qs}},
                            this);
    attach(ui->gridExames, m_exams, 2);

    connect(ui->edData, &QLineEdit::textChanged, this, &FrmMapa::reloadDay);
    connect(ui->gridDia->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FrmMapa::showExams);

    const QList<std::pair<QPushButton *, Map>> maps{
        {ui->btnPorExame, Map::PorExame},         {ui->btnPorPaciente, Map::PorPaciente},
        {ui->btnPacienteXDia, Map::PacienteXDia}, {ui->btnEspecialDia, Map::EspecialDia},
        {ui->btnEspecialPac, Map::EspecialPac},   {ui->btnCodBarra, Map::CodBarra},
        {ui->btnPorPacienteXDia, Map::PorPacienteXDia}};
    for (const auto &[button, map] : maps)
        connect(button, &QPushButton::clicked, this, [this, map = map] { print(map); });
    connect(ui->btnPendentes, &QPushButton::clicked, this, [this] {
        ui->pnlPendentes->show();
        ui->edDataInicial->setFocus();
    });
    connect(ui->btnImprimirPendentes, &QPushButton::clicked, this, [this] { print(Map::Pendentes); });
    connect(ui->btnSairPendentes, &QPushButton::clicked, ui->pnlPendentes, &QWidget::hide);
    connect(ui->btnPorSecao, &QPushButton::clicked, this, &FrmMapa::openSections);
    connect(ui->btnImprimirSecao, &QPushButton::clicked, this, [this] { print(Map::PorSecao); });
    connect(ui->btnSairSecao, &QPushButton::clicked, ui->pnlSecao, &QWidget::hide);
    connect(ui->btnSair, &QToolButton::clicked, this, &QDialog::reject);
    resize(1000, 560);
}

FrmMapa::~FrmMapa() = default;

void FrmMapa::reloadDay()
{
    // The exam list is emptied before anything else, so an invalid date or a failed load never
    // leaves the previous requisition's exams on show.
    m_exams->setRows({});
    // A date still being typed is not searched yet: the list waits for the whole date
    // instead of showing the previous day's requisitions under the new date.
    const QDate day = ui->edData->date();
    if (!day.isValid()) {
        m_day->setRows({});
        return;
    }
    common::guarded(m_session.dialogs(), [&] { m_day->setRows(WorkMapService(m_session).dayList(day)); });
    // Selecting row 0 changes the current row, and showExams then fills the exam list for that
    // first requisition.
    if (m_day->rowCount() > 0)
        ui->gridDia->selectRow(0);
}

void FrmMapa::showExams()
{
    const QString code = selectedCode();
    if (code.isEmpty()) {
        m_exams->setRows({});
        return;
    }
    common::guarded(m_session.dialogs(), [&] { m_exams->setRows(WorkMapService(m_session).examsOf(code)); });
}

void FrmMapa::print(Map map)
{
    WorkMapService::Request request;
    request.map = map;
    // Only the pending map reads the start date typed in its panel; all other maps use the date
    // typed above the day list.
    request.typedDate = map == Map::Pendentes ? ui->edDataInicial->text() : ui->edData->text();
    request.typedEnd = ui->edDataFinal->text();
    // The section map sends the C_SECAO held as data by the combo; every other map sends the
    // section last printed by the section map, which stays empty until one succeeds.
    request.section = map == Map::PorSecao ? ui->cbSecao->currentData().toString() : m_section;
    request.codigoInt = selectedCode();
    common::guarded(m_session.dialogs(), [&] {
        const reports::PrintJob job = WorkMapService(m_session).printJob(request);
        // This is reached only when printJob() returns, so a section print that fails keeps the
        // section chosen before.
        if (map == Map::PorSecao)
            m_section = request.section;
        m_session.dialogs().preview(job);
    });
}

void FrmMapa::openSections()
{
    // The section panel opens only after a whole valid date has been typed; otherwise the
    // service's no-date warning is shown.
    if (!ui->edData->date().isValid()) {
        m_session.dialogs().warn(WorkMapService::noDate());
        return;
    }
    common::guarded(m_session.dialogs(), [&] {
        const data::Rows sections = WorkMapService(m_session).sections();
        const QString kept = ui->cbSecao->currentData().toString();
        ui->cbSecao->clear();
        for (int r = 0; r < sections.size(); ++r)
            ui->cbSecao->addItem(sections.text(r, u"DESCRICAO"_qs), sections.text(r, u"C_SECAO"_qs));
        // The section chosen before is found again by its C_SECAO code after the refill; if it is
        // no longer listed, the combo stays on the item the refill selected.
        const int again = ui->cbSecao->findData(kept);
        if (again >= 0)
            ui->cbSecao->setCurrentIndex(again);
        ui->pnlSecao->show();
        ui->cbSecao->setFocus();
    });
}

QString FrmMapa::selectedCode() const
{
    const int row = ui->gridDia->currentIndex().row();
    // Row is -1 when the grid has no current index, and the bound check turns a row beyond the
    // model into an empty code, which showExams treats as nothing selected.
    return row < 0 || row >= m_day->rowCount() ? QString() : m_day->rows().text(row, u"CODIGO_INT"_qs);
}

} // namespace results

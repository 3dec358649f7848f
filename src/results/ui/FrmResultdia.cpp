/*
 * Shows the requisitions of one typed day in a grid, with the controls to change their workflow
 * marks, print them and open result entry. It runs either on the workbench or on the print desk,
 * chosen at construction. Each action reads the grid's selection or its listed codes and hands
 * them to a WorkbenchService or ReportPrinting built on the spot inside common::guarded. It then
 * calls load to read the day again, keeping the selected requisition where it can. A side panel of
 * one requisition's exams and a print-choice panel work from the same selection; the choice panel
 * remembers its requisition in m_choiceCode. m_loaded and the typed date decide whether print may
 * reload the list.
 */
#include "results/ui/FrmResultdia.h"

#include "ui_FrmResultdia.h"

#include "results/WorkbenchService.h"

#include "common/Dialogs.h"
#include "common/Formats.h"
#include "common/ui/AppStyle.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/RowsModel.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QEvent>
#include <QFont>
#include <algorithm>
#include <functional>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace results {

// The day's list: the launched, printed and priority marks in bold red, the interface
// mark in bold green, so what still needs doing stands out.
class WorkbenchModel : public RowsModel
{
public:
    using RowsModel::RowsModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        // The column name is looked up on every call, so the colouring follows a column's name and
        // not its position; a column moved in the constructor's list keeps its colour.
        const QString column = gridColumns().at(index.column()).name;
        const bool alert = column == u"LANCADO" || column == u"IMPRESSO" || column == u"PRIORIDADE";
        const bool interface = column == u"INTERFC";
        if (role == Qt::FontRole && (alert || interface)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        // Only the two flagged groups get a colour; every other role and column falls through to
        // RowsModel.
        if (role == Qt::ForegroundRole && (alert || interface))
            return alert ? common::style::warning : common::style::positive;
        return RowsModel::data(index, role);
    }
};

// The exam choice: "IMPRIMIR" drawn as a check box, ticked when the exam is marked (NET "X").
// Clicking the box (or Space on it) turns the exam's mark over through `toggle`; the model
// itself never writes, the screen stores the mark and reloads the list.
class ChoiceModel : public RowsModel
{
public:
    using RowsModel::RowsModel;

    // Set by buildChoicePanel; while it is unset, ticking the box changes nothing, yet setData
    // still reports success.
    std::function<void(int row)> toggle;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        // Columns other than NET keep RowsModel's behaviour for every role.
        if (!isMark(index))
            return RowsModel::data(index, role);
        if (role == Qt::CheckStateRole)
            return rows().text(index.row(), u"NET"_qs) == u"X" ? Qt::Checked : Qt::Unchecked;
        // The NET cell shows only its check box, not the stored "X" text.
        if (role == Qt::DisplayRole)
            return QVariant();
        return RowsModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const Qt::ItemFlags base = RowsModel::flags(index);
        // ItemIsUserCheckable is what lets the view send check-state changes for the mark column
        // to setData.
        return isMark(index) ? base | Qt::ItemIsUserCheckable : base;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        // Edits to other columns or roles go to RowsModel unchanged.
        if (role != Qt::CheckStateRole || !isMark(index))
            return RowsModel::setData(index, value, role);
        if (toggle)
            toggle(index.row());
        // Returns true without changing the row: the new state appears only after toggle's caller
        // reloads the rows through setRows.
        return true;
    }

private:
    bool isMark(const QModelIndex &index) const
    {
        // Invalid indexes are refused first, so gridColumns().at is never asked for the column of
        // an invalid index.
        return index.isValid() && gridColumns().at(index.column()).name == u"NET";
    }
};

namespace {
const QString kNoPatient = QStringLiteral("Nenhum paciente selecionado!");
// kUnset is the count label's text whenever the day yields no rows.
const QString kUnset = QStringLiteral("xxxxxxxxxx");
// "IMPRIMIR" in the exam choice.
constexpr int kMarkColumn = 3;
} // namespace

// The desk is fixed here and never changed later. It picks the object name, the title, the hidden
// controls, the menus, and whether Enter or a double click open result entry.
FrmResultdia::FrmResultdia(session::Session &session, QWidget *parent, PrintDesk desk)
    : QDialog(parent), ui(std::make_unique<Ui::FrmResultdia>()), m_session(session), m_desk(desk)
{
    ui->setupUi(this);
    setObjectName(desk == PrintDesk::PrintScreen ? QStringLiteral("FrmPrint") : QStringLiteral("FrmResultdia"));
    if (desk == PrintDesk::PrintScreen) {
        const QString title = QStringLiteral("IMPRESSÃO DE LAUDOS");
        setWindowTitle(title);
        ui->lblCabecalho->setText(title);
        // The print screen hides the "Lançados" button, so markLaunched is not offered there
        // through the dialog's own controls.
        ui->lblInstrucao->hide();
        ui->btnLancados->hide();
    }
    // The field names are read from the rows by name: WorkbenchModel colours by them, and
    // selectedCode and listedCodes read CODIGO_INT. Index 1 (NOME) is the column that
    // fitNameColumn and the resize mode below treat as the name.
    m_model = new WorkbenchModel({{u"CODIGO_INT"_qs, u"CÓD. PACIENTE"_qs},
                                  {u"NOME"_qs, u"NOME"_qs},
                                  {u"D_CADASTRO"_qs, u"DATA"_qs, RowsModel::Column::Date},
                                  {u"LANCADO"_qs, u"LANÇADO"_qs},
                                  {u"IMPRESSO"_qs, u"IMPRESSO"_qs},
                                  {u"PAGO"_qs, u"PAGO"_qs},
                                  {u"PRIORIDADE"_qs, u"PRIORIDADE"_qs},
                                  {u"LIBERADO"_qs, u"LIB"_qs},
                                  {u"INTERFC"_qs, u"INTERFC"_qs}},
                                 this);
    ui->grid->setModel(m_model);
    ui->grid->verticalHeader()->hide();
    ui->grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The name takes the room the other columns leave, but no less than a readable width
    // (fitNameColumn): with the exam choice open beside the list on a small screen the list
    // scrolls sideways rather than cutting names down to a few letters.
    ui->grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    // Clickable headers feed sectionClicked into sortBy, which reloads the day ordered by the
    // clicked column.
    ui->grid->horizontalHeader()->setSectionsClickable(true);
    // The filter watches the viewport's resizes, so the name column is refitted whenever the
    // list's visible width changes.
    ui->grid->viewport()->installEventFilter(this);
    // The exam side panel lists one requisition's exams; loadExams fills it and selectedExam reads
    // its C_EXAME.
    m_exams = new RowsModel({{u"C_EXAME"_qs, u"CÓD"_qs}, {u"DESCRICAO"_qs, u"DESCRIÇÃO"_qs}, {u"DEP"_qs, u"DEP"_qs}}, this);
    ui->gridExames->setModel(m_exams);
    ui->gridExames->verticalHeader()->hide();
    ui->gridExames->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->gridExames->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    connect(ui->btnBuscar, &QPushButton::clicked, this, &FrmResultdia::search);
    connect(ui->btnLancados, &QPushButton::clicked, this, &FrmResultdia::markLaunched);
    connect(ui->btnImprimir, &QPushButton::clicked, this, &FrmResultdia::print);
    connect(ui->btnImprimirTodos, &QPushButton::clicked, this, &FrmResultdia::printAll);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // Closing the exam panel only hides it; its rows stay until loadExams runs again.
    connect(ui->btnFecharExames, &QPushButton::clicked, ui->boxExames, &QWidget::hide);
    connect(ui->grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &FrmResultdia::sortBy);
    // Enter on the list opens the entry, as a double click does. The print screen has no
    // entry to open: its list is not the workbench's, so Enter there does nothing at all
    // (it is taken here, so it does not reach the dialog's default button either).
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *enter = new QShortcut(QKeySequence(key), ui->grid, nullptr, nullptr, Qt::WidgetShortcut);
        if (desk == PrintDesk::Workbench)
            connect(enter, &QShortcut::activated, this, &FrmResultdia::openEntry);
    }
    if (desk == PrintDesk::Workbench)
        connect(ui->grid, &QAbstractItemView::doubleClicked, this, &FrmResultdia::openEntry);
    // buildMenus sets m_menu and m_examMenu, which the context-menu lambdas below dereference; on
    // the print screen it still creates m_examMenu, so that pointer is not null there.
    buildMenus();
    // buildChoicePanel adds its group box to ui->corpo beside the list, hidden until showChoice.
    buildChoicePanel();
    connect(ui->grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(ui->grid->viewport()->mapToGlobal(at)); });
    connect(ui->gridExames, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_examMenu->popup(ui->gridExames->viewport()->mapToGlobal(at)); });
    resize(1000, 560);
}

FrmResultdia::~FrmResultdia() = default;

void FrmResultdia::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Today on opening; a day typed afterwards stays when a screen opened from here closes.
    if (!m_shownOnce)
        ui->edData->setDate(QDate::currentDate());
    m_shownOnce = true;
}

bool FrmResultdia::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the list's viewport are handled here; every event still goes on to QDialog's
    // filter.
    if (watched == ui->grid->viewport() && event->type() == QEvent::Resize)
        fitNameColumn();
    return QDialog::eventFilter(watched, event);
}

void FrmResultdia::fitNameColumn()
{
    // Example: with a 900-pixel viewport and the other columns summing to 620, the name gets 280;
    // with the others at 800, the difference of 100 is raised to 200 and the list scrolls
    // sideways.
    constexpr int readableName = 200;
    QHeaderView *header = ui->grid->horizontalHeader();
    // Sizing every column to its contents first measures the other columns afresh after a reload;
    // the name's size is then overwritten.
    header->resizeSections(QHeaderView::ResizeToContents);
    int others = 0;
    for (int column = 0; column < header->count(); ++column)
        if (column != 1)
            others += header->sectionSize(column);
    header->resizeSection(1, std::max(readableName, ui->grid->viewport()->width() - others));
}

void FrmResultdia::buildMenus()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("menuRequisicao"));
    // Each call builds a fresh WorkbenchService on the session; the actions copy this factory, not
    // a service.
    auto service = [this] { return WorkbenchService(m_session); };
    if (m_desk == PrintDesk::PrintScreen) {
        // On the print screen this clears every listed requisition at once without asking, unlike
        // the workbench's version, and it reloads even when the service call fails.
        m_menu->addAction(QStringLiteral("Desmarcar todos impressos"), this, [=, this] {
            common::guarded(m_session.dialogs(), [&] { service().clearPrinted(listedCodes()); });
            load();
        });
        m_menu->addAction(QStringLiteral("Desmarcar Impressão"), this,
                          [=, this] { onSelected([&](const QString &c) { service().clearPrinted({c}); }); });
        m_menu->addAction(QStringLiteral("Liberar Requisição"), this,
                          [=, this] { onSelected([&](const QString &c) { service().releaseForPrint(c); }); });
        m_menu->addAction(QStringLiteral("Bloquear Requisição"), this,
                          [=, this] { onSelected([&](const QString &c) { service().setReleased(c, false); }); });
        // An empty exam menu keeps examMenu() and the exam grid's context-menu lambda working with
        // a non-null menu on the print screen.
        m_examMenu = new QMenu(this);
        return;
    }
    // Each single-requisition action goes through onSelected, so it does nothing without a
    // selection and reloads the day afterwards.
    m_menu->addAction(QStringLiteral("Todos Lançados (Sim/Não)"), this,
                      [=, this] { onSelected([&](const QString &c) { service().toggleLaunched(c); }); });
    m_menu->addAction(QStringLiteral("Visualizar Exames"), this, &FrmResultdia::showExams);
    m_menu->addAction(QStringLiteral("Desmarcar todos impressos"), this, [=, this] {
        onAll(QStringLiteral("Deseja desmarca todos já impressos ?"),
              [&](const QStringList &codes) { service().clearPrinted(codes); });
    });
    m_menu->addAction(QStringLiteral("Desmarcar Impressão"), this,
                      [=, this] { onSelected([&](const QString &c) { service().clearPrinted({c}); }); });
    QMenu *requisicoes = m_menu->addMenu(QStringLiteral("Requisições"));
    requisicoes->addAction(QStringLiteral("Liberar Requisição"), this,
                           [=, this] { onSelected([&](const QString &c) { service().setReleased(c, true); }); });
    requisicoes->addAction(QStringLiteral("Bloquear Requisição"), this,
                           [=, this] { onSelected([&](const QString &c) { service().setReleased(c, false); }); });
    requisicoes->addAction(QStringLiteral("Liberar todas Requisições"), this, [=, this] {
        onAll(QStringLiteral("Deseja liberar todas as requisições para Internet ?"),
              [&](const QStringList &codes) { service().setAllReleased(codes, true); });
    });
    requisicoes->addAction(QStringLiteral("Bloquear todas Requisições"), this, [=, this] {
        onAll(QStringLiteral("Deseja Bloquear todas as requisições para Internet ?"),
              [&](const QStringList &codes) { service().setAllReleased(codes, false); });
    });
    QMenu *interfaces = m_menu->addMenu(QStringLiteral("Interfaceamento"));
    interfaces->addAction(QStringLiteral("Liberar Interface"), this,
                          [=, this] { onSelected([&](const QString &c) { service().setInterface(c, true); }); });
    interfaces->addAction(QStringLiteral("Bloquear Interface"), this,
                          [=, this] { onSelected([&](const QString &c) { service().setInterface(c, false); }); });
    interfaces->addAction(QStringLiteral("Liberar Todas Interface"), this, [=, this] {
        onAll(QStringLiteral("Deseja liberar todas as requisições para Interface ?"),
              [&](const QStringList &codes) { service().setAllInterface(codes, true); });
    });
    interfaces->addAction(QStringLiteral("Bloquear todas Interface"), this, [=, this] {
        onAll(QStringLiteral("Deseja bloquear todas as requisições para Interface ?"),
              [&](const QStringList &codes) { service().setAllInterface(codes, false); });
    });
    // The sending itself is the network's; it is reached by name, as screens are.
    const auto sendReport = [this](const QString &action) {
        // With no selected requisition nothing is sent and no dialog appears.
        const QString code = selectedCode();
        if (!code.isEmpty())
            common::guarded(m_session.dialogs(), [&] { session::runAction(m_session, action, code, this); });
    };
    m_menu->addAction(QStringLiteral("Enviar por E-mail"), this, [sendReport] { sendReport(u"LaudoEnviarEmail"_qs); });
    m_menu->addAction(QStringLiteral("Enviar por WhatsApp"), this, [sendReport] { sendReport(u"LaudoEnviarWhatsApp"_qs); });

    m_examMenu = new QMenu(this);
    m_examMenu->setObjectName(QStringLiteral("menuExame"));
    m_examMenu->addAction(QStringLiteral("Corrigir Laudo"), this, [this] {
        const QString code = selectedCode();
        const QString exam = selectedExam();
        // Nothing happens without a selected exam or when the user declines. Both the question and
        // the confirmation text come from WorkbenchService for that exam.
        if (exam.isEmpty() || !m_session.dialogs().ask(WorkbenchService::correctQuestion(exam)))
            return;
        // The confirmation is shown only when guarded returns true; the exam list is reloaded in
        // both cases.
        if (common::guarded(m_session.dialogs(), [&] { WorkbenchService(m_session).correctReport(code, exam); }))
            m_session.dialogs().inform(WorkbenchService::corrected(exam));
        loadExams();
    });
    m_examMenu->addAction(QStringLiteral("Lançar Resultado"), this, [this] {
        const QString exam = selectedExam();
        if (exam.isEmpty())
            return;
        // The requisition and exam are left on this dialog under kCodeProperty and kExamProperty
        // for the screen opened next.
        setProperty(kCodeProperty, selectedCode());
        setProperty(kExamProperty, exam);
        session::openScreen(m_session, QStringLiteral("FrmResultadoEx2"), this);
        // The exam list is re-read after openScreen returns.
        loadExams();
    });
    m_examMenu->addAction(QStringLiteral("Liberar Resultado"), this, [this] {
        const QString exam = selectedExam();
        if (!exam.isEmpty())
            common::guarded(m_session.dialogs(), [&] { WorkbenchService(m_session).toggleExamRelease(selectedCode(), exam); });
        loadExams();
    });
}

void FrmResultdia::buildChoicePanel()
{
    m_choiceBox = new QGroupBox(QStringLiteral("SELECIONE IMPRESSÃO"), this);
    m_choiceBox->setObjectName(QStringLiteral("boxImpressao"));
    // The width cap keeps most of the row for the list beside the panel.
    m_choiceBox->setMaximumWidth(380);
    auto *layout = new QVBoxLayout(m_choiceBox);
    m_choiceGrid = new QTableView(m_choiceBox);
    m_choiceGrid->setObjectName(QStringLiteral("gridImpressao"));
    m_choiceGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_choiceGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // No editor opens on a cell; the only change made here is the NET check state, which
    // ChoiceModel passes on to toggle.
    m_choiceGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *choice = new ChoiceModel({{u"C_EXAME"_qs, u"CÓD"_qs}, {u"DESCRICAO"_qs, u"DESCRIÇÃO"_qs}, {u"DEP"_qs, u"DEP"_qs},
                                {u"NET"_qs, u"IMPRIMIR"_qs}},
                               this);
    // m_choice holds the same object as a RowsModel; toggle is set through the ChoiceModel pointer
    // below.
    m_choice = choice;
    m_choiceGrid->setModel(m_choice);
    m_choiceGrid->verticalHeader()->hide();
    m_choiceGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_choiceGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(m_choiceGrid);
    layout->addWidget(new QLabel(QStringLiteral("Selecione acima os exames para impressão"), m_choiceBox));
    auto *buttons = new QHBoxLayout;
    auto *printChosen = new QPushButton(QStringLiteral("Imprimir"), m_choiceBox);
    printChosen->setObjectName(QStringLiteral("btnImprimirSelecionados"));
    // setAutoDefault(false) keeps this button from becoming the dialog's default button when it
    // has focus, so Enter elsewhere does not print the choice.
    printChosen->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("Fechar"), m_choiceBox);
    close->setObjectName(QStringLiteral("btnFecharImpressao"));
    // The same for the close button, so Enter does not close the choice.
    close->setAutoDefault(false);
    buttons->addWidget(printChosen);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    ui->corpo->addWidget(m_choiceBox);
    m_choiceBox->hide();

    connect(printChosen, &QPushButton::clicked, this, [this] {
        // Without a requisition the print button does nothing.
        if (m_choiceCode.isEmpty())
            return;
        common::guarded(m_session.dialogs(),
                        [&] { ReportPrinting(m_session, m_desk).printChosen(m_choiceCode); });
        // Both the list and the choice are reloaded, so the printed marks and the NET marks show
        // their new state.
        load();
        loadChoice();
    });
    connect(close, &QPushButton::clicked, this, [this] {
        // The panel hides first, then closeChoice runs for the requisition if there is one, then
        // the list reloads; m_choiceCode keeps its old value.
        m_choiceBox->hide();
        if (!m_choiceCode.isEmpty())
            common::guarded(m_session.dialogs(),
                            [&] { ReportPrinting(m_session, m_desk).closeChoice(m_choiceCode); });
        load();
    });
    // The "IMPRIMIR" box turns an exam's mark over on both desks, so an exam unticked here
    // stays out of the print. On the print screen a double click elsewhere on the row does
    // the same (on the box itself the box's own clicks already did).
    choice->toggle = [this](int row) {
        // The row comes from the view's index, so the exam code is read from that same row of
        // m_choice.
        toggleChoice(m_choice->rows().text(row, u"C_EXAME"_qs));
    };
    if (m_desk == PrintDesk::PrintScreen)
        connect(m_choiceGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
            // Column kMarkColumn is skipped because its box has already toggled through its own
            // clicks. chosenExam reads the current row, which the double click has just made
            // current.
            if (index.column() != kMarkColumn)
                toggleChoice(chosenExam());
        });
}

void FrmResultdia::toggleChoice(const QString &exam)
{
    // Both the exam and the requisition are needed; without either, nothing is stored or reloaded.
    if (exam.isEmpty() || m_choiceCode.isEmpty())
        return;
    // ReportPrinting stores the mark, then loadChoice reads the rows back, so the check box shows
    // the stored state.
    common::guarded(m_session.dialogs(), [&] { ReportPrinting(m_session, m_desk).toggleChosen(m_choiceCode, exam); });
    loadChoice();
}

void FrmResultdia::showChoice(const QString &code)
{
    // The requisition is remembered, so later toggles, printChosen and closeChoice work on it even
    // if the list's selection moves.
    m_choiceCode = code;
    m_choiceBox->show();
    loadChoice();
}

void FrmResultdia::loadChoice()
{
    // The current row is kept across the reload. Example: with row 5 current and 3 rows after the
    // reload, row 2 is selected; with no current row (-1), the first row is.
    const int keep = m_choiceGrid->currentIndex().row();
    common::guarded(m_session.dialogs(),
                    [&] { m_choice->setRows(ReportPrinting(m_session, m_desk).choosableExams(m_choiceCode)); });
    m_choiceBox->setTitle(QStringLiteral("SELECIONE IMPRESSÃO - ") + m_choiceCode);
    // An empty choice selects nothing.
    if (m_choice->rowCount() > 0)
        m_choiceGrid->selectRow(std::clamp(keep, 0, m_choice->rowCount() - 1));
}

QString FrmResultdia::chosenExam() const
{
    const int row = m_choiceGrid->currentIndex().row();
    // A missing or out-of-range current row gives an empty code, which toggleChoice treats as no
    // exam.
    return row < 0 || row >= m_choice->rowCount() ? QString() : m_choice->rows().text(row, u"C_EXAME"_qs);
}

bool FrmResultdia::dateEntered() const
{
    // Both tests are needed: the field can be blank, and a date it holds can still be invalid.
    return !ui->edData->isBlank() && ui->edData->date().isValid();
}

ReportPrinting::ListState FrmResultdia::listState() const
{
    // A snapshot taken before printing. print opens the choice for its code, the requisition
    // selected when printing began, whatever the reload does to the selection.
    ReportPrinting::ListState list;
    list.loaded = m_loaded;
    list.rows = m_model->rowCount();
    list.dateEntered = dateEntered();
    list.code = selectedCode();
    return list;
}

void FrmResultdia::print()
{
    const ReportPrinting::ListState list = listState();
    // Stopped remains the outcome when guarded catches a failure, so the choice panel does not
    // open.
    auto outcome = ReportPrinting::Outcome::Stopped;
    common::guarded(m_session.dialogs(),
                    [&] { outcome = ReportPrinting(m_session, m_desk).printRequisition(list); });
    // The list is re-read only if a day was searched and a date is still typed.
    if (m_loaded && dateEntered())
        load();
    if (outcome == ReportPrinting::Outcome::ChooseExams)
        showChoice(list.code);
}

void FrmResultdia::printAll()
{
    const ReportPrinting::ListState list = listState();
    bool printed = false;
    common::guarded(m_session.dialogs(), [&] {
        // Both the parsed date and the field's text are passed; printed stays false on failure,
        // which skips the reload.
        printed = ReportPrinting(m_session, m_desk).printDay(ui->edData->date(), ui->edData->text(), list);
    });
    if (printed)
        load();
}

void FrmResultdia::search()
{
    if (ui->edData->isBlank() || !ui->edData->date().isValid()) {
        m_session.dialogs().warn(WorkbenchService::noDate());
        return;
    }
    load();
    // The empty-day notice is given only after a load, never when the date is missing.
    if (m_model->rowCount() == 0)
        m_session.dialogs().inform(WorkbenchService::nobodyThatDay());
}

void FrmResultdia::load()
{
    // The date and the selected code are read before the rows change, so the same requisition can
    // be selected again afterwards.
    const QDate day = ui->edData->date();
    const QString current = selectedCode();
    // m_loaded becomes true after the first successful load and never returns to false, because a
    // failed load ORs in its old value.
    m_loaded = common::guarded(m_session.dialogs(), [&] {
        m_model->setRows(WorkbenchService(m_session).day(day, m_orderBy, m_sortState != u"0"));
        fitNameColumn();
    }) || m_loaded;
    const int rows = m_model->rowCount();
    // countText gets the row count and the date as typed; an empty day shows kUnset instead.
    ui->lblContagem->setText(rows > 0 ? WorkbenchService::countText(rows, ui->edData->text()) : kUnset);
    int keep = 0;
    // The last row carrying the old code is kept. If none matches, or nothing was selected, the
    // first row is selected. Example: code "12" found at row 4 selects row 4.
    for (int r = 0; r < rows; ++r)
        if (m_model->rows().text(r, u"CODIGO_INT"_qs) == current)
            keep = r;
    if (rows > 0)
        ui->grid->selectRow(keep);
}

void FrmResultdia::sortBy(int column)
{
    // Without a date the click is ignored and the order stays as it was.
    if (ui->edData->isBlank() || !ui->edData->date().isValid())
        return;
    // The column's field name, not its title, is sent as the ordering.
    m_orderBy = m_model->gridColumns().at(column).name;
    // m_sortState starts empty, so the first click sets "1" just as a click after "0" does; load
    // passes whether it differs from "0".
    m_sortState = m_sortState == u"1" ? u"0"_qs : u"1"_qs;
    load();
}

void FrmResultdia::markLaunched()
{
    if (ui->edData->isBlank() || !ui->edData->date().isValid()) {
        m_session.dialogs().warn(WorkbenchService::noDate());
        return;
    }
    common::guarded(m_session.dialogs(),
                    [&] { WorkbenchService(m_session).markLaunched(ui->edData->date(), listedCodes()); });
    load();
}

void FrmResultdia::openEntry()
{
    const QString code = selectedCode();
    // Enter or a double click without a selection warns instead of opening the screen.
    if (code.isEmpty()) {
        m_session.dialogs().warn(kNoPatient);
        return;
    }
    // The screen opened next finds the requisition under kCodeProperty on this dialog.
    setProperty(kCodeProperty, code);
    session::openScreen(m_session, QStringLiteral("FrmResultado"), this);
    // The day is re-read after openScreen returns.
    load();
}

void FrmResultdia::showExams()
{
    // Without a selected requisition the panel stays as it is.
    if (selectedCode().isEmpty())
        return;
    ui->boxExames->show();
    loadExams();
}

void FrmResultdia::loadExams()
{
    const QString code = selectedCode();
    common::guarded(m_session.dialogs(), [&] { m_exams->setRows(WorkbenchService(m_session).exams(code)); });
    ui->boxExames->setTitle(QStringLiteral("SITUAÇÃO DOS EXAMES - ") + code);
    // The first exam is selected only if none is current, so a reload keeps the user's place in
    // the list.
    if (m_exams->rowCount() > 0 && !ui->gridExames->currentIndex().isValid())
        ui->gridExames->selectRow(0);
}

QString FrmResultdia::selectedCode() const
{
    const int row = ui->grid->currentIndex().row();
    // No current row, or one out of range, gives an empty string; every action treats that as
    // nothing selected.
    return row < 0 || row >= m_model->rowCount() ? QString() : m_model->rows().text(row, u"CODIGO_INT"_qs);
}

QString FrmResultdia::selectedExam() const
{
    const int row = ui->gridExames->currentIndex().row();
    return row < 0 || row >= m_exams->rowCount() ? QString() : m_exams->rows().text(row, u"C_EXAME"_qs);
}

QStringList FrmResultdia::listedCodes() const
{
    QStringList codes;
    // The codes come in the list's displayed order, which is the current sort.
    for (int r = 0; r < m_model->rowCount(); ++r)
        codes << m_model->rows().text(r, u"CODIGO_INT"_qs);
    return codes;
}

void FrmResultdia::onSelected(const std::function<void(const QString &code)> &action)
{
    const QString code = selectedCode();
    if (code.isEmpty())
        return;
    // A failure in the action is reported by guarded, and the reload still happens.
    common::guarded(m_session.dialogs(), [&] { action(code); });
    load();
}

void FrmResultdia::onAll(const QString &question, const std::function<void(const QStringList &codes)> &action)
{
    // A "no" leaves the list untouched, without even a reload.
    if (!m_session.dialogs().ask(question))
        return;
    // The codes are read once the user has answered, from the rows listed at that moment.
    common::guarded(m_session.dialogs(), [&] { action(listedCodes()); });
    load();
}

} // namespace results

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

#include <QFont>
#include <QHeaderView>
#include <QMenu>
#include <QShortcut>

namespace results {

// The day's list: the launched, printed and priority marks in bold red, the interface
// mark in bold green, so what still needs doing stands out.
class WorkbenchModel : public RowsModel
{
public:
    using RowsModel::RowsModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        const QString column = gridColumns().at(index.column()).name;
        const bool alert = column == u"LANCADO" || column == u"IMPRESSO" || column == u"PRIORIDADE";
        const bool interface = column == u"INTERFC";
        if (role == Qt::FontRole && (alert || interface)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role == Qt::ForegroundRole && (alert || interface))
            return alert ? common::style::warning : common::style::positive;
        return RowsModel::data(index, role);
    }
};

namespace {
const QString kNoPatient = QStringLiteral("Nenhum paciente selecionado!");
const QString kUnset = QStringLiteral("xxxxxxxxxx");
} // namespace

FrmResultdia::FrmResultdia(session::Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmResultdia>()), m_session(session)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmResultdia"));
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
    ui->grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->grid->horizontalHeader()->setSectionsClickable(true);
    m_exams = new RowsModel({{u"C_EXAME"_qs, u"CÓD"_qs}, {u"DESCRICAO"_qs, u"DESCRIÇÃO"_qs}, {u"DEP"_qs, u"DEP"_qs}}, this);
    ui->gridExames->setModel(m_exams);
    ui->gridExames->verticalHeader()->hide();
    ui->gridExames->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->gridExames->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    connect(ui->btnBuscar, &QPushButton::clicked, this, &FrmResultdia::search);
    connect(ui->btnLancados, &QPushButton::clicked, this, &FrmResultdia::markLaunched);
    connect(ui->btnImprimir, &QPushButton::clicked, this, &FrmResultdia::notBuiltYet);
    connect(ui->btnImprimirTodos, &QPushButton::clicked, this, &FrmResultdia::notBuiltYet);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnFecharExames, &QPushButton::clicked, ui->boxExames, &QWidget::hide);
    connect(ui->grid, &QAbstractItemView::doubleClicked, this, &FrmResultdia::openEntry);
    connect(ui->grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &FrmResultdia::sortBy);
    // Enter on the list opens the entry, as a double click does.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *enter = new QShortcut(QKeySequence(key), ui->grid, nullptr, nullptr, Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, &FrmResultdia::openEntry);
    }
    buildMenus();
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

void FrmResultdia::buildMenus()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("menuRequisicao"));
    auto service = [this] { return WorkbenchService(m_session); };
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
    m_menu->addAction(QStringLiteral("Enviar por E-mail"), this, &FrmResultdia::notBuiltYet);
    m_menu->addAction(QStringLiteral("Enviar por WhatsApp"), this, &FrmResultdia::notBuiltYet);

    m_examMenu = new QMenu(this);
    m_examMenu->setObjectName(QStringLiteral("menuExame"));
    m_examMenu->addAction(QStringLiteral("Corrigir Laudo"), this, [this] {
        const QString code = selectedCode();
        const QString exam = selectedExam();
        if (exam.isEmpty() || !m_session.dialogs().ask(WorkbenchService::correctQuestion(exam)))
            return;
        if (common::guarded(m_session.dialogs(), [&] { WorkbenchService(m_session).correctReport(code, exam); }))
            m_session.dialogs().inform(WorkbenchService::corrected(exam));
        loadExams();
    });
    m_examMenu->addAction(QStringLiteral("Lançar Resultado"), this, [this] {
        const QString exam = selectedExam();
        if (exam.isEmpty())
            return;
        setProperty(kCodeProperty, selectedCode());
        setProperty(kExamProperty, exam);
        session::openScreen(m_session, QStringLiteral("FrmResultadoEx2"), this);
        loadExams();
    });
    m_examMenu->addAction(QStringLiteral("Liberar Resultado"), this, [this] {
        const QString exam = selectedExam();
        if (!exam.isEmpty())
            common::guarded(m_session.dialogs(), [&] { WorkbenchService(m_session).toggleExamRelease(selectedCode(), exam); });
        loadExams();
    });
}

void FrmResultdia::search()
{
    if (ui->edData->isBlank() || !ui->edData->date().isValid()) {
        m_session.dialogs().warn(WorkbenchService::noDate());
        return;
    }
    load();
    if (m_model->rowCount() == 0)
        m_session.dialogs().inform(WorkbenchService::nobodyThatDay());
}

void FrmResultdia::load()
{
    const QDate day = ui->edData->date();
    const QString current = selectedCode();
    common::guarded(m_session.dialogs(), [&] {
        m_model->setRows(WorkbenchService(m_session).day(day, m_orderBy, m_sortState != u"0"));
    });
    const int rows = m_model->rowCount();
    ui->lblContagem->setText(rows > 0 ? WorkbenchService::countText(rows, ui->edData->text()) : kUnset);
    int keep = 0;
    for (int r = 0; r < rows; ++r)
        if (m_model->rows().text(r, u"CODIGO_INT"_qs) == current)
            keep = r;
    if (rows > 0)
        ui->grid->selectRow(keep);
}

void FrmResultdia::sortBy(int column)
{
    if (ui->edData->isBlank() || !ui->edData->date().isValid())
        return;
    m_orderBy = m_model->gridColumns().at(column).name;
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
    if (code.isEmpty()) {
        m_session.dialogs().warn(kNoPatient);
        return;
    }
    setProperty(kCodeProperty, code);
    session::openScreen(m_session, QStringLiteral("FrmResultado"), this);
    load();
}

void FrmResultdia::showExams()
{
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
    if (m_exams->rowCount() > 0 && !ui->gridExames->currentIndex().isValid())
        ui->gridExames->selectRow(0);
}

QString FrmResultdia::selectedCode() const
{
    const int row = ui->grid->currentIndex().row();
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
    for (int r = 0; r < m_model->rowCount(); ++r)
        codes << m_model->rows().text(r, u"CODIGO_INT"_qs);
    return codes;
}

void FrmResultdia::onSelected(const std::function<void(const QString &code)> &action)
{
    const QString code = selectedCode();
    if (code.isEmpty())
        return;
    common::guarded(m_session.dialogs(), [&] { action(code); });
    load();
}

void FrmResultdia::onAll(const QString &question, const std::function<void(const QStringList &codes)> &action)
{
    if (!m_session.dialogs().ask(question))
        return;
    common::guarded(m_session.dialogs(), [&] { action(listedCodes()); });
    load();
}

void FrmResultdia::notBuiltYet()
{
    m_session.dialogs().inform(QStringLiteral("Em construção"));
}

} // namespace results

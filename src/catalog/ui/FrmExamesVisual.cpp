/*
 * Shows the exam list through a common::ListScreen wired to this dialog's grid, search box and
 * buttons. Rows are read from ExamStore, and an exam is removed through ExamService together with
 * its lines. A context menu over a selected row toggles the exam's active flag or opens the report
 * layout dialog, while other buttons open screens by name through the session's screen registry.
 * The print panel is filled with the plans ExamService returns, and printing previews the price
 * list of the plan chosen there.
 */
#include "catalog/ui/FrmExamesVisual.h"

#include "ui_FrmExamesVisual.h"

#include "catalog/ExamStore.h"
#include "catalog/ui/ColouredColumns.h"
#include "catalog/ui/FrmExames.h"
#include "catalog/ui/Frmlaudos.h"
#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/ListScreen.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QHeaderView>
#include <QMenu>

namespace catalog {

// ExamService is built once per dialog from the session's database, the lab's "CODNET" value and
// the current user.
FrmExamesVisual::FrmExamesVisual(session::Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmExamesVisual>()), m_session(session),
      m_service(session.db(), session.lab(QStringLiteral("CODNET")), session.usuario())
{
    ui->setupUi(this);
    common::ListScreen::Config config;
    config.columns = {{QStringLiteral("C_EXAME"), QStringLiteral("CÓD. EXAME")},
                      {QStringLiteral("NOME"), QStringLiteral("NOME")},
                      {QStringLiteral("ATIVO"), QStringLiteral("ATIVO")},
                      {QStringLiteral("INTERFC"), QStringLiteral("INTERFC")},
                      {QStringLiteral("PRAZO"), QStringLiteral("PRAZO"), RowsModel::Column::Integer},
                      {QStringLiteral("SEXO"), QStringLiteral("SEXO")},
                      {QStringLiteral("C_SECAO"), QStringLiteral("SEÇÃO")},
                      {QStringLiteral("COD"), QStringLiteral("CÓDIGO")},
                      {QStringLiteral("CH1"), QStringLiteral("Valor US1"), RowsModel::Column::Money},
                      {QStringLiteral("CH2"), QStringLiteral("Valor US2"), RowsModel::Column::Money},
                      {QStringLiteral("CH3"), QStringLiteral("Valor US3"), RowsModel::Column::Money}};
    config.nameColumn = QStringLiteral("NOME");
    config.codeColumn = QStringLiteral("C_EXAME");
    // For example, with cbCodigo checked and no title clicked, column is empty and rows come
    // ordered by C_EXAME; after a click on PRAZO they come ordered by PRAZO in the direction
    // ListScreen asks.
    config.readAll = [this](const QString &column, bool descending) {
        // Before any title click the list follows the search box's choice.
        const QString order = !column.isEmpty() ? column
                              : ui->cbCodigo->isChecked() ? QStringLiteral("C_EXAME")
                                                          : QStringLiteral("NOME");
        return ExamStore(m_session.db()).list(order, descending);
    };
    // novo passes an empty code to openForm, while editar passes the row's C_EXAME.
    config.novo = [this] { openForm({}); };
    config.editar = [this](int row) { openForm(m_list->rows().text(row, QStringLiteral("C_EXAME"))); };
    // Both the code and the name of the row go to removeWithLines.
    config.excluir = [this](int row) {
        m_service.removeWithLines(m_list->rows().text(row, QStringLiteral("C_EXAME")),
                                  m_list->rows().text(row, QStringLiteral("NOME")));
    };
    config.deleteQuestion = [](const data::Rows &rows, int row) {
        return QStringLiteral("Deseja excluir o exame ") + rows.text(row, QStringLiteral("NOME")) + QStringLiteral(" ?");
    };
    config.clearSearchOnActivate = true;
    m_list = new common::ListScreen(session.dialogs(), std::move(config),
                                    {.grid = ui->gridExames,
                                     .search = ui->edPesquisa,
                                     .byCode = ui->cbCodigo,
                                     .novo = ui->btnNovo,
                                     .editar = ui->btnEditar,
                                     .excluir = ui->btnExcluir},
                                    this);
    // Index 2 is ATIVO's position in config.columns, so reordering those columns would move this
    // red delegate onto another column.
    ui->gridExames->setItemDelegateForColumn(2, new ColouredColumns({{2, {QColor(Qt::red)}}}, this));
    QHeaderView *header = ui->gridExames->horizontalHeader();
    // Every column fits its contents except column 1, NOME, which takes whatever width is left.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);

    for (QAbstractButton *choice : {static_cast<QAbstractButton *>(ui->cbCodigo), static_cast<QAbstractButton *>(ui->cbNome)})
        connect(choice, &QAbstractButton::toggled, this, [this](bool on) {
            // A toggle to off is ignored. The button switched on empties the search box and resets
            // the list's order, so readAll falls back to that button's order.
            if (!on)
                return;
            ui->edPesquisa->clear();
            m_list->resetOrder();
        });
    connect(ui->gridExames, &QWidget::customContextMenuRequested, this, &FrmExamesVisual::showMenu);
    connect(ui->btnApoio, &QPushButton::clicked, this, [this] { openByName(QStringLiteral("FrmExamesApoio")); });
    connect(ui->btnPreco, &QPushButton::clicked, this, [this] { openByName(QStringLiteral("FrmExamesPrecos")); });
    connect(ui->btnInterface, &QPushButton::clicked, this, [this] { openByName(QStringLiteral("FrmExamesInterfc")); });
    // The cloud exchange belongs to the network subsystem, opened by name; the list is
    // read again afterwards, as a post's catalog may have been replaced.
    for (const auto &[cloud, action] : {std::pair{ui->btnParaNuvem, "NuvemExamesEnviar"}, std::pair{ui->btnDaNuvem, "NuvemExamesReceber"}})
        connect(cloud, &QPushButton::clicked, this, [this, name = QString::fromLatin1(action)] {
            session::openScreen(m_session, name, this);
            m_list->reload();
        });
    connect(ui->btnImprimir, &QPushButton::clicked, this, &FrmExamesVisual::showPrintPanel);
    connect(ui->btnImprimirLista, &QPushButton::clicked, this, &FrmExamesVisual::printPriceList);
    // Closing the panel only hides it; cbConvenio keeps its items until showPrintPanel refills
    // them.
    connect(ui->btnSairImprimir, &QPushButton::clicked, ui->pnlImprimir, &QWidget::hide);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

FrmExamesVisual::~FrmExamesVisual() = default;

// An empty string means ListScreen has no current row, which showMenu uses to skip the menu.
QString FrmExamesVisual::selectedCode() const
{
    const int row = m_list->currentRow();
    return row < 0 ? QString() : m_list->rows().text(row, QStringLiteral("C_EXAME"));
}

// Runs FrmExames modally and returns only after it closes.
void FrmExamesVisual::openForm(const QString &code)
{
    FrmExames form(m_session, code, this);
    form.exec();
}

// The per-exam code and price screens belong to the plans' side of the catalog.
void FrmExamesVisual::openByName(const QString &name)
{
    session::openScreen(m_session, name, this);
}

// The menu appears only over a selected exam. Its actions read selectedCode again when triggered,
// rather than reusing the code checked here.
void FrmExamesVisual::showMenu(const QPoint &at)
{
    if (selectedCode().isEmpty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menuExames"));
    connect(menu.addAction(QStringLiteral("Ativar/Desativar")), &QAction::triggered, this, &FrmExamesVisual::switchActive);
    connect(menu.addAction(QStringLiteral("Configurar Laudo")), &QAction::triggered, this, &FrmExamesVisual::configureReport);
    // The request gives a point in viewport coordinates, so it is mapped to the screen through the
    // viewport, not the grid.
    menu.exec(ui->gridExames->viewport()->mapToGlobal(at));
}

void FrmExamesVisual::switchActive()
{
    const QString code = selectedCode();
    // The list is reloaded whether or not the switch succeeded inside guarded.
    common::guarded(m_session.dialogs(), [&] { ExamStore(m_session.db()).switchActive(code); });
    m_list->reload();
}

void FrmExamesVisual::configureReport()
{
    const QString code = selectedCode();
    if (code.isEmpty())
        return;
    Frmlaudos laudos(m_session, QStringLiteral("Frmlaudos2"), code, this);
    laudos.exec();
}

void FrmExamesVisual::showPrintPanel()
{
    common::guarded(m_session.dialogs(), [&] {
        // Each item shows the plan's NOME and carries its C_CONV as item data; printPriceList
        // reads that data, not m_plans.
        m_plans = m_service.plans();
        ui->cbConvenio->clear();
        for (int i = 0; i < m_plans.size(); ++i)
            ui->cbConvenio->addItem(m_plans.text(i, QStringLiteral("NOME")), m_plans.text(i, QStringLiteral("C_CONV")));
        // Index -1 leaves no plan chosen, so printing warns until the user picks one.
        ui->cbConvenio->setCurrentIndex(-1);
        ui->pnlImprimir->show();
        ui->cbConvenio->setFocus();
    });
}

void FrmExamesVisual::printPriceList()
{
    // With nothing chosen, nothing is read or previewed.
    if (ui->cbConvenio->currentIndex() < 0) {
        m_session.dialogs().warn(QStringLiteral("Selecione o convênio para impressão!"));
        return;
    }
    const QString plan = ui->cbConvenio->currentData().toString();
    common::guarded(m_session.dialogs(), [&] {
        // The report template path comes from the session; errors from building or previewing the
        // list go through guarded.
        m_session.dialogs().preview(
            m_service.priceList(plan, m_session.templatePath(QStringLiteral("frListaExames.fr3"))));
    });
}

} // namespace catalog

/*
 * Builds the stock-control dialog: a product list run by common::ListScreen on the left and, to
 * its right, a QStackedWidget holding five panels (receipt, withdrawal, supplier list, supplier
 * form, categories), of which showPanel shows one and hidePanel hides the whole stack. Every panel
 * is built once in the constructor; the start methods refill a panel's combo boxes from
 * ProductStore and SupplierStore and clear its fields before showing it. The save methods gather
 * widget values into a Receipt, a Withdrawal or a QVariantMap and hand them to StockMovements,
 * WithdrawalEntry or SupplierStore inside common::guarded, reloading the affected list once
 * guarded reports success. The receipt and withdrawal "Novo" buttons stay disabled while an entry
 * is open, until a save succeeds or hidePanel runs.
 */
#include "office/ui/FrmEstoqueVisual.h"

#include "office/StockNumbers.h"
#include "office/ui/FrmCadEstoque.h"

#include "common/Dialogs.h"
#include "common/Formats.h"
#include "common/ui/DateField.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/FormFit.h"
#include "common/ui/ListScreen.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace office {
namespace {

// Creates a push button with an object name, so code and style rules can find it by name.
QPushButton *button(QWidget *parent, const QString &text, const QString &name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// A grid where a click selects one whole row at a time, with the row-number header hidden.
QTableView *grid(QWidget *parent, const QString &name)
{
    auto *g = new QTableView(parent);
    g->setObjectName(name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

// A right-aligned box, capped at 140 pixels wide, for the quantity and price fields; the value is
// read back as plain text.
QLineEdit *numberBox(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(140);
    return e;
}

// A combo box of rows: each item shows textColumn and keeps the row's codeColumn.
void fill(QComboBox *box, const data::Rows &rows, const QString &textColumn, const QString &codeColumn)
{
    // Item 0 is always a blank entry whose data is 0, so currentData().toInt() yields 0 when
    // nothing is chosen, and row r of rows sits at item r + 1. For example, two suppliers A and B
    // give the items "", A, B; choosing B gives index 2 and row 1.
    box->clear();
    box->addItem(QString(), 0);
    for (int r = 0; r < rows.size(); ++r)
        box->addItem(rows.text(r, textColumn), rows.value(r, codeColumn).toInt());
}

} // namespace

// m_withdrawal is built from m_movements, which works only because m_movements is declared before
// m_withdrawal in the class.
FrmEstoqueVisual::FrmEstoqueVisual(session::Session &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_products(session), m_movements(session), m_suppliers(session),
      m_withdrawal(m_movements)
{
    setWindowTitle(QStringLiteral("CONTROLE DE ESTOQUE"));
    auto *outer = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("CONTROLE DE ESTOQUE"), this);
    header->setAlignment(Qt::AlignCenter);
    header->setProperty("papel", QStringLiteral("cabecalho"));
    outer->addWidget(header);

    auto *tools = new QHBoxLayout;
    auto *novo = button(this, QStringLiteral("Novo Item"), QStringLiteral("btnNovoItem"));
    auto *editar = button(this, QStringLiteral("Editar"), QStringLiteral("btnEditar"));
    auto *excluir = button(this, QStringLiteral("Excluir"), QStringLiteral("btnExcluir"));
    auto *entrada = button(this, QStringLiteral("Entrada"), QStringLiteral("btnEntrada"));
    auto *saida = button(this, QStringLiteral("Saída"), QStringLiteral("btnSaida"));
    auto *fornecedores = button(this, QStringLiteral("Fornecedores"), QStringLiteral("btnFornecedores"));
    auto *categoria = button(this, QStringLiteral("Categoria"), QStringLiteral("btnCategoria"));
    auto *sair = button(this, QStringLiteral("Sair"), QStringLiteral("btnSair"));
    // "Sair" is kept out of this loop so that the stretch added below pushes it to the right end
    // of the toolbar.
    for (QPushButton *b : {novo, editar, excluir, entrada, saida, fornecedores, categoria})
        tools->addWidget(b);
    tools->addStretch();
    tools->addWidget(sair);
    outer->addLayout(tools);

    auto *search = new QHBoxLayout;
    auto *descricao = new QLineEdit(this);
    descricao->setObjectName(QStringLiteral("edDescricao"));
    search->addWidget(new QLabel(QStringLiteral("Descrição"), this));
    search->addWidget(descricao, 1);
    outer->addLayout(search);

    auto *body = new QHBoxLayout;
    QTableView *products = grid(this, QStringLiteral("gridEstoque"));
    body->addWidget(products, 3);
    // The panels are built here, before any ListScreen exists for the products, because
    // buildSupplierList and buildCategories set m_supplierGrid and m_categoryGrid. The
    // Fornecedores and Categoria buttons wired below reload those grids.
    m_panels = new QStackedWidget(this);
    m_receiptPanel = buildReceiptPanel();
    m_withdrawalPanel = buildWithdrawalPanel();
    m_supplierList = buildSupplierList();
    m_supplierForm = buildSupplierForm();
    m_categories = buildCategories();
    for (QWidget *panel : {m_receiptPanel, m_withdrawalPanel, m_supplierList, m_supplierForm, m_categories})
        m_panels->addWidget(panel);
    // The stack starts hidden, so the product grid takes the whole width until one panel is asked
    // for.
    m_panels->hide();
    body->addWidget(m_panels, 2);
    outer->addLayout(body, 1);

    // The product list's columns and actions. readAll receives the sort column and direction
    // chosen on the grid and asks ProductStore for the rows in that order.
    common::ListScreen::Config config;
    config.columns = {{QStringLiteral("COD_PRODUTO"), QStringLiteral("COD PRODUTO"), RowsModel::Column::Integer},
                      {QStringLiteral("PRODUTO"), QStringLiteral("PRODUTO")},
                      {QStringLiteral("CATEGORIA"), QStringLiteral("CATEGORIA")},
                      {QStringLiteral("ESTOQUE"), QStringLiteral("ESTOQUE")},
                      {QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE")}};
    config.nameColumn = QStringLiteral("PRODUTO");
    config.readAll = [this](const QString &column, bool descending) { return m_products.list(column, descending); };
    // A new product opens the form with id 0 and the next free product code. Editing passes the
    // row's ID with code 0, so openProduct's two arguments are never both set.
    config.novo = [this] { openProduct(0, m_products.nextCode()); };
    config.editar = [this](int row) { openProduct(m_list->rows().value(row, QStringLiteral("ID")).toInt(), 0); };
    config.deleteQuestion = [](const data::Rows &rows, int row) {
        return ProductStore::deleteQuestion(rows.text(row, QStringLiteral("PRODUTO")));
    };
    // The list is reloaded even when the removal fails, so the grid shows what the store holds
    // either way.
    config.excluir = [this](int row) {
        common::guarded(m_session.dialogs(),
                        [&] { m_products.remove(m_list->rows().value(row, QStringLiteral("ID")).toInt()); });
        m_list->reload();
    };
    // m_list is only assigned here, so the lambdas above that read m_list must not run before
    // construction ends; they run only on button clicks.
    m_list = new common::ListScreen(m_session.dialogs(), std::move(config),
                                    {.grid = products, .search = descricao, .novo = novo, .editar = editar,
                                     .excluir = excluir},
                                    this);
    // Section 1 is the PRODUTO column, the second of the columns configured above, so the product
    // name takes up the spare width.
    products->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    connect(entrada, &QPushButton::clicked, this, &FrmEstoqueVisual::startReceipt);
    connect(saida, &QPushButton::clicked, this, &FrmEstoqueVisual::startWithdrawal);
    // Each panel that shows a stored list reloads it when opened, so changes made elsewhere
    // appear.
    connect(fornecedores, &QPushButton::clicked, this, [this] {
        m_supplierGrid->reload();
        showPanel(m_supplierList);
    });
    connect(categoria, &QPushButton::clicked, this, [this] {
        m_categoryGrid->reload();
        showPanel(m_categories);
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    resize(1000, 560);
    common::growToScreen(this);
}

FrmEstoqueVisual::~FrmEstoqueVisual() = default;

// The receipt panel. Its fields are cleared and its combos refilled by startReceipt, both from the
// toolbar's Entrada button and from the panel's own Novo.
QWidget *FrmEstoqueVisual::buildReceiptPanel()
{
    auto *box = new QGroupBox(QStringLiteral("ENTRADA NO ESTOQUE"), this);
    box->setObjectName(QStringLiteral("pnlEntrada"));
    auto *form = new QFormLayout(box);
    m_inData = new DateField(box);
    m_inData->setObjectName(QStringLiteral("edEntradaData"));
    m_inFornecedor = new QComboBox(box);
    m_inFornecedor->setObjectName(QStringLiteral("cbEntradaFornecedor"));
    m_inProduto = new QComboBox(box);
    m_inProduto->setObjectName(QStringLiteral("cbEntradaProduto"));
    m_inLote = new QLineEdit(box);
    m_inLote->setObjectName(QStringLiteral("edEntradaLote"));
    // Lots are limited to 10 characters and typed in upper case.
    m_inLote->setMaxLength(10);
    forceUpperCase(m_inLote);
    m_inValidade = new DateField(box);
    m_inQuant = numberBox(box, QStringLiteral("edEntradaQuant"));
    m_inPreco = numberBox(box, QStringLiteral("edEntradaPreco"));
    form->addRow(QStringLiteral("Data"), m_inData);
    form->addRow(QStringLiteral("Fornecedor"), m_inFornecedor);
    form->addRow(QStringLiteral("Produto"), m_inProduto);
    form->addRow(QStringLiteral("Lote"), m_inLote);
    form->addRow(QStringLiteral("Validade"), m_inValidade);
    form->addRow(QStringLiteral("Quantidade"), m_inQuant);
    form->addRow(QStringLiteral("Preço Unitário"), m_inPreco);
    auto *buttons = new QHBoxLayout;
    m_inNovo = button(box, QStringLiteral("Novo"), QStringLiteral("btnEntradaNovo"));
    auto *gravar = button(box, QStringLiteral("Gravar"), QStringLiteral("btnEntradaGravar"));
    auto *cancelar = button(box, QStringLiteral("Cancelar"), QStringLiteral("btnEntradaCancelar"));
    buttons->addWidget(m_inNovo);
    buttons->addWidget(gravar);
    buttons->addWidget(cancelar);
    form->addRow(buttons);
    connect(m_inNovo, &QPushButton::clicked, this, &FrmEstoqueVisual::startReceipt);
    connect(gravar, &QPushButton::clicked, this, &FrmEstoqueVisual::saveReceipt);
    connect(cancelar, &QPushButton::clicked, this, &FrmEstoqueVisual::hidePanel);
    return box;
}

// The withdrawal panel. Its lot combo follows the chosen product, and the validity field follows
// the chosen lot.
QWidget *FrmEstoqueVisual::buildWithdrawalPanel()
{
    auto *box = new QGroupBox(QStringLiteral("SAÍDA DO ESTOQUE"), this);
    box->setObjectName(QStringLiteral("pnlSaida"));
    auto *form = new QFormLayout(box);
    m_outData = new DateField(box);
    m_outData->setObjectName(QStringLiteral("edSaidaData"));
    m_outProduto = new QComboBox(box);
    m_outProduto->setObjectName(QStringLiteral("cbSaidaProduto"));
    m_outLote = new QComboBox(box);
    m_outLote->setObjectName(QStringLiteral("cbSaidaLote"));
    m_outValidade = new DateField(box);
    m_outValidade->setObjectName(QStringLiteral("edSaidaValidade"));
    m_outQuant = numberBox(box, QStringLiteral("edSaidaQuant"));
    m_outDestino = new QLineEdit(box);
    m_outDestino->setMaxLength(100);
    forceUpperCase(m_outDestino);
    form->addRow(QStringLiteral("Data"), m_outData);
    form->addRow(QStringLiteral("Produto"), m_outProduto);
    form->addRow(QStringLiteral("Lote"), m_outLote);
    form->addRow(QStringLiteral("Validade"), m_outValidade);
    form->addRow(QStringLiteral("Quantidade"), m_outQuant);
    form->addRow(QStringLiteral("Destino"), m_outDestino);
    auto *buttons = new QHBoxLayout;
    m_outNovo = button(box, QStringLiteral("Novo"), QStringLiteral("btnSaidaNovo"));
    auto *gravar = button(box, QStringLiteral("Gravar"), QStringLiteral("btnSaidaGravar"));
    auto *cancelar = button(box, QStringLiteral("Cancelar"), QStringLiteral("btnSaidaCancelar"));
    buttons->addWidget(m_outNovo);
    buttons->addWidget(gravar);
    buttons->addWidget(cancelar);
    form->addRow(buttons);
    // Each change of product reloads m_lots and the lot combo through fillLots.
    connect(m_outProduto, &QComboBox::currentIndexChanged, this, &FrmEstoqueVisual::fillLots);
    connect(m_outLote, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The lot's own validity comes with it.
        const int row = index - 1;
        // The index is shifted by one for the blank first item. When the blank item is chosen
        // (index 0, row -1), or when clearing the combo reports index -1 (row -2), the date is set
        // to an empty QDate.
        m_outValidade->setDate(row >= 0 && row < m_lots.size() ? m_lots.value(row, QStringLiteral("VALIDADE")).toDate()
                                                               : QDate());
    });
    connect(m_outNovo, &QPushButton::clicked, this, &FrmEstoqueVisual::startWithdrawal);
    connect(gravar, &QPushButton::clicked, this, &FrmEstoqueVisual::saveWithdrawal);
    connect(cancelar, &QPushButton::clicked, this, &FrmEstoqueVisual::hidePanel);
    return box;
}

// The supplier list panel. Its Novo and Editar open the supplier form panel through editSupplier,
// and its Sair hides the whole stack.
QWidget *FrmEstoqueVisual::buildSupplierList()
{
    auto *box = new QGroupBox(QStringLiteral("FORNEDORES"), this);
    box->setObjectName(QStringLiteral("pnlFornecedores"));
    auto *layout = new QVBoxLayout(box);
    QTableView *g = grid(box, QStringLiteral("gridFornecedores"));
    layout->addWidget(g, 1);
    auto *buttons = new QHBoxLayout;
    auto *novo = button(box, QStringLiteral("Novo"), QStringLiteral("btnFornecedorNovo"));
    auto *editar = button(box, QStringLiteral("Editar"), QStringLiteral("btnFornecedorEditar"));
    auto *excluir = button(box, QStringLiteral("Excluir"), QStringLiteral("btnFornecedorExcluir"));
    auto *sair = button(box, QStringLiteral("Sair"), QStringLiteral("btnFornecedorSair"));
    for (QPushButton *b : {novo, editar, excluir, sair})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    common::ListScreen::Config config;
    config.columns = {{QStringLiteral("NOME"), QStringLiteral("NOME")},
                      {QStringLiteral("CIDADE"), QStringLiteral("CIDADE")},
                      {QStringLiteral("UF"), QStringLiteral("UF")},
                      {QStringLiteral("CONTATO"), QStringLiteral("CONTATO")},
                      {QStringLiteral("TEL"), QStringLiteral("TEL")}};
    config.nameColumn = QStringLiteral("NOME");
    // The readAll lambda here and startReceipt's supplier combo both read from the same
    // SupplierStore::list.
    config.readAll = [this](const QString &column, bool descending) { return m_suppliers.list(column, descending); };
    config.novo = [this] { editSupplier(0); };
    config.editar = [this](int row) { editSupplier(m_supplierGrid->rows().value(row, QStringLiteral("ID")).toInt()); };
    config.deleteQuestion = [](const data::Rows &rows, int row) {
        return SupplierStore::deleteQuestion(rows.text(row, QStringLiteral("NOME")));
    };
    config.excluir = [this](int row) {
        common::guarded(m_session.dialogs(),
                        [&] { m_suppliers.remove(m_supplierGrid->rows().value(row, QStringLiteral("ID")).toInt()); });
        m_supplierGrid->reload();
    };
    m_supplierGrid = new common::ListScreen(m_session.dialogs(), std::move(config),
                                            {.grid = g, .novo = novo, .editar = editar, .excluir = excluir}, this);
    // Section 0 is NOME, so the supplier's name takes up the spare width.
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(sair, &QPushButton::clicked, this, &FrmEstoqueVisual::hidePanel);
    return box;
}

QWidget *FrmEstoqueVisual::buildSupplierForm()
{
    auto *box = new QGroupBox(QStringLiteral("FORNECEDOR"), this);
    box->setObjectName(QStringLiteral("pnlFornecedor"));
    auto *form = new QFormLayout(box);
    // captions and lengths are matched to SupplierStore::formColumns() by index, so that list must
    // keep the same order and have no more than these ten entries. Otherwise at() goes past the
    // end.
    const QStringList captions{QStringLiteral("Nome"),   QStringLiteral("Endereço"), QStringLiteral("Bairro"),
                               QStringLiteral("Cidade"), QStringLiteral("UF"),       QStringLiteral("CEP"),
                               QStringLiteral("contato"), QStringLiteral("E-mail"),  QStringLiteral("Telefones"),
                               QStringLiteral("Home Page")};
    const QList<int> lengths{200, 200, 100, 100, 2, 20, 100, 150, 20, 200};
    const QStringList &columns = SupplierStore::formColumns();
    for (int i = 0; i < columns.size(); ++i) {
        auto *edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("ed") + columns.at(i));
        edit->setMaxLength(lengths.at(i));
        // E-mail and home page are kept in lower case; every other field is kept in upper case.
        if (columns.at(i) == u"EMAIL" || columns.at(i) == u"HOME")
            forceLowerCase(edit);
        else
            forceUpperCase(edit);
        form->addRow(captions.at(i), edit);
        // m_supplierEdits keeps the order of formColumns(); editSupplier and saveSupplier both
        // rely on this to pair each edit with its column by index.
        m_supplierEdits << edit;
    }
    auto *buttons = new QHBoxLayout;
    auto *gravar = button(box, QStringLiteral("Gravar"), QStringLiteral("btnFornecedorGravar"));
    auto *cancelar = button(box, QStringLiteral("Cancelar"), QStringLiteral("btnFornecedorCancelar"));
    buttons->addWidget(gravar);
    buttons->addWidget(cancelar);
    form->addRow(buttons);
    connect(gravar, &QPushButton::clicked, this, &FrmEstoqueVisual::saveSupplier);
    // Cancel goes back to the supplier list instead of hiding the stack, and nothing is saved.
    connect(cancelar, &QPushButton::clicked, this, [this] { showPanel(m_supplierList); });
    return box;
}

// The category panel. Descriptions are edited in place in the grid, a new one is typed into the
// box below it, and rows are removed with Excluir.
QWidget *FrmEstoqueVisual::buildCategories()
{
    auto *box = new QGroupBox(QStringLiteral("CATEGORIA"), this);
    box->setObjectName(QStringLiteral("pnlCategoria"));
    auto *layout = new QVBoxLayout(box);
    QTableView *g = grid(box, QStringLiteral("gridCategorias"));
    layout->addWidget(g, 1);
    auto *add = new QHBoxLayout;
    m_newCategory = new QLineEdit(box);
    m_newCategory->setObjectName(QStringLiteral("edNovaCategoria"));
    m_newCategory->setMaxLength(50);
    m_newCategory->setPlaceholderText(QStringLiteral("Nova categoria"));
    forceUpperCase(m_newCategory);
    auto *incluir = button(box, QStringLiteral("Incluir"), QStringLiteral("btnCategoriaIncluir"));
    add->addWidget(m_newCategory, 1);
    add->addWidget(incluir);
    layout->addLayout(add);
    auto *buttons = new QHBoxLayout;
    auto *excluir = button(box, QStringLiteral("Excluir"), QStringLiteral("btnCategoriaExcluir"));
    auto *sair = button(box, QStringLiteral("Sair"), QStringLiteral("btnCategoriaSair"));
    buttons->addWidget(excluir);
    buttons->addStretch();
    buttons->addWidget(sair);
    layout->addLayout(buttons);

    common::ListScreen::Config config;
    config.columns = {{QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}};
    config.nameColumn = QStringLiteral("DESCRICAO");
    config.readAll = [this](const QString &column, bool descending) {
        return m_suppliers.categories(column, descending);
    };
    // Only DESCRICAO can be edited. saveRow stores an edited row under its existing ID through
    // saveCategory.
    config.editableColumns = {QStringLiteral("DESCRICAO")};
    config.saveRow = [this](const data::Rows &rows, int row, const QStringList &) {
        m_suppliers.saveCategory(rows.value(row, QStringLiteral("ID")).toInt(), rows.text(row, QStringLiteral("DESCRICAO")));
    };
    config.deleteQuestion = [](const data::Rows &rows, int row) {
        return ProductStore::deleteQuestion(rows.text(row, QStringLiteral("DESCRICAO")));
    };
    config.excluir = [this](int row) {
        common::guarded(m_session.dialogs(), [&] {
            m_suppliers.removeCategory(m_categoryGrid->rows().value(row, QStringLiteral("ID")).toInt());
        });
        m_categoryGrid->reload();
    };
    m_categoryGrid =
        new common::ListScreen(m_session.dialogs(), std::move(config), {.grid = g, .excluir = excluir}, this);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(incluir, &QPushButton::clicked, this, &FrmEstoqueVisual::addCategory);
    // commitEdits runs before the stack is hidden, so a description still being typed into the
    // grid is handed to saveRow rather than lost.
    connect(sair, &QPushButton::clicked, this, [this] {
        m_categoryGrid->commitEdits();
        hidePanel();
    });
    return box;
}

// The product form is modal; exec blocks until it closes. The list is then reloaded whatever the
// outcome, so any saved change shows.
void FrmEstoqueVisual::openProduct(int id, int codProduto)
{
    FrmCadEstoque form(m_session, id, codProduto, this);
    form.exec();
    m_list->reload();
}

// Only one panel is visible at a time; showing a panel also reveals the stack if it was hidden.
void FrmEstoqueVisual::showPanel(QWidget *panel)
{
    m_panels->setCurrentWidget(panel);
    m_panels->show();
}

// Hiding the stack ends any open entry, so both Novo buttons are enabled again.
void FrmEstoqueVisual::hidePanel()
{
    m_panels->hide();
    m_inNovo->setEnabled(true);
    m_outNovo->setEnabled(true);
}

// Suppliers come from list() and products from byQuantity(). The panel opens even when guarded
// reports a failed read, and the combos then hold only what fill reached.
void FrmEstoqueVisual::startReceipt()
{
    common::guarded(m_session.dialogs(), [&] {
        fill(m_inFornecedor, m_suppliers.list(), QStringLiteral("NOME"), QStringLiteral("COD_FORNECEDOR"));
        fill(m_inProduto, m_products.byQuantity(), QStringLiteral("PRODUTO"), QStringLiteral("COD_PRODUTO"));
    });
    m_inData->setDate(QDate::currentDate());
    m_inLote->clear();
    m_inValidade->clear();
    m_inQuant->clear();
    m_inPreco->clear();
    // Novo stays disabled while this entry is open. saveReceipt or hidePanel enables it again.
    m_inNovo->setEnabled(false);
    showPanel(m_receiptPanel);
    m_inData->setFocus();
}

// Quantity and price are passed on exactly as typed, with no parsing in this method. An unchosen
// supplier or product arrives as code 0 with empty text, taken from the blank combo item.
void FrmEstoqueVisual::saveReceipt()
{
    Receipt r;
    r.data = m_inData->date();
    r.codFornecedor = m_inFornecedor->currentData().toInt();
    r.fornecedor = m_inFornecedor->currentText();
    r.codProduto = m_inProduto->currentData().toInt();
    r.produto = m_inProduto->currentText();
    r.lote = m_inLote->text();
    r.validade = m_inValidade->date();
    r.quant = m_inQuant->text();
    r.precoUnit = m_inPreco->text();
    // When guarded returns false the method stops here, so the typed values stay in place to be
    // corrected.
    if (!common::guarded(m_session.dialogs(), [&] { m_movements.receive(r); }))
        return;
    m_list->reload();
    m_session.dialogs().inform(StockMovements::receiptSaved());
    // After a save the panel stays open with its values; Novo is enabled so the next entry can be
    // started from a cleared form.
    m_inNovo->setEnabled(true);
}

void FrmEstoqueVisual::startWithdrawal()
{
    common::guarded(m_session.dialogs(), [&] {
        fill(m_outProduto, m_products.list(), QStringLiteral("PRODUTO"), QStringLiteral("COD_PRODUTO"));
    });
    // m_withdrawal.start() runs before the fields are reset.
    m_withdrawal.start();
    m_outData->setDate(QDate::currentDate());
    m_outValidade->clear();
    m_outQuant->clear();
    m_outDestino->clear();
    // Called directly so that m_lots and the lot combo match the product now shown, which is the
    // blank item after a refill.
    fillLots();
    m_outNovo->setEnabled(false);
    showPanel(m_withdrawalPanel);
    m_outData->setFocus();
}

void FrmEstoqueVisual::fillLots()
{
    m_outLote->clear();
    // m_lots is emptied first, so when no product is chosen (code 0) or the read fails, no lots
    // from the previous product remain.
    m_lots = {};
    const int product = m_outProduto->currentData().toInt();
    if (product > 0)
        common::guarded(m_session.dialogs(), [&] { m_lots = m_products.lotsOf(product); });
    // The blank item with data 0 keeps lot row r at combo index r + 1, the mapping that the
    // validity lambda and saveWithdrawal depend on.
    m_outLote->addItem(QString(), 0);
    for (int r = 0; r < m_lots.size(); ++r)
        m_outLote->addItem(QStringLiteral("%1  (resta %2)")
                               .arg(m_lots.text(r, QStringLiteral("LOTE")),
                                    StockNumbers::show(m_lots.value(r, QStringLiteral("QUANT")).toDouble())),
                           m_lots.value(r, QStringLiteral("ID")).toInt());
}

void FrmEstoqueVisual::saveWithdrawal()
{
    Withdrawal w;
    w.data = m_outData->date();
    w.codProduto = m_outProduto->currentData().toInt();
    w.produto = m_outProduto->currentText();
    // loteId is 0 when the blank lot is chosen. The lot's name is then looked up in m_lots at the
    // matching row, and is empty when no lot is chosen.
    w.loteId = m_outLote->currentData().toInt();
    const int lotRow = m_outLote->currentIndex() - 1;
    w.lote = lotRow >= 0 && lotRow < m_lots.size() ? m_lots.text(lotRow, QStringLiteral("LOTE")) : QString();
    w.validade = m_outValidade->date();
    w.quant = m_outQuant->text();
    w.destino = m_outDestino->text();
    bool saved = false;
    // The entry counts as saved only when guarded succeeds and save also returns true. Either
    // failure leaves the form as typed.
    if (!common::guarded(m_session.dialogs(), [&] { saved = m_withdrawal.save(w); }) || !saved)
        return;
    m_session.dialogs().inform(StockMovements::withdrawalSaved());
    m_list->reload();
    // The lots are refilled after a save so that each lot's remaining quantity reflects the
    // withdrawal.
    fillLots();
    m_outNovo->setEnabled(true);
}

// m_supplierId is remembered so that saveSupplier stores under the same ID; 0 means a new
// supplier. When the ID is 0 or the read fails, the row is empty and every field is blanked.
void FrmEstoqueVisual::editSupplier(int id)
{
    m_supplierId = id;
    data::Rows row;
    if (id != 0)
        common::guarded(m_session.dialogs(), [&] { row = m_suppliers.byId(id); });
    const QStringList &columns = SupplierStore::formColumns();
    for (int i = 0; i < columns.size(); ++i)
        m_supplierEdits.at(i)->setText(row.isEmpty() ? QString() : row.text(0, columns.at(i)));
    showPanel(m_supplierForm);
    m_supplierEdits.first()->setFocus();
}

void FrmEstoqueVisual::saveSupplier()
{
    QVariantMap values;
    const QStringList &columns = SupplierStore::formColumns();
    // Every field is trimmed and keyed by its column name from formColumns().
    for (int i = 0; i < columns.size(); ++i)
        values.insert(columns.at(i), m_supplierEdits.at(i)->text().trimmed());
    if (!common::guarded(m_session.dialogs(), [&] { m_suppliers.save(m_supplierId, values); }))
        return;
    // The list is reopened only after a successful save; on failure the form stays up with its
    // values.
    m_supplierGrid->reload();
    showPanel(m_supplierList);
}

void FrmEstoqueVisual::addCategory()
{
    // A blank or all-space name is ignored. Otherwise it is stored as a new category under ID 0.
    if (m_newCategory->text().trimmed().isEmpty())
        return;
    if (common::guarded(m_session.dialogs(), [&] { m_suppliers.saveCategory(0, m_newCategory->text()); }))
        m_newCategory->clear();
    m_categoryGrid->reload();
}

} // namespace office

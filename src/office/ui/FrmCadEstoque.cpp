/*
 * Shows and edits one stock product, with that product's receipts in a grid below. The constructor
 * builds the form and runs load under guarded. load fills the category list from ProductStore and,
 * for an existing ID, the fields and receipts. save gathers the fields as typed into a Product and
 * keeps the ID returned by ProductStore::save. remove asks first and deletes by m_id. Both close
 * with accept only when the store call returned.
 */
#include "office/ui/FrmCadEstoque.h"

#include "office/StockNumbers.h"

#include "common/Dialogs.h"
#include "common/Formats.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/RowsModel.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace office {

FrmCadEstoque::FrmCadEstoque(session::Session &session, int id, int codProduto, QWidget *parent)
    : QDialog(parent), m_session(session), m_store(session)
{
    setWindowTitle(QStringLiteral("E S T O Q U E"));
    auto *outer = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("E S T O Q U E"), this);
    header->setAlignment(Qt::AlignCenter);
    header->setProperty("papel", QStringLiteral("cabecalho"));
    outer->addWidget(header);

    auto *tools = new QHBoxLayout;
    auto *gravar = new QPushButton(QStringLiteral("Gravar"), this);
    gravar->setObjectName(QStringLiteral("btnGravar"));
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto *excluir = new QPushButton(QStringLiteral("Excluir"), this);
    excluir->setObjectName(QStringLiteral("btnExcluir"));
    // ID 0 is a product not yet stored, which has nothing to delete.
    excluir->setEnabled(id != 0);
    tools->addWidget(gravar);
    tools->addWidget(cancelar);
    tools->addWidget(excluir);
    tools->addStretch();
    outer->addLayout(tools);

    auto *form = new QFormLayout;
    m_codigo = new QLineEdit(this);
    // The code cannot be typed: it comes from codProduto for a new product or from the stored row.
    m_codigo->setReadOnly(true);
    m_codigo->setMaximumWidth(100);
    m_categoria = new QComboBox(this);
    m_categoria->setObjectName(QStringLiteral("cbCategoria"));
    m_produto = new QLineEdit(this);
    m_produto->setObjectName(QStringLiteral("edProduto"));
    m_produto->setMaxLength(200);
    forceUpperCase(m_produto);
    m_unidade = new QLineEdit(this);
    m_unidade->setMaxLength(10);
    m_unidade->setMaximumWidth(100);
    forceUpperCase(m_unidade);
    m_estoque = new QLineEdit(this);
    m_estoque->setObjectName(QStringLiteral("edEstoque"));
    m_minimo = new QLineEdit(this);
    m_preco = new QLineEdit(this);
    // The stock, minimum and price boxes are given the same width and right alignment as number
    // fields.
    for (QLineEdit *number : {m_estoque, m_minimo, m_preco}) {
        number->setMaximumWidth(140);
        number->setAlignment(Qt::AlignRight);
    }
    form->addRow(QStringLiteral("Código"), m_codigo);
    form->addRow(QStringLiteral("Categoria"), m_categoria);
    form->addRow(QStringLiteral("Produto"), m_produto);
    form->addRow(QStringLiteral("Unidade"), m_unidade);
    form->addRow(QStringLiteral("Estoque"), m_estoque);
    form->addRow(QStringLiteral("Estoque Mínimo"), m_minimo);
    form->addRow(QStringLiteral("Último Preço"), m_preco);
    outer->addLayout(form);

    m_receipts = new RowsModel({{QStringLiteral("DATA"), QStringLiteral("DATA"), RowsModel::Column::Date},
                                {QStringLiteral("FORNECEDOR"), QStringLiteral("FORNECEDOR")},
                                {QStringLiteral("LOTE"), QStringLiteral("LOTE")},
                                {QStringLiteral("VALIDADE"), QStringLiteral("VALIDADE"), RowsModel::Column::Date},
                                {QStringLiteral("QUANT"), QStringLiteral("QUANT")},
                                {QStringLiteral("PRECO_UNIT"), QStringLiteral("PREÇO UNIT"), RowsModel::Column::Money}},
                               this);
    auto *grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("gridEntradas"));
    grid->setModel(m_receipts);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Column 1, FORNECEDOR, takes the spare width.
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    outer->addWidget(grid, 1);

    connect(gravar, &QPushButton::clicked, this, &FrmCadEstoque::save);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(excluir, &QPushButton::clicked, this, &FrmCadEstoque::remove);
    // A failing load shows its error, and the dialog still opens with whatever was filled before
    // the failure.
    common::guarded(m_session.dialogs(), [&] { load(id, codProduto); });
    resize(720, 520);
}

void FrmCadEstoque::load(int id, int codProduto)
{
    // m_id is set first, so save and remove use the given ID even when a later step of load fails.
    m_id = id;
    // The blank first item lets a product be saved with no category.
    m_categoria->addItem(QString());
    m_categoria->addItems(m_store.categories());
    if (id == 0) {
        m_codigo->setText(QString::number(codProduto));
        return;
    }
    // An ID with no stored row leaves every field blank except the category list.
    const data::Rows row = m_store.byId(id);
    if (row.isEmpty())
        return;
    // The stored code is both the one shown and the key for the receipts listed below.
    const int code = row.value(0, QStringLiteral("COD_PRODUTO")).toInt();
    m_codigo->setText(QString::number(code));
    const QString categoria = row.text(0, QStringLiteral("CATEGORIA"));
    // A category no longer in the list is kept, so that saving does not empty it.
    if (m_categoria->findText(categoria) < 0)
        m_categoria->addItem(categoria);
    m_categoria->setCurrentText(categoria);
    m_produto->setText(row.text(0, QStringLiteral("PRODUTO")));
    m_unidade->setText(row.text(0, QStringLiteral("UNIDADE")));
    // Quantities are shown through StockNumbers::show and the price through formatMoney. save
    // sends all three back as text.
    m_estoque->setText(StockNumbers::show(row.value(0, QStringLiteral("ESTOQUE")).toDouble()));
    m_minimo->setText(StockNumbers::show(row.value(0, QStringLiteral("ESTOQUE_MIN")).toDouble()));
    m_preco->setText(common::formatMoney(row.value(0, QStringLiteral("ULTIMO_PRECO")).toDouble()));
    m_receipts->setRows(m_store.receiptsOf(code));
}

void FrmCadEstoque::save()
{
    Product p;
    p.id = m_id;
    // toInt on the read-only code box gives 0 when its text is not a number.
    p.codProduto = m_codigo->text().toInt();
    p.categoria = m_categoria->currentText();
    p.produto = m_produto->text();
    p.unidade = m_unidade->text();
    p.estoque = m_estoque->text();
    p.estoqueMin = m_minimo->text();
    p.ultimoPreco = m_preco->text();
    // m_id changes only when save returns. On failure the error shows and the dialog stays open
    // with the typed values.
    if (common::guarded(m_session.dialogs(), [&] { m_id = m_store.save(p); }))
        accept();
}

void FrmCadEstoque::remove()
{
    // A product not yet stored, or a "no" answer, leaves without deleting anything.
    if (m_id == 0 || !m_session.dialogs().ask(ProductStore::deleteQuestion(m_produto->text())))
        return;
    if (common::guarded(m_session.dialogs(), [&] { m_store.remove(m_id); }))
        accept();
}

} // namespace office

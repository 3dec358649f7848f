#pragma once

#include "office/ProductStore.h"
#include "office/StockMovements.h"
#include "office/SupplierStore.h"

#include <QDialog>

class DateField;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace common { class ListScreen; }
namespace session { class Session; }

namespace office {

// "CONTROLE DE ESTOQUE": the products with their quantities on hand, and beside them
// one panel at a time: a receipt, a withdrawal, the suppliers, a supplier's form or the
// categories.
class FrmEstoqueVisual : public QDialog
{
    Q_OBJECT
public:
    explicit FrmEstoqueVisual(session::Session &session, QWidget *parent = nullptr);
    ~FrmEstoqueVisual() override;

private:
    QWidget *buildReceiptPanel();
    QWidget *buildWithdrawalPanel();
    QWidget *buildSupplierList();
    QWidget *buildSupplierForm();
    QWidget *buildCategories();

    void openProduct(int id, int codProduto);
    void showPanel(QWidget *panel);
    void hidePanel();

    void startReceipt();
    void saveReceipt();
    void startWithdrawal();
    void saveWithdrawal();
    void fillLots();
    void editSupplier(int id);
    void saveSupplier();
    void addCategory();

    session::Session &m_session;
    ProductStore m_products;
    StockMovements m_movements;
    SupplierStore m_suppliers;
    WithdrawalEntry m_withdrawal;

    common::ListScreen *m_list = nullptr;
    QStackedWidget *m_panels = nullptr;

    // "ENTRADA NO ESTOQUE"
    QWidget *m_receiptPanel = nullptr;
    DateField *m_inData = nullptr;
    QComboBox *m_inFornecedor = nullptr;
    QComboBox *m_inProduto = nullptr;
    QLineEdit *m_inLote = nullptr;
    DateField *m_inValidade = nullptr;
    QLineEdit *m_inQuant = nullptr;
    QLineEdit *m_inPreco = nullptr;
    QPushButton *m_inNovo = nullptr;

    // "SAÍDA DO ESTOQUE"
    QWidget *m_withdrawalPanel = nullptr;
    DateField *m_outData = nullptr;
    QComboBox *m_outProduto = nullptr;
    QComboBox *m_outLote = nullptr;
    DateField *m_outValidade = nullptr;
    QLineEdit *m_outQuant = nullptr;
    QLineEdit *m_outDestino = nullptr;
    QPushButton *m_outNovo = nullptr;
    data::Rows m_lots;

    // "FORNEDORES" and "FORNECEDOR"
    QWidget *m_supplierList = nullptr;
    common::ListScreen *m_supplierGrid = nullptr;
    QWidget *m_supplierForm = nullptr;
    QList<QLineEdit *> m_supplierEdits; // in the order of SupplierStore::formColumns()
    int m_supplierId = 0;

    // "CATEGORIA"
    QWidget *m_categories = nullptr;
    common::ListScreen *m_categoryGrid = nullptr;
    QLineEdit *m_newCategory = nullptr;
};

} // namespace office

#pragma once

#include "office/ProductStore.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableView;
class RowsModel;

namespace session { class Session; }

namespace office {

// "E S T O Q U E": one product's form, with the receipts of the product below it.
// "Gravar" saves and closes, "Cancelar" closes, "Excluir" asks and deletes.
class FrmCadEstoque : public QDialog
{
    Q_OBJECT
public:
    // id 0: a new product with code codProduto.
    FrmCadEstoque(session::Session &session, int id, int codProduto, QWidget *parent = nullptr);

private:
    void load(int id, int codProduto);
    void save();
    void remove();

    session::Session &m_session;
    ProductStore m_store;
    int m_id = 0;
    QLineEdit *m_codigo = nullptr;
    QComboBox *m_categoria = nullptr;
    QLineEdit *m_produto = nullptr;
    QLineEdit *m_unidade = nullptr;
    QLineEdit *m_estoque = nullptr;
    QLineEdit *m_minimo = nullptr;
    QLineEdit *m_preco = nullptr;
    RowsModel *m_receipts = nullptr;
};

} // namespace office

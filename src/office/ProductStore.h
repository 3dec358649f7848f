#pragma once

#include "data/Rows.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace session { class Session; }

namespace office {

// A product as the form "E S T O Q U E" leaves it: numbers still as typed.
struct Product
{
    int id = 0;              // 0: a new product
    int codProduto = 0;      // "Código"
    QString categoria;       // "Categoria"
    QString produto;         // "Produto"
    QString unidade;
    QString estoque;         // "Estoque"
    QString estoqueMin;      // "Estoque Mínimo"
    QString ultimoPreco;     // "Último Preço"
};

// The products in stock (ESTOQUE), their receipts and lots, and the category names the
// form offers. Quantities on hand are changed only by receipts and withdrawals
// (StockMovements) once a product exists; the form may still correct them by hand.
class ProductStore
{
public:
    explicit ProductStore(session::Session &session);

    static QString incomplete() { return QStringLiteral("Não posso gravar registro incompleto!"); }
    static QString deleteQuestion(const QString &produto)
    {
        return QStringLiteral("Você tem certeza que deseja Excluir o Item ") + produto + QStringLiteral("?");
    }
    // The grid's columns, the only ones a title click may order by.
    static const QStringList &listColumns();

    // Every product, by name unless a grid column is asked for.
    data::Rows list(const QString &orderColumn = {}, bool descending = false) const;
    // The receipt panel's product list, in the order of quantity on hand.
    data::Rows byQuantity() const;
    // "Novo Item": the last code plus one, 1 on an empty stock.
    int nextCode() const;
    data::Rows byId(int id) const;
    QStringList categories() const;
    // The product's receipts by date (the form's grid).
    data::Rows receiptsOf(int codProduto) const;
    // The product's lots: its receipts by lot, each with what is left of it in QUANT.
    data::Rows lotsOf(int codProduto) const;

    // Refuses a product without name or category; returns the row's ID.
    int save(const Product &product);
    // Deletes the product; its receipts and withdrawals stay as the history of the stock.
    void remove(int id);

private:
    session::Session &m_session;
};

} // namespace office

/*
 * Reads and writes the ESTOQUE table, its receipts and the category names through the session's
 * database; the FATURAMENTO right is required when the store is built. Grid reads go through a
 * CatalogTable over a fixed column set; the other reads are direct queries, most of them ending on
 * id as a tie-breaker. save validates and converts the form's text before storing.
 */
#include "office/ProductStore.h"

#include "office/NameSort.h"
#include "office/StockNumbers.h"

#include "catalog/CatalogTable.h"
#include "common/UserError.h"
#include "data/Db.h"
#include "session/Session.h"

namespace office {
namespace {

// Checked once, in the constructor, so the methods below do not check it again.
const QString kRight = QStringLiteral("FATURAMENTO");

catalog::CatalogTable products(data::Executor &db)
{
    // Built anew for each call over the session's database; only these eight ESTOQUE columns are
    // passed to it.
    return catalog::CatalogTable(db, QStringLiteral("estoque"),
                                 {QStringLiteral("COD_PRODUTO"), QStringLiteral("PRODUTO"), QStringLiteral("CATEGORIA"),
                                  QStringLiteral("UNIDADE"), QStringLiteral("ESTOQUE"), QStringLiteral("ESTOQUE_MIN"),
                                  QStringLiteral("ULTIMO_PRECO"), QStringLiteral("CODNET")},
                                 QStringLiteral("PRODUTO"));
}

} // namespace

ProductStore::ProductStore(session::Session &session) : m_session(session)
{
    m_session.requireRight(kRight);
}

const QStringList &ProductStore::listColumns()
{
    static const QStringList columns{QStringLiteral("COD_PRODUTO"), QStringLiteral("PRODUTO"),
                                     QStringLiteral("CATEGORIA"), QStringLiteral("ESTOQUE"), QStringLiteral("UNIDADE")};
    return columns;
}

data::Rows ProductStore::list(const QString &orderColumn, bool descending) const
{
    // The column is checked in upper case, so "produto" passes; a name outside the grid's five
    // columns is refused before any query runs.
    if (!orderColumn.isEmpty() && !listColumns().contains(orderColumn.toUpper()))
        throw common::UserError(QStringLiteral("Coluna desconhecida na lista de produtos: ") + orderColumn);
    // A grid column keeps the order CatalogTable::list gives; an empty one falls through to the
    // Portuguese name sort by PRODUTO.
    data::Rows rows = products(m_session.db()).list(orderColumn, descending);
    if (!orderColumn.isEmpty())
        return rows;
    // Products have no alphabetical key of their own (a stock is a few hundred rows).
    return sortedByNames(rows, {QStringLiteral("PRODUTO")});
}

data::Rows ProductStore::byQuantity() const
{
    // Least stock first; equal quantities are ordered by name and then by id, so the order stays
    // the same between reads.
    return m_session.db().query(QStringLiteral("Select * from estoque order by estoque asc, produto, id"));
}

int ProductStore::nextCode() const
{
    // One above the highest code, so codes freed by deletions are not handed out again.
    return int(m_session.db().scalarInt(QStringLiteral("select max(cod_produto) from estoque"))) + 1;
}

data::Rows ProductStore::byId(int id) const
{
    return products(m_session.db()).byId(id);
}

QStringList ProductStore::categories() const
{
    const data::Rows rows = m_session.db().query(QStringLiteral("select descricao from categoria order by descricao asc"));
    QStringList names;
    for (int i = 0; i < rows.size(); ++i)
        names << rows.text(i, QStringLiteral("DESCRICAO"));
    return names;
}

data::Rows ProductStore::receiptsOf(int codProduto) const
{
    return m_session.db().query(QStringLiteral("select * from estoque_entrada where cod_produto = :vcodprod order by data, id"),
                                {{QStringLiteral("vcodprod"), codProduto}});
}

data::Rows ProductStore::lotsOf(int codProduto) const
{
    return m_session.db().query(QStringLiteral("select id, lote, validade, quant from estoque_entrada "
                                               "where cod_produto = :vprod order by lote, id"),
                                {{QStringLiteral("vprod"), codProduto}});
}

int ProductStore::save(const Product &product)
{
    // Whitespace alone counts as missing, and this check runs before any number is read, so an
    // incomplete product is refused with incomplete() whatever its numbers.
    if (product.produto.trimmed().isEmpty() || product.categoria.trimmed().isEmpty())
        throw common::Refusal(incomplete());
    // Each number goes through StockNumbers with the form label it came from. Name and unit are
    // trimmed, the category is stored as chosen and CODNET comes from m_session.lab.
    const QVariantMap values{
        {QStringLiteral("COD_PRODUTO"), product.codProduto},
        {QStringLiteral("PRODUTO"), product.produto.trimmed()},
        {QStringLiteral("CATEGORIA"), product.categoria},
        {QStringLiteral("UNIDADE"), product.unidade.trimmed()},
        {QStringLiteral("ESTOQUE"), StockNumbers::quantity(product.estoque, QStringLiteral("Estoque"))},
        {QStringLiteral("ESTOQUE_MIN"), StockNumbers::quantity(product.estoqueMin, QStringLiteral("Estoque Mínimo"))},
        {QStringLiteral("ULTIMO_PRECO"), StockNumbers::price(product.ultimoPreco, QStringLiteral("Último Preço"))},
        {QStringLiteral("CODNET"), m_session.lab(QStringLiteral("CODNET"))}};
    // product.id is passed as is; per Product, 0 means a new product.
    return products(m_session.db()).store(product.id, values);
}

void ProductStore::remove(int id)
{
    products(m_session.db()).remove(id);
}

} // namespace office

/*
 * Stores suppliers and product categories through catalog tables that are built on each call over
 * the session's database. Supplier rows carry the form columns plus the code, cell phone and
 * CODNET columns, ordered by name. Category rows carry a description and CODNET, ordered by
 * description. Saving a new supplier first assigns the next code and the lab's CODNET.
 */
#include "office/SupplierStore.h"

#include "catalog/CatalogTable.h"
#include "common/UserError.h"
#include "data/Db.h"
#include "session/Session.h"

namespace office {
namespace {

catalog::CatalogTable suppliers(data::Executor &db)
{
    // Appends the columns the form does not list, so that list, byId and store include them.
    QStringList columns = SupplierStore::formColumns();
    columns << QStringLiteral("COD_FORNECEDOR") << QStringLiteral("CEL") << QStringLiteral("CODNET");
    return catalog::CatalogTable(db, QStringLiteral("fornecedor"), columns, QStringLiteral("NOME"));
}

catalog::CatalogTable categoryTable(data::Executor &db)
{
    return catalog::CatalogTable(db, QStringLiteral("categoria"), {QStringLiteral("DESCRICAO"), QStringLiteral("CODNET")},
                                 QStringLiteral("DESCRICAO"));
}

} // namespace

SupplierStore::SupplierStore(session::Session &session) : m_session(session)
{
    // Every method on this object relies on this check made at construction.
    m_session.requireRight(QStringLiteral("FATURAMENTO"));
}

const QStringList &SupplierStore::formColumns()
{
    static const QStringList columns{QStringLiteral("NOME"),   QStringLiteral("ENDERECO"), QStringLiteral("BAIRRO"),
                                     QStringLiteral("CIDADE"), QStringLiteral("UF"),       QStringLiteral("CEP"),
                                     QStringLiteral("CONTATO"), QStringLiteral("EMAIL"),   QStringLiteral("TEL"),
                                     QStringLiteral("HOME")};
    return columns;
}

data::Rows SupplierStore::list(const QString &orderColumn, bool descending) const
{
    return suppliers(m_session.db()).list(orderColumn, descending);
}

data::Rows SupplierStore::byId(int id) const
{
    return suppliers(m_session.db()).byId(id);
}

int SupplierStore::save(int id, QVariantMap values)
{
    // A name made only of spaces counts as missing.
    if (values.value(QStringLiteral("NOME")).toString().trimmed().isEmpty())
        throw common::Refusal(incomplete());
    // id 0 means a new row. Example: with codes up to 41, the new supplier gets 42. An existing
    // supplier keeps its code and CODNET.
    if (id == 0) {
        values.insert(QStringLiteral("COD_FORNECEDOR"),
                      m_session.db().scalarInt(QStringLiteral("select max(cod_fornecedor) from fornecedor")) + 1);
        values.insert(QStringLiteral("CODNET"), m_session.lab(QStringLiteral("CODNET")));
    }
    return suppliers(m_session.db()).store(id, values);
}

void SupplierStore::remove(int id)
{
    suppliers(m_session.db()).remove(id);
}

data::Rows SupplierStore::categories(const QString &orderColumn, bool descending) const
{
    return categoryTable(m_session.db()).list(orderColumn, descending);
}

int SupplierStore::saveCategory(int id, const QString &descricao)
{
    // The description is stored trimmed; CODNET is added only for a new category.
    QVariantMap values{{QStringLiteral("DESCRICAO"), descricao.trimmed()}};
    if (id == 0)
        values.insert(QStringLiteral("CODNET"), m_session.lab(QStringLiteral("CODNET")));
    return categoryTable(m_session.db()).store(id, values);
}

void SupplierStore::removeCategory(int id)
{
    categoryTable(m_session.db()).remove(id);
}

} // namespace office

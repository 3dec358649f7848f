#pragma once

#include "office/ProductStore.h"

#include "data/Rows.h"

#include <QString>
#include <QVariantMap>

namespace session { class Session; }

namespace office {

// The suppliers (FORNECEDOR) receipts name, and the product categories (CATEGORIA).
class SupplierStore
{
public:
    explicit SupplierStore(session::Session &session);

    static QString incomplete() { return QStringLiteral("Cadastro incompleto!."); }
    // The same question as for a product, naming the supplier.
    static QString deleteQuestion(const QString &nome) { return ProductStore::deleteQuestion(nome); }
    // The form's columns, by database name.
    static const QStringList &formColumns();

    data::Rows list(const QString &orderColumn = {}, bool descending = false) const;
    data::Rows byId(int id) const;
    // Refuses a supplier without a name; a new one gets the last code plus one.
    int save(int id, QVariantMap values);
    void remove(int id);

    // Categories, by description.
    data::Rows categories(const QString &orderColumn = {}, bool descending = false) const;
    int saveCategory(int id, const QString &descricao);
    void removeCategory(int id);

private:
    session::Session &m_session;
};

} // namespace office

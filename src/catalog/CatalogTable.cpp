/*
 * Builds row-at-a-time SQL for one catalog table, with every column name passed through checked()
 * before it is placed into SQL text and every value bound as a parameter. store() is the combined
 * entry: an optional uniqueness check, then insert() for ID 0 or update() otherwise. Also holds
 * two small text helpers for lists and counts.
 */
#include "catalog/CatalogTable.h"

#include "common/UserError.h"
#include "data/NameOrder.h"

namespace catalog {

using namespace Qt::StringLiterals;

CatalogTable::CatalogTable(data::Executor &db, QString table, QStringList columns, QString listOrder)
    : m_db(db), m_table(std::move(table)), m_columns(std::move(columns)), m_listOrder(std::move(listOrder))
{
}

// A title click names a grid column; anything that is not one of this table's columns is a
// programming slip, never something to paste into SQL.
QString CatalogTable::checked(const QString &column) const
{
    // ID is always accepted, whether or not it is listed, and is returned in the canonical upper
    // case.
    if (column.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ID");
    for (const QString &c : m_columns)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    // Reaches the user as an error message; nothing has run yet, so no SQL is sent.
    throw common::UserError(QStringLiteral("Coluna desconhecida em %1: %2").arg(m_table, column));
}

// With an empty column the list order is used without a direction; otherwise the checked column
// gets an explicit "asc" or "desc".
data::Rows CatalogTable::list(const QString &orderColumn, bool descending)
{
    // A name is listed in alphabetical order, by its key.
    const QString order = orderColumn.isEmpty()
                              ? data::orderColumn(m_table, m_listOrder)
                              : data::orderColumn(m_table, checked(orderColumn)) + (descending ? u" desc"_s : u" asc"_s);
    // The ID breaks ties, so that rows of equal names keep one order between readings.
    return m_db.query(QStringLiteral("Select * from %1 order by %2, id").arg(m_table, order));
}

data::Rows CatalogTable::byId(int id)
{
    return m_db.query(QStringLiteral("Select * from %1 where id = :vid").arg(m_table), {{QStringLiteral("vid"), id}});
}

// Each key becomes the column name in its table case and the parameter "v" plus the lower-cased
// name: NOME binds as :vnome.
int CatalogTable::insert(const QVariantMap &values)
{
    QStringList names, params;
    data::Params bound;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << checked(it.key());
        params << u":v"_s + checked(it.key()).toLower();
        bound.insert(u"v"_s + checked(it.key()).toLower(), it.value());
    }
    const data::Rows row = m_db.execReturning(QStringLiteral("insert into %1 (%2) values (%3) returning id")
                                                  .arg(m_table, names.join(u", "_s), params.join(u", "_s)),
                                              bound);
    // The single row and column returned by "returning id".
    return row.value(0, 0).toInt();
}

void CatalogTable::update(int id, const QVariantMap &values)
{
    if (values.isEmpty())
        return;
    QStringList sets;
    // The trailing underscore keeps the row's parameter apart from :vid, which an "ID" key in
    // values would bind.
    data::Params bound{{QStringLiteral("vid_"), id}};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString column = checked(it.key());
        sets << QStringLiteral("%1 = :v%2").arg(column, column.toLower());
        bound.insert(u"v"_s + column.toLower(), it.value());
    }
    m_db.exec(QStringLiteral("update %1 set %2 where id = :vid_").arg(m_table, sets.join(u", "_s)), bound);
}

void CatalogTable::remove(int id)
{
    m_db.exec(QStringLiteral("delete from %1 where id = :vid").arg(m_table), {{QStringLiteral("vid"), id}});
}

void CatalogTable::setUnique(const QString &column, const QString &message)
{
    m_uniqueColumn = checked(column);
    m_duplicateMessage = message;
}

int CatalogTable::store(int id, const QVariantMap &values)
{
    const QVariant code = values.value(m_uniqueColumn);
    // The check runs only when a unique column is set and the value is not null; "id <> :vid"
    // excludes the row being saved, and for a new row (ID 0) compares against every row.
    if (!m_uniqueColumn.isEmpty() && !code.isNull()
        && m_db.scalarInt(QStringLiteral("Select count(*) from %1 where %2 = :vcode and id <> :vid")
                              .arg(m_table, m_uniqueColumn),
                          {{QStringLiteral("vcode"), code}, {QStringLiteral("vid"), id}})
               > 0)
        throw common::UserError(m_duplicateMessage.arg(code.toString()));
    if (id == 0)
        return insert(values);
    update(id, values);
    return id;
}

QStringList textsOf(const data::Rows &rows, const QString &column)
{
    QStringList texts;
    for (int i = 0; i < rows.size(); ++i)
        texts << rows.text(i, column);
    return texts;
}

// Only exactly 1 takes the singular: 0 gives "0 exames".
QString countOf(qint64 count, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace catalog

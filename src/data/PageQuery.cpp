#include "data/PageQuery.h"

#include "data/DbError.h"

#include <QRegularExpression>

#include <algorithm>

namespace data {

namespace {

// Firebird puts NULL first in an ascending order and last in a descending one; the
// conditions below follow the same rule, spelled out so that every page agrees.
QString nullsClause(bool descending) { return descending ? QStringLiteral(" desc nulls last") : QStringLiteral(" asc nulls first"); }

// "column comes after value" in a column's direction (reading forward).
QString afterCondition(const QString &column, bool descending, bool valueIsNull, const QString &param)
{
    if (!descending)
        return valueIsNull ? column + QStringLiteral(" is not null") : column + QStringLiteral(" > :") + param;
    return valueIsNull ? QStringLiteral("1 = 0")
                       : QStringLiteral("(%1 < :%2 or %1 is null)").arg(column, param);
}

QString equalCondition(const QString &column, bool valueIsNull, const QString &param)
{
    return valueIsNull ? column + QStringLiteral(" is null") : column + QStringLiteral(" = :") + param;
}

} // namespace

PageQuery::PageQuery(QString from, QString where, Params params, QString keyColumn)
    : m_from(std::move(from)), m_where(std::move(where)), m_params(std::move(params)), m_key(std::move(keyColumn))
{
}

void PageQuery::setOrder(QList<Order> order)
{
    // Column names reach the SQL text: only plain names pass, whatever the caller.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    for (const Order &o : order)
        if (!plainName.match(o.column).hasMatch())
            throw DbError(QStringLiteral("Coluna inválida para ordenar a lista: %1").arg(o.column));
    m_order = std::move(order);
}

QList<PageQuery::Order> PageQuery::allColumns() const
{
    QList<Order> all = m_order;
    // The key breaks ties in the direction of the last column, so "newest first" stays newest first.
    all.append({m_key, !m_order.isEmpty() && m_order.last().descending});
    return all;
}

QVariantList PageQuery::positionOf(const Rows &rows, int row) const
{
    QVariantList position;
    for (const Order &o : allColumns())
        position << rows.value(row, o.column);
    return position;
}

QString PageQuery::sql(const QVariantList &position, bool backward, bool inclusive, int limit, Params *params) const
{
    const QList<Order> columns = allColumns();
    *params = m_params;
    QString condition;
    if (!position.isEmpty()) {
        // Lexicographic "after": c1 after v1, or c1 = v1 and (c2 after v2, or ...). Reading
        // backward is reading forward in the reversed order.
        QString nested = inclusive ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0");
        for (int i = int(columns.size()) - 1; i >= 0; --i) {
            const QString param = QStringLiteral("kp%1").arg(i);
            const QVariant value = position.value(i);
            const bool isNull = value.isNull();
            if (!isNull)
                params->insert(param, value);
            const bool descending = columns.at(i).descending != backward;
            nested = QStringLiteral("(%1 or (%2 and %3))")
                         .arg(afterCondition(columns.at(i).column, descending, isNull, param),
                              equalCondition(columns.at(i).column, isNull, param), nested);
        }
        condition = nested;
    }
    QStringList where;
    if (!m_where.isEmpty())
        where << QLatin1Char('(') + m_where + QLatin1Char(')');
    if (!condition.isEmpty())
        where << condition;
    return QStringLiteral("select first %1 * from %2%3 order by %4")
        .arg(QString::number(std::max(limit, 1)), m_from,
             where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and ")),
             orderBy(backward));
}

Rows PageQuery::read(Executor &db, const QVariantList &position, bool backward, bool inclusive, int limit) const
{
    Params params;
    const QString text = sql(position, backward, inclusive, limit, &params);
    Rows rows = db.query(text, params);
    if (!backward)
        return rows;
    Rows reversed(rows.columns());
    reversed.reserve(rows.size());
    for (int i = rows.size() - 1; i >= 0; --i)
        reversed.append(rows.row(i));
    return reversed;
}

Rows PageQuery::first(Executor &db, int limit) const
{
    return read(db, {}, false, false, limit);
}

Rows PageQuery::after(Executor &db, const QVariantList &position, int limit, bool inclusive) const
{
    return read(db, position, false, inclusive, limit);
}

Rows PageQuery::before(Executor &db, const QVariantList &position, int limit) const
{
    return read(db, position, true, false, limit);
}

QString PageQuery::orderBy(bool backward) const
{
    QStringList orderBy;
    for (const Order &o : allColumns())
        orderBy << o.column + nullsClause(o.descending != backward);
    return orderBy.join(QStringLiteral(", "));
}

QVariantList PageQuery::firstStartingWith(Executor &db, const QString &column, const QString &prefix) const
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!plainName.match(column).hasMatch())
        throw DbError(QStringLiteral("Coluna inválida para procurar na lista: %1").arg(column));
    Params params = m_params;
    params.insert(QStringLiteral("kprefix"), prefix);
    const QString own = m_where.isEmpty() ? QString() : QLatin1Char('(') + m_where + QStringLiteral(") and ");
    const QString matches = column + QStringLiteral(" starting with :kprefix");
    QString text;
    if (!m_order.isEmpty() && m_order.first().column.compare(column, Qt::CaseInsensitive) == 0) {
        // Searching the column the list is ordered by: its index starts right at the prefix.
        text = QStringLiteral("select first 1 * from %1 where %2%3 order by %4").arg(m_from, own, matches, orderBy(false));
    } else {
        // Another column: two ways to find the row, each cheap where the other is not.
        // Few rows begin with the prefix: read them through that column's index and order
        // only them. Many do: walk the list's own order and stop at the first that begins
        // with it, which comes soon precisely because so many do. Asking the server for
        // both at once (what it does by itself) costs the sum of the two.
        constexpr int kFew = 1000;
        const qint64 count = db.scalarInt(QStringLiteral("select count(*) from (select first %1 1 as kone from %2 where %3) kcount")
                                              .arg(QString::number(kFew + 1), m_from, matches),
                                          {{QStringLiteral("kprefix"), prefix}});
        if (count <= kFew) {
            text = QStringLiteral("select first 1 * from (select first %1 * from %2 where %3%4) kfew order by %5")
                       .arg(QString::number(kFew + 1), m_from, own, matches, orderBy(false));
        } else {
            // "|| ''" keeps the server from reaching for the column's index.
            text = QStringLiteral("select first 1 * from %1 where %2%3 || '' starting with :kprefix order by %4")
                       .arg(m_from, own, column, orderBy(false));
        }
    }
    const Rows rows = db.query(text, params);
    return rows.isEmpty() ? QVariantList() : positionOf(rows, 0);
}

} // namespace data

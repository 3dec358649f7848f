#include "data/PageQuery.h"

#include "data/DbError.h"
#include "data/NameOrder.h"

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

void requirePlainColumn(const QString &column, const QString &refusal)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!plainName.match(column).hasMatch())
        throw DbError(QStringLiteral("%1: %2").arg(refusal, column));
}

PageQuery::PageQuery(QString from, QString where, Params params, QString keyColumn)
    : m_from(std::move(from)), m_where(std::move(where)), m_params(std::move(params)), m_key(std::move(keyColumn))
{
}

void PageQuery::setOrder(QList<Order> order)
{
    for (Order &o : order) {
        requirePlainColumn(o.column, QStringLiteral("Coluna inválida para ordenar a lista"));
        // A name is listed in alphabetical order, by its key.
        o.column = orderColumn(m_from, o.column);
    }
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

QString PageQuery::pageSql(const QString &condition, bool backward, int limit) const
{
    // The page's own range first: given a list condition on the same column (a period),
    // the server starts its walk from the first range it reads.
    QStringList where;
    if (!condition.isEmpty())
        where << condition;
    if (!m_where.isEmpty())
        where << QLatin1Char('(') + m_where + QLatin1Char(')');
    return QStringLiteral("select first %1 * from %2%3 order by %4")
        .arg(QString::number(std::max(limit, 1)), m_from,
             where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and ")),
             orderBy(backward));
}

QList<PageQuery::Part> PageQuery::partsAfter(const QVariantList &position, bool backward, bool inclusive) const
{
    // The rows after a position, in the list's order, are read in up to three parts, each
    // a plain range of the first column that the server walks on that column's index
    // from where the position stands: (a) the same first value with the rest of the
    // position after, (b) the first column strictly after, (c) the NULLs that close a
    // descending order. Written as one condition with ORs, the server would first gather
    // every row after the position (half the table, on average) before reading a page.
    const QList<Order> columns = allColumns();
    const Order &lead = columns.first();
    const QVariant value = position.value(0);
    const bool descending = lead.descending != backward;
    Params params = m_params;
    if (!value.isNull())
        params.insert(QStringLiteral("kp0"), value);

    // Lexicographic "after" on the remaining columns: c2 after v2, or c2 = v2 and (c3 ...).
    QString rest = inclusive ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0");
    for (int i = int(columns.size()) - 1; i >= 1; --i) {
        const QString param = QStringLiteral("kp%1").arg(i);
        const QVariant v = position.value(i);
        if (!v.isNull())
            params.insert(param, v);
        const bool down = columns.at(i).descending != backward;
        rest = QStringLiteral("(%1 or (%2 and %3))")
                   .arg(afterCondition(columns.at(i).column, down, v.isNull(), param),
                        equalCondition(columns.at(i).column, v.isNull(), param), rest);
    }
    QList<Part> parts;
    // "is true" keeps the server from gathering rows through the ORs' indexes: the equal
    // first value already narrows the walk to a few rows.
    parts.append({equalCondition(lead.column, value.isNull(), QStringLiteral("kp0"))
                      + QStringLiteral(" and (") + rest + QStringLiteral(") is true"),
                  params});
    if (!descending)
        parts.append({value.isNull() ? lead.column + QStringLiteral(" is not null")
                                     : lead.column + QStringLiteral(" > :kp0"),
                      params});
    else if (!value.isNull()) {
        parts.append({lead.column + QStringLiteral(" < :kp0"), params});
        parts.append({lead.column + QStringLiteral(" is null"), m_params});
    }
    return parts;
}

Rows PageQuery::read(Executor &db, const QVariantList &position, bool backward, bool inclusive, int limit) const
{
    Rows rows;
    if (position.isEmpty()) {
        rows = db.query(pageSql({}, backward, limit), m_params);
    } else {
        for (const Part &part : partsAfter(position, backward, inclusive)) {
            const int wanted = std::max(limit, 1) - rows.size();
            if (wanted <= 0)
                break;
            const Rows more = db.query(pageSql(part.condition, backward, wanted), part.params);
            if (rows.columnCount() == 0)
                rows = more;
            else
                for (int i = 0; i < more.size(); ++i)
                    rows.append(more.row(i));
        }
    }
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
    requirePlainColumn(column, QStringLiteral("Coluna inválida para procurar na lista"));
    Params params = m_params;
    params.insert(QStringLiteral("kprefix"), prefix);
    // The prefix is tested before the list's own condition, which may cost a subquery a row.
    const QString own = m_where.isEmpty() ? QString() : QStringLiteral(" and (") + m_where + QLatin1Char(')');
    const QString matches = column + QStringLiteral(" starting with :kprefix");
    QString text;
    const QString lead = m_order.isEmpty() ? QString() : m_order.first().column;
    if (lead.compare(column, Qt::CaseInsensitive) == 0) {
        // Searching the column the list is ordered by: its index starts right at the prefix.
        text = QStringLiteral("select first 1 * from %1 where %2%3 order by %4").arg(m_from, matches, own, orderBy(false));
    } else if (nameOfKey(lead).compare(column, Qt::CaseInsensitive) == 0) {
        // Searching the name the list is ordered by through its alphabetical key: every name
        // beginning with the prefix has a key beginning with the prefix's key, so the walk
        // starts there and stays among those keys, where the name is compared letter by
        // letter ("|| ''" keeps the server walking the key's index in order).
        text = QStringLiteral("select first 1 * from %1 where %2 starting with %3 and %4 || '' starting with :kprefix%5 "
                              "order by %6")
                   .arg(m_from, lead, keyOfParameter(QStringLiteral("kprefix")), column, own, orderBy(false));
    } else {
        // Another column: two ways to find the row, each cheap where the other is not.
        // Few rows begin with the prefix: read them through that column's index and order
        // only them. Many do: walk the list's own order and stop at the first that begins
        // with it, which comes soon precisely because so many do. Asking the server for
        // both at once (what it does by itself) costs the sum of the two. The count walks
        // the column's index in order, so it stops at the thousand and first row instead of
        // gathering every match first.
        constexpr int kFew = 1000;
        const qint64 count = db.scalarInt(
            QStringLiteral("select count(*) from (select first %1 1 as kone from %2 where %3 order by %4) kcount")
                .arg(QString::number(kFew + 1), m_from, matches, column),
            {{QStringLiteral("kprefix"), prefix}});
        if (count <= kFew) {
            text = QStringLiteral("select first 1 * from (select first %1 * from %2 where %3%4) kfew order by %5")
                       .arg(QString::number(kFew + 1), m_from, matches, own, orderBy(false));
        } else {
            // "|| ''" keeps the server from reaching for the column's index.
            text = QStringLiteral("select first 1 * from %1 where %2 || '' starting with :kprefix%3 order by %4")
                       .arg(m_from, column, own, orderBy(false));
        }
    }
    const Rows rows = db.query(text, params);
    return rows.isEmpty() ? QVariantList() : positionOf(rows, 0);
}

} // namespace data

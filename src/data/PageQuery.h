#pragma once

#include "data/Executor.h"

#include <QList>
#include <QStringList>

namespace data {

// Column names reach the SQL text: only a plain name passes, whatever the caller; any
// other is refused with "<refusal>: <name>".
void requirePlainColumn(const QString &column, const QString &refusal);

// Reads a list that grows without bound (requisitions, results, the log) a page at a
// time, by key instead of by offset: each page starts from the row it follows in the
// list's order, so the hundredth page costs what the first does on an index. The order
// is that of a few columns, the key column last so that no two rows tie.
class PageQuery
{
public:
    struct Order
    {
        QString column; // a column of the table, chosen by the program (a grid's own list), never typed text
        bool descending = false;
    };

    // from: "logs"; where: a condition on it with named parameters, or empty.
    PageQuery(QString from, QString where = {}, Params params = {}, QString keyColumn = QStringLiteral("ID"));

    // The list's order; the key column is added after these.
    void setOrder(QList<Order> order);
    const QList<Order> &order() const { return m_order; }
    const QString &keyColumn() const { return m_key; }

    // Where a row stands in the order: its values of the order columns and its key.
    QVariantList positionOf(const Rows &rows, int row) const;

    // Up to limit rows from the start of the list.
    Rows first(Executor &db, int limit) const;
    // Up to limit rows following position (and the row at position too when inclusive).
    Rows after(Executor &db, const QVariantList &position, int limit, bool inclusive = false) const;
    // Up to limit rows just before position, in the list's order.
    Rows before(Executor &db, const QVariantList &position, int limit) const;
    // The position of the first row, in the list's order, whose column begins with
    // prefix (letter case counts); empty when none does.
    QVariantList firstStartingWith(Executor &db, const QString &column, const QString &prefix) const;

private:
    QList<Order> allColumns() const;
    QString orderBy(bool backward) const;
    struct Part
    {
        QString condition;
        Params params;
    };
    QList<Part> partsAfter(const QVariantList &position, bool backward, bool inclusive) const;
    QString pageSql(const QString &condition, bool backward, int limit) const;
    Rows read(Executor &db, const QVariantList &position, bool backward, bool inclusive, int limit) const;

    QString m_from;
    QString m_where;
    Params m_params;
    QString m_key;
    QList<Order> m_order;
};

} // namespace data

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace data {

// Rows copied out of the database: column names (upper case, repeated names
// suffixed _1, _2 ...) and one list of values per row. NULL is an invalid QVariant.
class Rows
{
public:
    Rows() = default;
    explicit Rows(QStringList columns) : m_columns(std::move(columns)) {}

    const QStringList &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // Index of a column by name, ignoring letter case; -1 when absent.
    int indexOf(const QString &column) const
    {
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    QVariant value(int row, int column) const { return m_rows.at(row).at(column); }
    QVariant value(int row, const QString &column) const
    {
        const int c = indexOf(column);
        return c < 0 ? QVariant() : m_rows.at(row).at(c);
    }
    // A value as text; binary blobs that hold text are Latin-1, like every text of the database.
    QString text(int row, const QString &column) const { return textOf(value(row, column)); }
    static QString textOf(const QVariant &v)
    {
        return v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray()) : v.toString();
    }

    const QVariantList &row(int row) const { return m_rows.at(row); }
    // One row's values by upper-case column name; an empty map when there is no such row.
    QVariantMap record(int row) const
    {
        QVariantMap values;
        if (row < 0 || row >= size())
            return values;
        for (int c = 0; c < columnCount(); ++c)
            values.insert(m_columns.at(c).toUpper(), m_rows.at(row).at(c));
        return values;
    }
    void append(QVariantList values) { m_rows.append(std::move(values)); }
    void insert(int at, QVariantList values) { m_rows.insert(at, std::move(values)); }
    void reserve(int n) { m_rows.reserve(n); }
    void setValue(int row, int column, const QVariant &v) { m_rows[row][column] = v; }

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

} // namespace data

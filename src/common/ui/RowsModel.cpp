/*
 * Shows a copied data::Rows set as a Qt table. Each grid column is matched once by name to a Rows
 * column in m_sourceIndex, and data() formats the raw value by the column's Format. Pages can be
 * added at either end. Columns listed in setEditableColumns take typed values through setData,
 * which parses them, writes them into the copy and records the changed columns per row in m_edits;
 * nothing is sent to the database here.
 */
#include "common/ui/RowsModel.h"

#include "common/Formats.h"

#include <cmath>

RowsModel::RowsModel(QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void RowsModel::setRows(data::Rows rows)
{
    // A reset drops pending edits and rebuilds the name map, because the new rows may carry other
    // columns; a missing name gets -1 from indexOf.
    beginResetModel();
    m_rows = std::move(rows);
    m_edits.clear();
    m_sourceIndex.clear();
    for (const Column &c : m_columns)
        m_sourceIndex << m_rows.indexOf(c.name);
    endResetModel();
}

void RowsModel::appendRows(const data::Rows &more)
{
    if (more.isEmpty())
        return;
    // Example: with 50 rows held and 20 more, rows 50 to 69 are inserted.
    beginInsertRows({}, m_rows.size(), m_rows.size() + more.size() - 1);
    for (int i = 0; i < more.size(); ++i)
        m_rows.append(more.row(i));
    endInsertRows();
}

void RowsModel::prependRows(const data::Rows &more)
{
    if (more.isEmpty())
        return;
    // Inserting at i keeps the page in its own order ahead of the old first row.
    beginInsertRows({}, 0, more.size() - 1);
    for (int i = 0; i < more.size(); ++i)
        m_rows.insert(i, more.row(i));
    endInsertRows();
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole && role != Qt::EditRole))
        return {};
    const Column &c = m_columns.at(index.column());
    if (role == Qt::TextAlignmentRole)
        return c.format == Column::Money || c.format == Column::Integer ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                       : QVariant();
    // -1 means the database column is not in the rows, so the cell stays empty.
    const int source = m_sourceIndex.value(index.column(), -1);
    if (source < 0)
        return {};
    const QVariant v = m_rows.value(index.row(), source);
    if (v.isNull())
        return {};
    switch (c.format) {
    case Column::Date:
        return common::formatDate(v.toDate());
    case Column::Time:
        return common::formatTime(v.toTime());
    case Column::Money:
        return common::formatMoney(v.toDouble());
    case Column::Integer:
        // Rounds half away from zero: 2.5 shows as 3 and -2.5 as -3.
        return QString::number(std::llround(v.toDouble()));
    case Column::Text:
        break;
    }
    return data::Rows::textOf(v);
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RowsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only if its name is listed, in any letter case, and present in the rows,
    // so setData never meets a -1 source.
    if (index.isValid() && m_editable.contains(m_columns.at(index.column()).name, Qt::CaseInsensitive)
        && m_sourceIndex.value(index.column(), -1) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool RowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const Column &c = m_columns.at(index.column());
    const QString text = value.toString().trimmed();
    QVariant stored = text;
    // A blank box stores a null QVariant, which is NULL.
    if (text.isEmpty()) {
        stored = QVariant();
    } else if (c.format == Column::Money || c.format == Column::Integer) {
        bool ok = false;
        QString why;
        const double number = common::parseNumber(text, &ok, &why);
        // Integer columns refuse fractions: 12.5 parses, but it differs from its rounding, 13.
        if (ok && c.format == Column::Integer && number != std::round(number)) {
            ok = false;
            why = QStringLiteral("Digite um número inteiro.");
        }
        if (!ok) {
            emit editRefused(QStringLiteral("Valor inválido em %1: %2 %3").arg(c.title, text, why).trimmed());
            return false;
        }
        stored = c.format == Column::Integer ? QVariant(qint64(std::llround(number))) : QVariant(number);
    }
    const int source = m_sourceIndex.value(index.column());
    // The extra nullness test keeps NULL and a non-null value apart even where == matches them;
    // when both agree, nothing is marked and no signal fires.
    if (m_rows.value(index.row(), source) == stored && m_rows.value(index.row(), source).isNull() == stored.isNull())
        return true;
    m_rows.setValue(index.row(), source, stored);
    // operator[] creates the row's entry on its first edit, and each column name is kept once.
    QStringList &changed = m_edits[index.row()];
    if (!changed.contains(c.name))
        changed << c.name;
    emit dataChanged(index, index);
    return true;
}

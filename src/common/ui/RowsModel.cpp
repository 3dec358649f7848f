#include "common/ui/RowsModel.h"

#include "common/Formats.h"

#include <cmath>

RowsModel::RowsModel(QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void RowsModel::setRows(data::Rows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_sourceIndex.clear();
    for (const Column &c : m_columns)
        m_sourceIndex << m_rows.indexOf(c.name);
    endResetModel();
}

void RowsModel::appendRows(const data::Rows &more)
{
    if (more.isEmpty())
        return;
    beginInsertRows({}, m_rows.size(), m_rows.size() + more.size() - 1);
    for (int i = 0; i < more.size(); ++i)
        m_rows.append(more.row(i));
    endInsertRows();
}

void RowsModel::prependRows(const data::Rows &more)
{
    if (more.isEmpty())
        return;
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
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole))
        return {};
    const Column &c = m_columns.at(index.column());
    if (role == Qt::TextAlignmentRole)
        return c.format == Column::Money || c.format == Column::Integer ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                       : QVariant();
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

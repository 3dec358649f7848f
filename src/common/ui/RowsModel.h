#pragma once

#include "data/Rows.h"

#include <QAbstractTableModel>
#include <QMap>

// A read-only grid model over rows copied out of the database. Each grid column names
// a database column and its title; dates, times and money show in Brazilian formats.
class RowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString name;  // database column
        QString title; // grid title
        enum Format { Text, Date, Time, Money, Integer } format = Text;
    };

    explicit RowsModel(QList<Column> columns, QObject *parent = nullptr);

    void setRows(data::Rows rows);
    // A page read after the last row, or before the first (same columns).
    void appendRows(const data::Rows &more);
    void prependRows(const data::Rows &more);
    const data::Rows &rows() const { return m_rows; }
    const QList<Column> &gridColumns() const { return m_columns; }

    // Optional in-place editing: these database columns take typed values (numbers the
    // Brazilian way; an empty box is NULL). A value that cannot be read is refused with
    // editRefused and the cell keeps what it had.
    void setEditableColumns(const QStringList &columns) { m_editable = columns; }
    // Rows typed into since the last clearEdits(), with the columns changed in each.
    const QMap<int, QStringList> &edits() const { return m_edits; }
    void clearEdits(int row) { m_edits.remove(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void editRefused(const QString &message);

private:
    QList<Column> m_columns;
    QList<int> m_sourceIndex; // grid column -> Rows column, -1 when absent
    data::Rows m_rows;
    QStringList m_editable;
    QMap<int, QStringList> m_edits;
};

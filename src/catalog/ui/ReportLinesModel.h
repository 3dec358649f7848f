#pragma once

#include "data/Rows.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QSet>
#include <QVariantMap>

namespace catalog {

// The report lines of one exam edited in place: each cell typed is kept as a change of
// its line until the screen saves that line.
class ReportLinesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString name;
        QString title;
        QColor colour;    // invalid: the grid's own
        bool bold = false;
        bool editable = true;
    };

    explicit ReportLinesModel(QObject *parent = nullptr);

    void setRows(data::Rows rows);
    const data::Rows &rows() const { return m_rows; }
    int idAt(int row) const;
    bool isChanged(int row) const { return m_changes.contains(row); }
    QVariantMap changesOf(int row) const { return m_changes.value(row); }
    void markSaved(int row) { m_changes.remove(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A typed value the line cannot take, with the reason.
    void refused(const QString &why);

private:
    QVariant valueAt(int row, const QString &column) const;

    QList<Column> m_columns;
    data::Rows m_rows;
    QMap<int, QVariantMap> m_changes;
};

} // namespace catalog

#pragma once

#include "data/Executor.h"

#include <QStringList>

namespace catalog {

// A catalog table edited a row at a time. Its name and columns are fixed by the code that
// builds it, so only those ever reach SQL text; values always travel as parameters.
class CatalogTable
{
public:
    CatalogTable(data::Executor &db, QString table, QStringList columns, QString listOrder);

    // "Select * from <table>" in the order asked (an empty column: the list's own order).
    data::Rows list(const QString &orderColumn = {}, bool descending = false);
    // The row of that ID (none when it is gone).
    data::Rows byId(int id);
    // Inserts the named values and returns the new row's ID.
    int insert(const QVariantMap &values);
    void update(int id, const QVariantMap &values);
    void remove(int id);
    // Inserts (id 0) or updates the row; returns its ID.
    int store(int id, const QVariantMap &values);

    const QStringList &columns() const { return m_columns; }

    // A code column the table keeps unique: store() refuses a value another row holds with
    // message ("%1" stands for the value), before the database refuses it in its own words.
    void setUnique(const QString &column, const QString &message);

private:
    QString checked(const QString &column) const;

    data::Executor &m_db;
    QString m_table;
    QStringList m_columns;
    QString m_listOrder;
    QString m_uniqueColumn;
    QString m_duplicateMessage;
};

// One column of every row, as text: the entries of a list box.
QStringList textsOf(const data::Rows &rows, const QString &column);

// "1 exame", "3 exames": a count in words for questions and messages.
QString countOf(qint64 count, const QString &one, const QString &many);

} // namespace catalog

#pragma once

#include "data/Executor.h"
#include "data/Rows.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace network {

// One element of an exchanged record and the column it carries.
struct ExchangeField
{
    enum Kind { Text, Folded, Date, Amount, Integer };
    const char *element;
    const char *column;
    Kind kind = Text;
};

// A record's element texts by element name, as read from a document.
using ExchangeRecord = QMap<QString, QString>;

// A column's value as element text: dates dd/mm/yyyy, amounts with a decimal comma
// (12,5), folded texts without accents, NULL as an empty element.
QString exchangeText(const QVariant &value, ExchangeField::Kind kind);
// The element text back as a column value; throws common::TextError naming the element
// when the text is not a date or number of the field's kind. Empty gives NULL.
QVariant exchangeValue(const QString &text, const ExchangeField &field);

// The fields' values of one row, element texts in the fields' order.
// "insert into table (columns) values (:columns)" for a record of columns the program chose.
void insertRow(data::Executor &db, const QString &table, const data::Params &values);

ExchangeRecord recordOf(const data::Rows &rows, int row, const QList<ExchangeField> &fields);

} // namespace network

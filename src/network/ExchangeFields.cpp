/*
 * Formats column values as the plain texts of an exchanged document and parses them back.
 * exchangeText and exchangeValue choose the format by the ExchangeField kind, and parsing throws
 * on a malformed date or number. recordOf builds one row's texts keyed by element, and insertRow
 * stores a record of column values with named parameters.
 */
#include "network/ExchangeFields.h"

#include "common/UserError.h"
#include "common/AccentFolding.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace network {

QString exchangeText(const QVariant &value, ExchangeField::Kind kind)
{
    // NULL or absent values give an empty element whatever the kind.
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case ExchangeField::Date:
        return value.toDate().toString(u"dd/MM/yyyy"_s);
    case ExchangeField::Amount:
        // Uses up to 15 significant digits, then a decimal comma: 12.5 gives "12,5", while very
        // large amounts come out in exponent form.
        return QString::number(value.toDouble(), 'g', 15).replace(u'.', u',');
    case ExchangeField::Integer:
        return QString::number(value.toLongLong());
    case ExchangeField::Folded:
        return common::foldAccents(data::Rows::textOf(value));
    case ExchangeField::Text:
        break;
    }
    return data::Rows::textOf(value);
}

QVariant exchangeValue(const QString &text, const ExchangeField &field)
{
    // Empty text on a Date, Amount or Integer field gives NULL; on a Text or Folded field it stays
    // an empty string.
    if (text.isEmpty() && field.kind != ExchangeField::Text && field.kind != ExchangeField::Folded)
        return {};
    bool ok = true;
    QVariant value;
    switch (field.kind) {
    case ExchangeField::Date: {
        const QDate date = QDate::fromString(text, u"dd/MM/yyyy"_s);
        ok = date.isValid();
        value = date;
        break;
    }
    case ExchangeField::Amount:
        // The comma turns back into a point, so "12,5" gives 12.5, while "1.234,5" becomes
        // "1.234.5" and throws.
        value = QString(text).replace(u',', u'.').toDouble(&ok);
        break;
    case ExchangeField::Integer:
        value = text.toLongLong(&ok);
        break;
    case ExchangeField::Text:
    case ExchangeField::Folded:
        value = text;
        break;
    }
    if (!ok)
        throw common::TextError(u"Valor inválido em <%1>: \"%2\""_s.arg(QLatin1String(field.element), text));
    return value;
}

void insertRow(data::Executor &db, const QString &table, const data::Params &values)
{
    QStringList columns, params;
    // Columns and placeholders follow the same iteration order, so each :name lines up with its
    // column; keys enter the SQL text as written.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        params << u":"_s + it.key();
    }
    db.exec(u"insert into %1 (%2) values (%3)"_s.arg(table, columns.join(u", "_s), params.join(u", "_s)), values);
}

ExchangeRecord recordOf(const data::Rows &rows, int row, const QList<ExchangeField> &fields)
{
    ExchangeRecord record;
    // A repeated element name keeps the value of the last field that names it.
    for (const ExchangeField &f : fields)
        record.insert(QLatin1String(f.element), exchangeText(rows.value(row, QLatin1String(f.column)), f.kind));
    return record;
}

} // namespace network

/*
 * Helpers that let the order writers read one column of a query row as text, or as a date in a
 * given format.
 */
#include "exchange/OrderBatch.h"

#include "data/Rows.h"

namespace exchange {

QString textOf(const QVariantMap &row, const char *column)
{
    return data::Rows::textOf(row.value(QLatin1String(column)));
}

QString dateOf(const QVariantMap &row, const char *column, const QString &format)
{
    const QVariant v = row.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toDate().toString(format);
}

} // namespace exchange

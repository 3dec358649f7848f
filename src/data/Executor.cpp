/*
 * Single-value reads built on the subclass's query(): scalar takes the first cell, and scalarInt
 * converts it to qint64.
 */
#include "data/Executor.h"

namespace data {

QVariant Executor::scalar(const QString &sql, const Params &params)
{
    const Rows rows = query(sql, params);
    return rows.isEmpty() || rows.columnCount() == 0 ? QVariant() : rows.value(0, 0);
}

qint64 Executor::scalarInt(const QString &sql, const Params &params)
{
    return scalar(sql, params).toLongLong();
}

} // namespace data

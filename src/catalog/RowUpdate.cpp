/*
 * Runs one UPDATE on a single row, limited to the editable columns that values contains, with the
 * row ID bound as vid.
 */
#include "catalog/RowUpdate.h"

#include "data/Executor.h"

namespace catalog {

void updateById(data::Executor &db, const QString &table, const QStringList &editable, int id,
                const QVariantMap &values)
{
    QStringList sets;
    data::Params params{{QStringLiteral("vid"), id}};
    for (const QString &column : editable) {
        if (!values.contains(column))
            continue;
        // For example, column CODNR becomes "CODNR = :codnr" and its value is bound under "codnr";
        // if no column matches, nothing runs.
        sets << column + QStringLiteral(" = :") + column.toLower();
        params.insert(column.toLower(), values.value(column));
    }
    if (!sets.isEmpty())
        db.exec(QStringLiteral("update %1 set %2 where id = :vid").arg(table, sets.join(QStringLiteral(", "))), params);
}

} // namespace catalog

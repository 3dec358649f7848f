/*
 * Reads the table's text column lengths from the Firebird system tables and returns them keyed by
 * trimmed column name.
 */
#include "data/ColumnSizes.h"

#include "data/Executor.h"

namespace data {

QHash<QString, int> columnSizes(Executor &db, const QString &table)
{
    // The name is upper-cased to match how the system tables store it. A table without such
    // columns yields an empty hash.
    const Rows rows = db.query(
        QStringLiteral("select trim(rf.rdb$field_name) as nome, f.rdb$character_length as tamanho "
                       "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                       "where rf.rdb$relation_name = :vtabela and f.rdb$character_length is not null "
                       "and f.rdb$field_type in (14, 37)"),
        {{QStringLiteral("vtabela"), table.toUpper()}});
    QHash<QString, int> sizes;
    for (int i = 0; i < rows.size(); ++i)
        sizes.insert(rows.text(i, QStringLiteral("NOME")), rows.value(i, QStringLiteral("TAMANHO")).toInt());
    return sizes;
}

} // namespace data

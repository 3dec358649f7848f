#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace data { class Executor; }

namespace catalog {

// Writes into the row of table with that ID the values given for the columns a screen
// may edit; any other column named in values is left alone, and no column name comes
// from anywhere but editable.
void updateById(data::Executor &db, const QString &table, const QStringList &editable, int id,
                const QVariantMap &values);

} // namespace catalog

#pragma once

#include <QHash>
#include <QString>

namespace data {

class Executor;

// The length in characters of each text column of a table (upper-case names), read from
// the database's own description, so that a screen can stop typing where the column
// ends instead of letting the server refuse the value.
QHash<QString, int> columnSizes(Executor &db, const QString &table);

} // namespace data

#pragma once

#include <QString>

namespace data {

class Db;

// The shared running numbers of the single CODIGOS row.
enum class Counter { CodLab, Orcam, Empresa };

// Raises the counter by one in one atomic statement and returns the new value.
// Two workstations asking at once never get the same number: a conflict is retried.
qint64 nextCounter(Db &db, Counter counter);

// Raises POSTO.CO_PACIENT of the post coded coPosto and returns the new value.
qint64 nextPostNumber(Db &db, const QString &coPosto);

} // namespace data

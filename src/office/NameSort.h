#pragma once

#include "data/Rows.h"

#include <QStringList>

namespace office {

// The rows in the order a Portuguese reader expects their names (ÁLCOOL among the A's,
// letter case aside, numbers by value), by the first key, then the next; rows with equal
// keys keep their order. For the few hundred rows of a stock or a statistics page, which
// have no alphabetical key in the database.
data::Rows sortedByNames(const data::Rows &rows, const QStringList &keys);

} // namespace office

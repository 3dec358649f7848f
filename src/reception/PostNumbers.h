#pragma once

#include "data/Db.h"

#include <functional>

namespace reception {

// Raises POSTO.CO_PACIENT of the post inside the caller's transaction and returns it, so
// the number is given back if the rest of the write fails. A post without a row is
// refused: no requisition gets a code from a counter that does not exist.
qint64 drawPostNumber(data::Executor &tx, const QString &post);

// Runs write in a fresh transaction, again when another workstation's transaction
// changed the same counter row first (a short wait, a few attempts); the write commits.
// A row still held when the lock timeout runs out ends it with a Portuguese message.
QString withConflictRetry(data::Db &db, const std::function<QString(data::Transaction &)> &write);

} // namespace reception

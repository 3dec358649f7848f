#pragma once

#include "data/Executor.h"

namespace reception {

// Raises POSTO.CO_PACIENT of the post inside the caller's transaction and returns it, so
// the number is given back if the rest of the write fails. A post without a row is
// refused: no requisition gets a code from a counter that does not exist. Another
// workstation raising the same counter at that moment ends in a conflict for the caller's
// write to run again (data::RequisitionWrite does).
qint64 drawPostNumber(data::Executor &tx, const QString &post);

} // namespace reception

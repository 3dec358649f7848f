/*
 * Compares a typed result with its line's limits and returns no, one or two warning texts. Blank
 * or non-numeric input, or both limits present and 0, returns empty.
 */
#include "results/RangeWarning.h"

#include "common/Formats.h"

namespace results {

namespace {

bool present(const QVariant &limit)
{
    return limit.isValid() && !limit.isNull() && !limit.toString().trimmed().isEmpty();
}

} // namespace

QStringList RangeWarning::check(const QString &value, const QVariant &lim, const QVariant &lsm)
{
    const QString typed = value.trimmed();
    if (typed.isEmpty())
        return {};
    bool number = false;
    const double v = common::parseNumber(typed, &number);
    if (!number)
        return {};
    const bool hasLower = present(lim);
    const bool hasUpper = present(lsm);
    // Example: with lim 0 and lsm 5, v=7 warns above only. With lim blank and lsm 0, the upper
    // bound is still compared, so v=1 warns. The comparisons are strict, so a value equal to a
    // limit never warns.
    if (hasLower && hasUpper && lim.toDouble() == 0.0 && lsm.toDouble() == 0.0)
        return {};
    QStringList warnings;
    if (hasLower && v < lim.toDouble())
        warnings << below();
    if (hasUpper && v > lsm.toDouble())
        warnings << above();
    return warnings;
}

} // namespace results

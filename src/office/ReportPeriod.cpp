/*
 * Checks a report period and hands its two days to both the query and the report under the names
 * idata and fdata.
 */
#include "office/ReportPeriod.h"

#include "common/UserError.h"

namespace office {

void ReportPeriod::check() const
{
    if (!from.isValid() || !to.isValid())
        throw common::Refusal(invalid());
    // A one-day period (from equal to to) passes; only a start strictly after the end is refused.
    if (from > to)
        throw common::Refusal(reversed());
}

QVariantMap ReportPeriod::params() const
{
    return {{QStringLiteral("idata"), from}, {QStringLiteral("fdata"), to}};
}

QVariantMap ReportPeriod::variables() const
{
    return params();
}

} // namespace office

#pragma once

#include "office/BillingReports.h"
#include "office/ui/PeriodReportScreen.h"

namespace office {

// The screen of a billing or statistics report: its chooser, its "Faturado?" box, its
// print and its CSV file, all from BillingReports.
PeriodReportScreen::Definition billingDefinition(session::Session &session, BillingReports::Report report);

} // namespace office

/*
 * A PeriodReportScreen whose title, fields and callbacks all come from billingDefinition for
 * BillingReports::Report::PostBilling.
 */
#include "office/ui/FrmFaturamentoPosto.h"

#include "office/ui/BillingScreenDefinition.h"

namespace office {

FrmFaturamentoPosto::FrmFaturamentoPosto(session::Session &session, QWidget *parent)
    : PeriodReportScreen(session, billingDefinition(session, BillingReports::Report::PostBilling), parent)
{
}

} // namespace office

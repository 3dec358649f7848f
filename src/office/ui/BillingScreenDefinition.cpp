/*
 * Builds the definition that a PeriodReportScreen runs for one billing report. The title, captions
 * and CSV columns are read once, here. The choices, check, print, detail and CSV-name lambdas call
 * BillingReports each time the screen uses them.
 */
#include "office/ui/BillingScreenDefinition.h"

namespace office {

PeriodReportScreen::Definition billingDefinition(session::Session &session, BillingReports::Report report)
{
    PeriodReportScreen::Definition d;
    d.title = BillingReports::title(report);
    d.chooserCaption = BillingReports::chooserCaption(report);
    // Without a chooser caption, choices stays unset and the screen has no list to offer.
    if (!d.chooserCaption.isEmpty())
        d.choices = [&session, report] {
            QList<PeriodReportScreen::Choice> list;
            for (const BillingReports::Choice &c : BillingReports(session).choices(report))
                list << PeriodReportScreen::Choice{c.text, c.value};
            return list;
        };
    if (BillingReports::asksFaturado(report))
        d.faturadoCaption = QStringLiteral("Faturado?");
    d.check = [report](const ReportSelection &s) { BillingReports::check(report, s); };
    d.print = [&session, report](const ReportSelection &s, const ReportProgress &p) {
        return BillingReports(session).printJob(report, s, p);
    };
    d.detail = [&session, report](const ReportSelection &s, const ReportProgress &p) {
        return BillingReports(session).detail(report, s, p);
    };
    d.csvColumns = BillingReports::csvColumns(report);
    d.csvName = [report](const ReportSelection &s) { return BillingReports::csvFileName(report, s.period); };
    return d;
}

} // namespace office

/*
 * Registers the stock and billing screens under the names the menu opens them by. The stock entry
 * and withdrawal screens are plain PeriodReportScreens, and their definition, built here, checks
 * the period and prints StockPeriodReports' receipts or withdrawals. The billing and statistics
 * screens take their definitions from billingDefinition, one BillingReports::Report each.
 */
#include "office/ui/OfficeStockScreens.h"

#include "office/StockPeriodReports.h"
#include "office/ui/BillingScreenDefinition.h"
#include "office/ui/FrmEstoqueVisual.h"
#include "office/ui/FrmFaturamentoConvenio.h"
#include "office/ui/FrmFaturamentoPosto.h"

#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

namespace office {
namespace {

// Only title, check and print are set, so the screen shows the two dates and Imprimir, with no
// chooser, no faturado box and no Salvar CSV. receipts true gives ENTRADA NO ESTOQUE and the
// receipts report; false gives SAÍDA DO ESTOQUE and the withdrawals.
PeriodReportScreen::Definition stockDefinition(session::Session &session, bool receipts)
{
    PeriodReportScreen::Definition d;
    d.title = receipts ? QStringLiteral("ENTRADA NO ESTOQUE") : QStringLiteral("SAÍDA DO ESTOQUE");
    d.check = [](const ReportSelection &s) { s.period.check(); };
    // The session is captured by reference, and a new StockPeriodReports is made for each print;
    // the progress callback is not passed on.
    d.print = [&session, receipts](const ReportSelection &s, const ReportProgress &) {
        const StockPeriodReports reports(session);
        return receipts ? reports.receipts(s.period) : reports.withdrawals(s.period);
    };
    return d;
}

} // namespace

void registerStockAndBillingScreens(session::ScreenRegistry &registry)
{
    using Report = BillingReports::Report;
    registry.add(QStringLiteral("FrmEstoqueVisual"), [](session::Session &s, QWidget *parent) {
        return new FrmEstoqueVisual(s, parent);
    });
    registry.add(QStringLiteral("FrmEstEntrada"), [](session::Session &s, QWidget *parent) {
        return new PeriodReportScreen(s, stockDefinition(s, true), parent);
    });
    registry.add(QStringLiteral("FrmEstSaida"), [](session::Session &s, QWidget *parent) {
        return new PeriodReportScreen(s, stockDefinition(s, false), parent);
    });
    // MainForm opens the plan billing screen and MainForm1 the post billing screen.
    registry.add(QStringLiteral("MainForm"), [](session::Session &s, QWidget *parent) {
        return new FrmFaturamentoConvenio(s, parent);
    });
    registry.add(QStringLiteral("MainForm1"), [](session::Session &s, QWidget *parent) {
        return new FrmFaturamentoPosto(s, parent);
    });
    const QList<QPair<QString, Report>> others{{QStringLiteral("FrmDataConv1"), Report::GeneralBilling},
                                               {QStringLiteral("FrmDataConv2"), Report::PlanStatistics},
                                               {QStringLiteral("FrmEstExame"), Report::ExamStatistics},
                                               {QStringLiteral("FrmEstExameConv"), Report::ExamPlanStatistics},
                                               {QStringLiteral("FrmEstExameMed"), Report::ExamDoctorStatistics},
                                               {QStringLiteral("FrmEstPac"), Report::DailyPatients}};
    // Each factory captures its own copy of report, so each name builds the screen for its own
    // report.
    for (const auto &[name, report] : others)
        registry.add(name, [report](session::Session &s, QWidget *parent) {
            return new PeriodReportScreen(s, billingDefinition(s, report), parent);
        });
}

} // namespace office

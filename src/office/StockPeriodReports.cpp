/*
 * Builds the print jobs that list receipts or withdrawals for a period. Both methods pass their
 * table, dataset, template and title to one helper. The helper checks the period, runs the query
 * and sets the period variables.
 */
#include "office/StockPeriodReports.h"

#include "data/Db.h"
#include "session/Session.h"

namespace office {
namespace {

reports::PrintJob periodJob(session::Session &session, const ReportPeriod &period, const QString &table,
                            const QString &dataset, const QString &templateFile, const QString &title)
{
    // Throws before any query runs, so an invalid or reversed period never reaches the report.
    period.check();
    reports::PrintJob job;
    job.templatePath = session.templatePath(templateFile);
    job.title = title;
    // Both bounds are inclusive, and rows are ordered by date, then by ID. The table name goes
    // into the text, while the days are bound as :idata and :fdata.
    job.datasets.insert(dataset, session.db().query(QStringLiteral("select * from %1 where data >= :idata and data <= "
                                                                   ":fdata order by data, id")
                                                        .arg(table),
                                                    period.params()));
    job.variables = period.variables();
    return job;
}

} // namespace

reports::PrintJob StockPeriodReports::receipts(const ReportPeriod &period) const
{
    return periodJob(m_session, period, QStringLiteral("estoque_entrada"), QStringLiteral("EstEntrada"),
                     QStringLiteral("frEstEntrada.fr3"), QStringLiteral("ENTRADA NO ESTOQUE"));
}

reports::PrintJob StockPeriodReports::withdrawals(const ReportPeriod &period) const
{
    return periodJob(m_session, period, QStringLiteral("saida_est"), QStringLiteral("EstSaida"),
                     QStringLiteral("frEstSaida.fr3"), QStringLiteral("SAÍDA DO ESTOQUE"));
}

} // namespace office

/*
 * Runs the activity-log statements over LOGS for an inclusive date range, each one bound through
 * period() to idata and fdata. query() builds a paged query ordered by a grid column or, failing
 * that, newest first. list() reads every row of that query at once, printJob() fetches its own
 * oldest-first dataset for the report, and deletePeriod() removes the range in one statement.
 */
#include "shell/LogService.h"

#include "common/Dialogs.h"
#include "data/Executor.h"

#include <limits>

namespace shell {
namespace {

data::Params period(const QDate &from, const QDate &to)
{
    // Both bounds are inclusive. When from is after to, no row matches.
    return {{QStringLiteral("idata"), from}, {QStringLiteral("fdata"), to}};
}

} // namespace

const QStringList &LogService::columns()
{
    static const QStringList list{QStringLiteral("DATA"),     QStringLiteral("HORA"),    QStringLiteral("USUARIO"),
                                  QStringLiteral("ATIVIDADE"), QStringLiteral("PACIENTE"), QStringLiteral("CODINT"),
                                  QStringLiteral("CODNET")};
    return list;
}

bool LogService::checkPeriod(const QDate &from, const QDate &to, Dialogs &dialogs)
{
    if (!from.isValid() || !to.isValid()) {
        dialogs.warn(QStringLiteral("Data Inválida. Digite uma data válida!"));
        return false;
    }
    return true;
}

data::PageQuery LogService::query(const QDate &from, const QDate &to, const QString &orderColumn, bool descending) const
{
    data::PageQuery q(QStringLiteral("logs"), QStringLiteral("data >= :idata and data <= :fdata"), period(from, to));
    // Only a column of the grid's own list may reach the SQL text.
    if (columns().contains(orderColumn.toUpper()))
        q.setOrder({{orderColumn.toUpper(), descending}});
    else
        q.setOrder({{QStringLiteral("DATA"), true}, {QStringLiteral("HORA"), true}});
    return q;
}

data::Rows LogService::list(const QDate &from, const QDate &to, const QString &orderColumn, bool descending)
{
    // An int-max page size makes the first page hold the whole period.
    return query(from, to, orderColumn, descending).first(m_db, std::numeric_limits<int>::max());
}

reports::PrintJob LogService::printJob(const QDate &from, const QDate &to, const QString &templatePath)
{
    reports::PrintJob job;
    job.templatePath = templatePath;
    job.title = QStringLiteral("Logs");
    // A separate query rather than query(), so the report's order is fixed oldest first whatever
    // the grid shows.
    job.datasets.insert(QStringLiteral("Logs"),
                        m_db.query(QStringLiteral("Select * from logs where data >= :idata and data<= :fdata "
                                                  "order by data, hora"),
                                   period(from, to)));
    job.variables.insert(QStringLiteral("DataInicial"), from);
    job.variables.insert(QStringLiteral("DataFinal"), to);
    return job;
}

int LogService::deletePeriod(const QDate &from, const QDate &to)
{
    // Returns the count exec reports for the delete.
    return m_db.exec(QStringLiteral("delete from logs where data >= :idata and data <= :fdata"), period(from, to));
}

} // namespace shell

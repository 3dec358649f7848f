/*
 * Builds the two stock report print jobs through one helper. The helper resolves the template path
 * through the session, runs the query once and stores the rows under the dataset name the template
 * reads. Nothing is printed here; the caller receives the finished PrintJob.
 */
#include "shell/StockReports.h"

#include "data/Db.h"
#include "session/Session.h"

namespace shell {

namespace {

reports::PrintJob job(const Session &session, const QString &sql, const QString &dataset,
                      const QString &templateFile, const QString &title)
{
    reports::PrintJob job;
    job.templatePath = session.templatePath(templateFile);
    // The query runs when the job is built, so the rows are a snapshot of that moment.
    job.datasets.insert(dataset, session.db().query(sql));
    job.title = title;
    return job;
}

} // namespace

reports::PrintJob StockReports::stock(const Session &session)
{
    return job(session, QStringLiteral("Select *  from estoque order by produto"), QStringLiteral("Estoque"),
               QStringLiteral("frEstoque.fr3"), QStringLiteral("Relatório de Estoque"));
}

reports::PrintJob StockReports::minimumStock(const Session &session)
{
    return job(session, QStringLiteral("Select *  from estoque where estoque_min > estoque order by produto"),
               QStringLiteral("EstMin"), QStringLiteral("frEstMin.fr3"), QStringLiteral("Relatório de Estoque Mínimo"));
}

} // namespace shell

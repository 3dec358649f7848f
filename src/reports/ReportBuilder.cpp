#include "reports/ReportBuilder.h"

#include "reports/engine/TemplateFile.h"

namespace reports {

Report buildReport(const PrintJob &job)
{
    Report report;
    report.tmpl = TemplateFile::load(job.templatePath);
    report.datasets = job.datasets;
    report.variables = job.variables;
    if (report.tmpl.title.isEmpty())
        report.tmpl.title = job.title;
    return report;
}

} // namespace reports

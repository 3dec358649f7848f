/*
 * Builds a Report from a PrintJob, copying its datasets and variables and binding the result-range
 * picture when the job names a dataset for it.
 */
#include "reports/ReportBuilder.h"

#include "reports/LaudoGrafico.h"
#include "reports/engine/TemplateFile.h"

namespace reports {

Report buildReport(const PrintJob &job)
{
    Report report;
    report.tmpl = TemplateFile::load(job.templatePath);
    report.datasets = job.datasets;
    report.variables = job.variables;
    // The job's title fills in only when the template carries none of its own.
    if (report.tmpl.title.isEmpty())
        report.tmpl.title = job.title;
    if (!job.rangePictureDataset.isEmpty()) {
        TLaudoGraficoReport picture(job.definitionLimits.get());
        picture.bind(&report, job.rangePictureDataset);
    }
    return report;
}

} // namespace reports

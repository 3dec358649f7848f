#include "reports/ReportBuilder.h"

#include "reports/LaudoGrafico.h"
#include "reports/engine/TemplateFile.h"

namespace reports {

namespace {

// One binder for the whole run of the program, as every print binds through it.
struct Binder
{
    std::shared_ptr<DefinitionLimits> limits;
    TLaudoGraficoReport picture;
};

Binder &binder()
{
    static Binder b;
    return b;
}

} // namespace

void setDefinitionLimits(std::shared_ptr<DefinitionLimits> limits)
{
    binder().limits = std::move(limits);
    binder().picture.setLimits(binder().limits.get());
}

Report buildReport(const PrintJob &job)
{
    Report report;
    report.tmpl = TemplateFile::load(job.templatePath);
    report.datasets = job.datasets;
    report.variables = job.variables;
    if (report.tmpl.title.isEmpty())
        report.tmpl.title = job.title;
    if (!job.rangePictureDataset.isEmpty())
        binder().picture.bind(&report, job.rangePictureDataset);
    return report;
}

} // namespace reports

#include "reports/ui/ReportPreview.h"

#include "common/Dialogs.h"
#include "reports/PrintJob.h"

namespace reports {

void showPreview(QWidget *, const PrintJob &job, Dialogs &dialogs)
{
    // Replaced by the engine's preview as soon as the layout pass lands.
    dialogs.error(QStringLiteral("Relatório indisponível: ") + job.templatePath);
}

} // namespace reports

#include "reports/ui/ReportPreview.h"

#include "common/Dialogs.h"
#include "reports/PrintJob.h"
#include "reports/ReportBuilder.h"
#include "reports/engine/Layout.h"
#include "reports/engine/TemplateError.h"
#include "reports/ui/PreviewDialog.h"

#include <QApplication>
#include <QProgressDialog>

namespace reports {

std::optional<Document> layoutWithProgress(QWidget *parent, const PrintJob &job, Dialogs &dialogs)
{
    try {
        const Report report = buildReport(job);
        QProgressDialog progress(QStringLiteral("Preparando o relatório..."), QString(), 0, 0, parent);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(700);
        return Layout::run(report, [&progress](int pages) {
            progress.setLabelText(QStringLiteral("Preparando o relatório... página %1").arg(pages));
            progress.setValue(0);
        });
    } catch (const TemplateError &e) {
        dialogs.error(e.message());
        return std::nullopt;
    }
}

void showPreview(QWidget *parent, const PrintJob &job, Dialogs &dialogs)
{
    std::optional<Document> doc = layoutWithProgress(parent, job, dialogs);
    if (!doc)
        return;
    PreviewDialog dialog(std::move(*doc), job, dialogs, parent);
    dialog.showMaximized();
    dialog.exec();
}

} // namespace reports

#include "reports/ui/ReportPreview.h"

#include "common/Dialogs.h"
#include "reports/PrintJob.h"
#include "reports/ReportBuilder.h"
#include "reports/engine/Layout.h"
#include "reports/engine/TemplateError.h"
#include "reports/ui/PreviewDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <functional>
#include <limits>

namespace reports {

namespace {

// The page count of a long layout, shown once it has run for a while, with a button that
// stops it.
class LayoutProgress
{
public:
    LayoutProgress(QWidget *parent, int delayMs)
        : m_dialog(QStringLiteral("Preparando o relatório..."), QStringLiteral("Cancelar"), 0, 0, parent), m_delayMs(delayMs)
    {
        m_dialog.setObjectName(QStringLiteral("layoutProgress"));
        m_dialog.setWindowTitle(QStringLiteral("Aguarde"));
        // Application-modal: while the layout lets events through so that the box paints
        // and its button answers, nothing else of the program can be clicked.
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(std::numeric_limits<int>::max());
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        m_started.start();
    }

    bool operator()(int pages)
    {
        if (m_started.elapsed() < m_delayMs)
            return true;
        if (!m_dialog.isVisible())
            m_dialog.show();
        else if (m_painted.isValid() && m_painted.elapsed() < kRepaintMs)
            return !m_dialog.wasCanceled();
        m_dialog.setLabelText(QStringLiteral("Preparando o relatório... página %1").arg(pages));
        QCoreApplication::processEvents();
        m_painted.start();
        return !m_dialog.wasCanceled();
    }

private:
    static constexpr int kRepaintMs = 50;
    QProgressDialog m_dialog;
    int m_delayMs;
    QElapsedTimer m_started;
    QElapsedTimer m_painted;
};

} // namespace

namespace {

// Runs one layout of the job under the progress box; errors are reported, a cancel is silent.
template <typename Result, typename LayOut>
std::optional<Result> underProgress(QWidget *parent, const PrintJob &job, Dialogs &dialogs, int progressDelayMs, LayOut layOut)
{
    try {
        const Report report = buildReport(job);
        LayoutProgress progress(parent, progressDelayMs);
        return layOut(report, std::ref(progress));
    } catch (const TemplateError &e) {
        dialogs.error(e.message());
        return std::nullopt;
    } catch (const Layout::Cancelled &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<Document> layoutWithProgress(QWidget *parent, const PrintJob &job, Dialogs &dialogs, int progressDelayMs)
{
    return underProgress<Document>(parent, job, dialogs, progressDelayMs,
                                   [](const Report &report, const Layout::Progress &progress) { return Layout::run(report, progress); });
}

std::optional<PackedPages> layoutPackedWithProgress(QWidget *parent, const PrintJob &job, Dialogs &dialogs, int progressDelayMs)
{
    return underProgress<PackedPages>(parent, job, dialogs, progressDelayMs,
                                      [](const Report &report, const Layout::Progress &progress) { return Layout::pack(report, progress); });
}

void showPreview(QWidget *parent, const PrintJob &job, Dialogs &dialogs)
{
    std::optional<PackedPages> pages = layoutPackedWithProgress(parent, job, dialogs);
    if (!pages)
        return;
    PreviewDialog dialog(std::move(*pages), job, dialogs, parent);
    dialog.showMaximized();
    dialog.exec();
}

} // namespace reports

/*
 * Shows a finished report in a modal preview, holding its pages as PackedPages. The zoom and
 * navigation buttons drive a PageView that displays m_pages through a pointer, and printing, PDF
 * export and e-mail all read the same m_pages. The page spin box and the view update each other,
 * and a signal blocker stops the echo. One QPrinter lives as long as the dialog and is shared by
 * page set-up and printing.
 */
#include "reports/ui/PreviewDialog.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "reports/engine/PagePainter.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/TemplateError.h"
#include "reports/ui/PageView.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

namespace reports {

// Only declared in the header. The destructor is defaulted further down in this file, where this
// type is complete, as std::unique_ptr requires.
struct PreviewDialog::PrinterHolder
{
    QPrinter printer{QPrinter::HighResolution};
};

namespace {

QAction *toolAction(QToolBar *bar, const QString &objectName, const QString &text, QStyle::StandardPixmap icon)
{
    QAction *a = bar->addAction(bar->style()->standardIcon(icon), text);
    a->setObjectName(objectName);
    a->setToolTip(text);
    return a;
}

} // namespace

PreviewDialog::PreviewDialog(const Document &doc, const PrintJob &job, Dialogs &dialogs, QWidget *parent)
    : PreviewDialog(PackedPages(doc), job, dialogs, parent)
{
}

PreviewDialog::PreviewDialog(PackedPages pages, const PrintJob &job, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_pages(std::move(pages)), m_job(job), m_dialogs(dialogs), m_printer(std::make_unique<PrinterHolder>())
{
    setObjectName(QStringLiteral("PreviewDialog"));
    setWindowTitle(job.title.isEmpty() ? QStringLiteral("Visualização do relatório") : job.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 800);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("previewToolBar"));
    connect(toolAction(bar, QStringLiteral("actionPrint"), QStringLiteral("Imprimir"), QStyle::SP_DialogOkButton),
            &QAction::triggered, this, &PreviewDialog::print);
    connect(toolAction(bar, QStringLiteral("actionPageSetup"), QStringLiteral("Configurar página"), QStyle::SP_FileDialogDetailedView),
            &QAction::triggered, this, &PreviewDialog::pageSetup);
    connect(toolAction(bar, QStringLiteral("actionSavePdf"), QStringLiteral("Salvar em PDF"), QStyle::SP_DialogSaveButton),
            &QAction::triggered, this, &PreviewDialog::exportPdf);
    connect(toolAction(bar, QStringLiteral("actionQuickExport"), QStringLiteral("Exportação rápida em PDF"), QStyle::SP_DriveHDIcon),
            &QAction::triggered, this, &PreviewDialog::quickExport);
    // The e-mail button exists only when the job offers it, and email() still returns early when
    // no sending function was supplied.
    if (job.offerEmail)
        connect(toolAction(bar, QStringLiteral("actionEmail"), QStringLiteral("Enviar por e-mail"), QStyle::SP_CommandLink),
                &QAction::triggered, this, &PreviewDialog::email);
    bar->addSeparator();
    QAction *zoomIn = toolAction(bar, QStringLiteral("actionZoomIn"), QStringLiteral("Aumentar zoom"), QStyle::SP_ArrowUp);
    QAction *zoomOut = toolAction(bar, QStringLiteral("actionZoomOut"), QStringLiteral("Diminuir zoom"), QStyle::SP_ArrowDown);
    QAction *width = toolAction(bar, QStringLiteral("actionFitWidth"), QStringLiteral("Largura da página"), QStyle::SP_TitleBarMaxButton);
    QAction *whole = toolAction(bar, QStringLiteral("actionFitPage"), QStringLiteral("Página inteira"), QStyle::SP_TitleBarNormalButton);
    bar->addSeparator();
    QAction *first = toolAction(bar, QStringLiteral("actionFirstPage"), QStringLiteral("Primeira página"), QStyle::SP_MediaSkipBackward);
    QAction *prev = toolAction(bar, QStringLiteral("actionPreviousPage"), QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward);
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("pageNumber"));
    // The minimum stays 1 even for an empty report, whose count label then reads " de 0 ".
    m_pageBox->setRange(1, qMax(1, m_pages.size()));
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(QStringLiteral(" de %1 ").arg(m_pages.size()), bar);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    bar->addWidget(m_pageCount);
    QAction *next = toolAction(bar, QStringLiteral("actionNextPage"), QStringLiteral("Próxima página"), QStyle::SP_MediaSeekForward);
    QAction *last = toolAction(bar, QStringLiteral("actionLastPage"), QStringLiteral("Última página"), QStyle::SP_MediaSkipForward);
    bar->addSeparator();
    connect(toolAction(bar, QStringLiteral("actionClose"), QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton),
            &QAction::triggered, this, &QDialog::accept);

    m_view = new PageView(this);
    m_view->setObjectName(QStringLiteral("pageView"));
    // The view keeps a pointer to m_pages, not a copy.
    m_view->setPages(&m_pages);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view);

    connect(zoomIn, &QAction::triggered, this, [this] { m_view->setZoom(m_view->zoom() * 1.25); });
    connect(zoomOut, &QAction::triggered, this, [this] { m_view->setZoom(m_view->zoom() * 0.8); });
    connect(width, &QAction::triggered, m_view, &PageView::fitWidth);
    connect(whole, &QAction::triggered, m_view, &PageView::fitPage);
    connect(first, &QAction::triggered, this, [this] { showPage(0); });
    // Steps from the page the view reports as current; showPage clamps the result to the first or
    // last page.
    connect(prev, &QAction::triggered, this, [this] { showPage(m_view->currentPage() - 1); });
    connect(next, &QAction::triggered, this, [this] { showPage(m_view->currentPage() + 1); });
    connect(last, &QAction::triggered, this, [this] { showPage(m_pages.size() - 1); });
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) {
        // Scrolls only when the number typed names a page other than the current one.
        if (v - 1 != m_view->currentPage())
            m_view->goToPage(v - 1);
    });
    connect(m_view, &PageView::currentPageChanged, this, [this](int index) {
        // Without the blocker, valueChanged would call goToPage and snap the view to the top of
        // the page while the user scrolls through it.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setValue(index + 1);
    });
}

PreviewDialog::~PreviewDialog() = default;

void PreviewDialog::showPage(int index)
{
    m_view->goToPage(qBound(0, index, m_pages.size() - 1));
}

QString PreviewDialog::suggestedPdfName() const
{
    // A name given by the job wins. Otherwise the report title is used as the file name, or
    // "relatorio" when the title is empty.
    if (!m_job.pdfFileName.isEmpty())
        return m_job.pdfFileName;
    const QString base = m_pages.title.isEmpty() ? QStringLiteral("relatorio") : m_pages.title;
    return base + QStringLiteral(".pdf");
}

bool PreviewDialog::writePdf(const QString &path)
{
    // An empty cancel text leaves the progress dialog without a cancel button. It appears only if
    // writing takes over half a second, and it advances to the page count reported through the
    // callback.
    QProgressDialog progress(QStringLiteral("Gerando PDF..."), QString(), 0, m_pages.size(), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // The result of guarded decides whether the callers go on, so quickExport and email act only
    // after a successful write.
    return common::guarded(m_dialogs,
                           [&] { PdfExport::write(m_pages, path, [&progress](int done) { progress.setValue(done); }); });
}

void PreviewDialog::exportPdf()
{
    // The save dialog opens in the user's Documents folder with the suggested name filled in; an
    // empty path means it was cancelled.
    const QString start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(suggestedPdfName());
    const QString path = m_dialogs.chooseSaveFile(QStringLiteral("Salvar em PDF"), QStringLiteral("Arquivos PDF (*.pdf)"), start);
    if (!path.isEmpty())
        writePdf(path);
}

void PreviewDialog::quickExport()
{
    // Writes to the Documents folder under the suggested name with no file dialog, and says where
    // only after success.
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(suggestedPdfName());
    if (writePdf(path))
        m_dialogs.inform(QStringLiteral("Relatório exportado para ") + QDir::toNativeSeparators(path));
}

void PreviewDialog::email()
{
    if (!m_job.sendEmail)
        return;
    // QTemporaryDir removes the folder and the PDF when it goes out of scope at the end of this
    // method, so sendEmail must be done with the file before it returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(suggestedPdfName());
    if (writePdf(path))
        m_job.sendEmail(path);
}

void PreviewDialog::pageSetup()
{
    QPageSetupDialog dialog(&m_printer->printer, this);
    dialog.exec();
}

void PreviewDialog::print()
{
    QPrinter &printer = m_printer->printer;
    // Set on every print and before the dialog, so the dialog opens with the report's own page
    // size.
    printer.setPageLayout(PagePainter::pageLayout(m_pages.pageSize));
    // Full-page mode puts the painter's origin at the corner of the paper, which matches the paper
    // rectangle each page is painted into below.
    printer.setFullPage(true);
    printer.setFromTo(1, m_pages.size());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = 1, to = m_pages.size();
    if (printer.printRange() == QPrinter::PageRange) {
        // A range the dialog leaves unset reads as 0, which qMax turns into 1. With 10 pages, a
        // request for 3 to 99 prints 3 to 10.
        from = qMax(1, printer.fromPage());
        to = qMin(to, printer.toPage());
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = m_view->currentPage() + 1;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_dialogs.error(QStringLiteral("Não foi possível iniciar a impressão."));
        return;
    }
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    for (int i = from; i <= to; ++i) {
        // A new sheet starts before every page except the first.
        if (i > from)
            printer.newPage();
        PagePainter::paint(painter, m_pages.page(i - 1), m_pages.pageSize, QRectF(QPointF(0, 0), paper.size()));
    }
    painter.end();
}

} // namespace reports

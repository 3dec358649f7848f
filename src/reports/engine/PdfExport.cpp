/*
 * Writes report pages into one PDF through PdfPages, driven the same way by every write overload:
 * construct it, which begins the painter on the writer, add pages in order, then finish. The
 * overloads differ only in where pages come from: a Document, PackedPages fetched by index, or
 * pages handed over by Layout::stream. After each page the optional progress callback receives the
 * number of pages painted so far.
 */
#include "reports/engine/PdfExport.h"

#include "reports/engine/Layout.h"
#include "reports/engine/PagePainter.h"
#include "reports/engine/TemplateError.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace reports {

namespace {

// A PDF file open for pages of one size, painted one after another.
class PdfPages
{
public:
    // The page size is in millimetres; m_target is the same area in device dots (scaled by
    // kDotsPerMm), so each page fills the whole device page.
    PdfPages(const QString &path, const QString &title, const QSizeF &pageSize)
        : m_writer(path), m_path(path), m_target(0, 0, pageSize.width() * kDotsPerMm, pageSize.height() * kDotsPerMm),
          m_pageSize(pageSize)
    {
        // All writer settings are made before the painter begins on it, so they hold from the
        // first page.
        m_writer.setResolution(int(kLayoutDpi));
        m_writer.setCreator(QStringLiteral("Kestrova"));
        m_writer.setTitle(title);
        m_writer.setPageLayout(PagePainter::pageLayout(pageSize));
        if (!m_painter.begin(&m_writer))
            fail();
    }

    // The first page is already open once the painter has begun, so only the second and later
    // pages call newPage().
    void add(const Page &page)
    {
        if (m_count++ > 0)
            m_writer.newPage();
        PagePainter::paint(m_painter, page, m_pageSize, m_target);
    }
    int count() const { return m_count; }

    void finish()
    {
        if (!m_painter.end())
            fail();
    }

private:
    [[noreturn]] void fail() const
    {
        throw TemplateError(QStringLiteral("Não foi possível gravar o arquivo PDF: %1").arg(m_path));
    }

    // Declared before m_painter, so the writer is built first and destroyed after the painter that
    // paints on it.
    QPdfWriter m_writer;
    QPainter m_painter;
    QString m_path;
    QRectF m_target;
    QSizeF m_pageSize;
    int m_count = 0;
};

} // namespace

void PdfExport::write(const Document &doc, const QString &path, const Progress &progress)
{
    PdfPages pdf(path, doc.title, doc.pageSize);
    for (const Page &page : doc.pages) {
        pdf.add(page);
        if (progress)
            progress(pdf.count());
    }
    pdf.finish();
}

void PdfExport::write(const PackedPages &pages, const QString &path, const Progress &progress)
{
    PdfPages pdf(path, pages.title, pages.pageSize);
    for (int i = 0; i < pages.size(); ++i) {
        pdf.add(pages.page(i));
        if (progress)
            progress(pdf.count());
    }
    pdf.finish();
}

// The paper size comes from PageSetup::size(), already turned for landscape.
void PdfExport::write(const Report &report, const QString &path, const Progress &progress)
{
    PdfPages pdf(path, report.tmpl.title, report.tmpl.page.size());
    Layout::stream(report, [&](Page &&page) {
        pdf.add(page);
        if (progress)
            progress(pdf.count());
    });
    pdf.finish();
}

} // namespace reports

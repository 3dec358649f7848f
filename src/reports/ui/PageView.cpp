/*
 * Shows report pages stacked vertically in a scroll area, each sized from its millimetre
 * dimensions at 96 pixels per inch times the zoom. Pages come either from a Document or from
 * PackedPages; setting one clears the other, and m_packed is read first. Painting renders each
 * visible page into an image held in a QCache keyed by page index and costed in kilobytes, and a
 * new page source or a new zoom empties that cache. The scroll position decides the current page,
 * which is reported through currentPageChanged only when it changes.
 */
#include "reports/ui/PageView.h"

#include "reports/engine/PagePainter.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace reports {

namespace {
constexpr int kGap = 12;
constexpr double kScreenDpi = 96.0;
// The cache's total cost, in the same kilobyte unit as the per-image cost in paintEvent: 65536 KB,
// or 64 MB.
constexpr int kCacheKb = 64 * 1024;
} // namespace

PageView::PageView(QWidget *parent) : QAbstractScrollArea(parent), m_cache(kCacheKb)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
}

int PageView::pageCount() const
{
    return m_packed ? m_packed->size() : (m_doc ? int(m_doc->pages.size()) : 0);
}

QSizeF PageView::pageSize() const
{
    return m_packed ? m_packed->pageSize : (m_doc ? m_doc->pageSize : QSizeF());
}

Page PageView::pageAt(int index) const
{
    return m_packed ? m_packed->page(index) : m_doc->pages.at(index);
}

void PageView::setPages(const PackedPages *pages)
{
    m_doc = nullptr;
    m_packed = pages;
    showNewPages();
}

void PageView::setDocument(const Document *doc)
{
    m_packed = nullptr;
    m_doc = doc;
    showNewPages();
}

void PageView::showNewPages()
{
    // The cached images are keyed by page index and belong to the old pages. m_lastPage is reset
    // so that the next scroll reports the page again.
    m_cache.clear();
    m_lastPage = -1;
    updateScrollBars();
    viewport()->update();
    emit currentPageChanged(currentPage());
}

void PageView::setZoom(double zoom)
{
    // Out-of-range values are clamped, so Ctrl-wheel steps past a limit end exactly at 0.1 or 8
    // and then change nothing.
    zoom = qBound(0.1, zoom, 8.0);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // This is read before m_zoom changes, because currentPage divides by the page height at the
    // old zoom.
    const int page = currentPage();
    m_zoom = zoom;
    m_cache.clear();
    updateScrollBars();
    goToPage(page);
    viewport()->update();
    emit zoomChanged(m_zoom);
}

void PageView::fitWidth()
{
    if (!hasPages())
        return;
    // An A4 page 210 mm wide is about 793.7 pixels at zoom 1, so a viewport 824 pixels wide gives
    // (824 - 24) / 793.7, about 1.008.
    const double pageWidth = pageSize().width() / 25.4 * kScreenDpi;
    setZoom((viewport()->width() - 2 * kGap) / pageWidth);
}

void PageView::fitPage()
{
    if (!hasPages())
        return;
    const double w = pageSize().width() / 25.4 * kScreenDpi;
    const double h = pageSize().height() / 25.4 * kScreenDpi;
    setZoom(qMin((viewport()->width() - 2 * kGap) / w, (viewport()->height() - 2 * kGap) / h));
}

QSize PageView::pagePixels() const
{
    if (!hasPages())
        return {};
    return QSize(qRound(pageSize().width() / 25.4 * kScreenDpi * m_zoom),
                 qRound(pageSize().height() / 25.4 * kScreenDpi * m_zoom));
}

int PageView::pageTop(int index) const
{
    // At zoom 1 an A4 page is 1123 pixels tall, so page 0 starts at 12 and page 1 at 12 + 1135 =
    // 1147.
    return kGap + index * (pagePixels().height() + kGap);
}

int PageView::currentPage() const
{
    if (!hasPages() || pageCount() == 0)
        return -1;
    const int step = pagePixels().height() + kGap;
    // The current page is the one under the point a third of the way down the viewport. With a
    // scroll of 1000 and a viewport 600 pixels tall the point is at 1200, and 1200 / 1135 gives
    // page 1 for A4 at zoom 1.
    const int middle = verticalScrollBar()->value() + viewport()->height() / 3;
    return qBound(0, middle / qMax(1, step), pageCount() - 1);
}

void PageView::goToPage(int index)
{
    if (!hasPages() || index < 0 || index >= pageCount())
        return;
    // Puts the gap above the page at the top of the viewport; the scroll bar clamps any value past
    // its range.
    verticalScrollBar()->setValue(pageTop(index) - kGap);
}

void PageView::updateScrollBars()
{
    const QSize page = pagePixels();
    const int pages = pageCount();
    const int total = pages * (page.height() + kGap) + kGap;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, total - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, qMax(0, page.width() + 2 * kGap - viewport()->width()));
}

void PageView::paintEvent(QPaintEvent *)
{
    if (!hasPages())
        return;
    QPainter p(viewport());
    const QSize size = pagePixels();
    const qreal ratio = devicePixelRatioF();
    const int x = qMax(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const int scroll = verticalScrollBar()->value();
    const int step = size.height() + kGap;
    const int first = qMax(0, (scroll - kGap) / qMax(1, step));
    // This is the size of an RGB32 image at four bytes per device pixel, in kilobytes plus one so
    // no image costs zero. An A4 page at zoom 1 and ratio 1 gives 794 x 1123 x 4 / 1024 + 1 =
    // 3484, so about 18 pages fit in the cache.
    const qint64 imageKb = qint64(size.width() * ratio) * qint64(size.height() * ratio) * 4 / 1024 + 1;
    for (int i = first; i < pageCount(); ++i) {
        const int y = pageTop(i) - scroll;
        if (y > viewport()->height())
            break;
        const QRect pageRect(x, y, size.width(), size.height());
        p.fillRect(pageRect.translated(3, 3), QColor(0, 0, 0, 80));
        // QCache refuses and deletes an object that costs more than its whole capacity, so such a
        // page skips the cache.
        if (imageKb > m_cache.maxCost()) {
            paintDirect(p, i, pageRect);
            continue;
        }
        QImage *image = m_cache.object(i);
        if (!image) {
            image = new QImage(size * ratio, QImage::Format_RGB32);
            image->setDevicePixelRatio(ratio);
            image->fill(Qt::white);
            QPainter ip(image);
            PagePainter::paint(ip, pageAt(i), pageSize(), QRectF(QPointF(0, 0), QSizeF(size)));
            ip.end();
            m_cache.insert(i, image, int(imageKb));
            // insert owns the image from here on, so the image is looked up again rather than
            // trusting the old pointer.
            image = m_cache.object(i);
            if (!image)
                continue;
        }
        p.drawImage(QPoint(x, y), *image);
    }
}

void PageView::paintDirect(QPainter &p, int index, const QRect &pageRect)
{
    // A page too big for the cache at this zoom is painted straight onto the viewport,
    // clipped to what shows, every time it is exposed.
    p.save();
    p.setClipRect(pageRect.intersected(viewport()->rect()));
    p.fillRect(pageRect, Qt::white);
    PagePainter::paint(p, pageAt(index), pageSize(), QRectF(pageRect));
    p.restore();
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // 0.8 is the inverse of 1.25, so one step in and one step out return to the same zoom
        // unless a limit was hit. A vertical delta of zero counts as zooming out.
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PageView::scrollContentsBy(int, int)
{
    // Repaints the whole viewport instead of shifting pixels, and emits only when the page under
    // the viewport changes.
    viewport()->update();
    const int page = currentPage();
    if (page != m_lastPage) {
        m_lastPage = page;
        emit currentPageChanged(page);
    }
}

} // namespace reports

#pragma once

#include "reports/engine/Document.h"
#include "reports/engine/PackedPages.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>

class QPainter;

namespace reports {

// Pages of a document one under the other, painted on demand into a bounded cache, so
// memory stays the same whatever the page count.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit PageView(QWidget *parent = nullptr);

    void setDocument(const Document *doc);
    void setPages(const PackedPages *pages); // a long report's pages, unpacked as they show
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();
    int currentPage() const;
    void goToPage(int index);
    int cachedPages() const { return m_cache.count(); }

signals:
    void currentPageChanged(int index);
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize pagePixels() const;
    int pageTop(int index) const;
    void updateScrollBars();
    void paintDirect(QPainter &p, int index, const QRect &pageRect);

    void showNewPages();
    bool hasPages() const { return m_doc || m_packed; }
    int pageCount() const;
    QSizeF pageSize() const;
    Page pageAt(int index) const;

    const Document *m_doc = nullptr;
    const PackedPages *m_packed = nullptr;
    double m_zoom = 1.0;
    QCache<int, QImage> m_cache;
    int m_lastPage = -1;
};

} // namespace reports

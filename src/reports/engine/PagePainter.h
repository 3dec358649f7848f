#pragma once

#include "reports/engine/Document.h"

#include <QImage>
#include <QPageLayout>
#include <QRectF>

class QPainter;

namespace reports {

// Paints laid-out pages: one function for PDF writers, printers and images.
class PagePainter
{
public:
    // Paints page onto painter, mapping the paper (pageSize, millimetres) onto target
    // (device coordinates) at one scale for both directions. Does not fill the background.
    static void paint(QPainter &painter, const Page &page, const QSizeF &pageSize, const QRectF &target);

    // Paper of pageSize (millimetres, as laid out) for a printer or PDF writer: a wide page is
    // the portrait paper turned to landscape, which is what printer drivers expect.
    static QPageLayout pageLayout(const QSizeF &pageSize);

    // The page as a white image at dpi dots per inch.
    static QImage toImage(const Document &doc, int pageIndex, double dpi);
};

} // namespace reports

#pragma once

#include "reports/engine/Document.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace reports {

// Paints laid-out pages: one function for PDF writers, printers and images.
class PagePainter
{
public:
    // Paints page onto painter, mapping the paper (pageSize, millimetres) onto target
    // (device coordinates). Does not fill the background.
    static void paint(QPainter &painter, const Page &page, const QSizeF &pageSize, const QRectF &target);

    // The page as a white image at dpi dots per inch.
    static QImage toImage(const Document &doc, int pageIndex, double dpi);
};

} // namespace reports

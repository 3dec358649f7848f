/*
 * Paints a laid-out page with QPainter, in dots, onto any device. paint scales the page's
 * millimetre size to fit the target rectangle, then walks the items in order and dispatches on
 * each kind. Text and images get their frame before their content, lines and rectangles use the
 * style's pen, and codes are encoded through a cache kept across calls. pageLayout gives the
 * printer page setup for a page size, and toImage renders one page to a raster through the same
 * paint.
 */
#include "reports/engine/PagePainter.h"

#include "reports/engine/Barcode.h"
#include "reports/engine/Template.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace reports {

namespace {

QRectF dots(const QRectF &mm)
{
    // Millimetres become dots by scaling each coordinate by kDotsPerMm.
    return QRectF(mm.x() * kDotsPerMm, mm.y() * kDotsPerMm, mm.width() * kDotsPerMm, mm.height() * kDotsPerMm);
}

// Recently encoded codes: a page is often painted several times (preview, zoom, PDF).
const BarcodeShape &shapeFor(PageItem::Kind kind, const QString &data)
{
    static QCache<QString, BarcodeShape> cache(256);
    // The prefix keeps a QR code and a Code 128 of the same data apart in the cache.
    const QString key = (kind == PageItem::Kind::QrCode ? u'Q' : u'C') + data;
    if (BarcodeShape *s = cache.object(key))
        return *s;
    auto *shape = new BarcodeShape(Barcode::encode(
        kind == PageItem::Kind::QrCode ? Barcode::Type::QrCode : Barcode::Type::Code128, data));
    // QCache takes ownership of the shape and deletes it on eviction, once more than 256 entries
    // at the default cost of one are held.
    cache.insert(key, shape);
    return *shape;
}

QPen pen(const ItemStyle &s)
{
    QPen p(s.color);
    // A width of zero would give Qt a cosmetic one-pixel pen at any scale, so widths are held to
    // at least 0.01 mm. The flat cap ends a line exactly at its endpoints.
    p.setWidthF(qMax(0.01, s.penWidth) * kDotsPerMm);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

void paintFrame(QPainter &p, const ItemStyle &s, const QRectF &r)
{
    if (s.fill.isValid())
        p.fillRect(r, s.fill);
    if (!s.frame)
        return;
    p.setPen(pen(s));
    // A full frame is drawn as one rectangle with no brush, so the fill painted above stays
    // visible; other masks draw only their own sides.
    if (s.frame == FrameAll) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        return;
    }
    if (s.frame & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
    if (s.frame & FrameTop) p.drawLine(r.topLeft(), r.topRight());
    if (s.frame & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
    if (s.frame & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
}

// A line of justified text: its words spread over the width, except on the last line of a
// paragraph, which keeps its natural spacing.
void paintJustified(QPainter &p, const QFontMetricsF &fm, const QString &line, const QPointF &origin, double width)
{
    // A line ending in the kParagraphEnd marker is drawn with natural spacing, the marker dropped.
    if (line.endsWith(kParagraphEnd)) {
        p.drawText(origin, line.chopped(1));
        return;
    }
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    // A single word has no gap to widen and is drawn as is.
    if (words.size() < 2) {
        p.drawText(origin, line);
        return;
    }
    double inked = 0;
    for (const QString &w : words)
        inked += fm.horizontalAdvance(w);
    // The gap is the leftover width shared between words, never less than a space. Example: width
    // 100 with three words inking 80 gives a gap of (100 - 80) / 2 = 10. If the words inked 110,
    // the gap falls back to a space width.
    const double gap = qMax(fm.horizontalAdvance(u' '), (width - inked) / (words.size() - 1));
    double x = origin.x();
    for (const QString &w : words) {
        p.drawText(QPointF(x, origin.y()), w);
        x += fm.horizontalAdvance(w) + gap;
    }
}

void paintText(QPainter &p, const PageItem &item, const QRectF &r)
{
    const ItemStyle &s = *item.style;
    if (item.lines.isEmpty())
        return;
    const QFontMetricsF fm(s.font);
    const double lh = s.lineHeight * kDotsPerMm;
    const double pad = kTextPadding * kDotsPerMm;
    const double total = item.lines.size() * lh;
    // Text is top-aligned by default, with vertical padding. Centred text is placed without
    // padding, and bottom-aligned text keeps the padding below it.
    double top = r.top() + kTextVPadding * kDotsPerMm;
    if (s.align & Qt::AlignVCenter)
        top = r.top() + (r.height() - total) / 2;
    else if (s.align & Qt::AlignBottom)
        top = r.bottom() - total - kTextVPadding * kDotsPerMm;
    const double ascent = s.ascent * kDotsPerMm;
    QList<QPointF> origins;
    origins.reserve(item.lines.size());
    // Half a dot of tolerance keeps rounding from turning text that fits into clipped text.
    bool overflows = top < r.top() - 0.5 || top + total > r.bottom() + 0.5;
    for (int i = 0; i < item.lines.size(); ++i) {
        const double w = fm.horizontalAdvance(item.lines.at(i));
        double x = r.left() + pad;
        if (s.align & (Qt::AlignRight | Qt::AlignHCenter))
            x = (s.align & Qt::AlignRight) ? r.right() - pad - w : r.left() + (r.width() - w) / 2;
        overflows = overflows || x < r.left() || x + w > r.right();
        // Each origin is a baseline: the line's top plus the style's ascent.
        origins.append(QPointF(x, top + i * lh + ascent));
    }
    // Text that does not fit is clipped to its box, so a long name or result never prints
    // over its neighbour; text that fits is drawn unclipped, which keeps PDFs small.
    if (overflows) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    p.setFont(s.font);
    p.setPen(s.color);
    for (int i = 0; i < item.lines.size(); ++i) {
        const QString &line = item.lines.at(i);
        // Justified lines spread over the box's width less the padding on both sides.
        if (s.align & Qt::AlignJustify)
            paintJustified(p, fm, line, origins.at(i), r.width() - 2 * pad);
        else
            p.drawText(origins.at(i), line);
    }
    if (overflows)
        p.restore();
}

void paintImage(QPainter &p, const PageItem &item, const QRectF &r)
{
    if (item.image.isNull())
        return;
    QRectF target = r;
    if (item.style->keepAspect) {
        // Scaled to the box with its proportions and centred in it, as a logo or a signature
        // over its name line is placed.
        QSizeF size = item.image.size();
        size.scale(r.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(), size);
        target.moveCenter(r.center());
    }
    p.drawImage(target, item.image);
}

} // namespace

void PagePainter::paint(QPainter &painter, const Page &page, const QSizeF &pageSize, const QRectF &target)
{
    painter.save();
    painter.translate(target.topLeft());
    // One factor for both axes keeps the page's proportions, with the page placed at the target's
    // top-left. Example: a target twice the page's dot width and three times its height scales by
    // 2, leaving a third of the height empty.
    const double k = qMin(target.width() / (pageSize.width() * kDotsPerMm), target.height() / (pageSize.height() * kDotsPerMm));
    painter.scale(k, k);
    // Antialiasing is off so rules and frames stay sharp, while text and scaled images are
    // smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem &item : page.items) {
        const QRectF r = dots(item.rect);
        const ItemStyle &s = *item.style;
        switch (item.kind) {
        case PageItem::Kind::Text:
            paintFrame(painter, s, r);
            paintText(painter, item, r);
            break;
        case PageItem::Kind::Line:
            painter.setPen(pen(s));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Rectangle: {
            painter.setPen(pen(s));
            painter.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            break;
        }
        case PageItem::Kind::Image:
            paintFrame(painter, s, r);
            paintImage(painter, item, r);
            break;
        case PageItem::Kind::Code128:
        case PageItem::Kind::QrCode:
            // A code with no text draws nothing, and only the first line is encoded.
            if (!item.lines.isEmpty())
                Barcode::paint(painter, shapeFor(item.kind, item.lines.first()), r, item.kind == PageItem::Kind::QrCode);
            break;
        }
    }
    painter.restore();
}

QPageLayout PagePainter::pageLayout(const QSizeF &pageSize)
{
    // QPageSize is given the portrait size, and the orientation says which way it lies. Example:
    // 297 × 210 mm becomes a 210 × 297 page in landscape.
    const bool wide = pageSize.width() > pageSize.height();
    const QSizeF portrait = wide ? pageSize.transposed() : pageSize;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

QImage PagePainter::toImage(const Document &doc, int pageIndex, double dpi)
{
    // Pixels come from millimetres at dpi: 210 mm at 300 dpi is 210 / 25.4 × 300 ≈ 2480.3, rounded
    // to 2480.
    const QSize size(qRound(doc.pageSize.width() / 25.4 * dpi), qRound(doc.pageSize.height() / 25.4 * dpi));
    QImage image(size, QImage::Format_RGB32);
    // Dots per metre are dpi over 0.0254 m, so 300 dpi gives 11811, recording the resolution in
    // the image.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A Format_RGB32 image starts with uninitialised pixels, so it is whitened before painting.
    image.fill(Qt::white);
    QPainter p(&image);
    // The target is the whole image, so the page fills it at the given resolution.
    paint(p, doc.pages.at(pageIndex), doc.pageSize, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace reports

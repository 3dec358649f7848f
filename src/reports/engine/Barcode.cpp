/*
 * Encodes text with libzint into a BarcodeShape measured in modules rather than pixels, and paints
 * such a shape scaled into a target rectangle as filled black rectangles. encode keeps only zint's
 * bar rectangles and turns off the human-readable text, so paint can stretch the bars to any size.
 */
#include "reports/engine/Barcode.h"

#include <QPainter>

#include <zint.h>

#include <memory>

namespace reports {

BarcodeShape Barcode::encode(Type type, const QString &data)
{
    BarcodeShape shape;
    if (data.isEmpty())
        return shape;
    // ZBarcode_Delete runs on every return path, including the failures below.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        return shape;
    symbol->symbology = type == Type::Code128 ? BARCODE_CODE128 : BARCODE_QRCODE;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->scale = 0.5f; // one module per vector unit
    if (type == Type::QrCode)
        symbol->option_1 = 2; // error correction M
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()),
                                                     int(utf8.size()), 0);
    // Results below ZINT_ERROR are warnings and still yield a shape.
    if (rc >= ZINT_ERROR || !symbol->vector)
        return shape;
    // Vector units are half modules at scale 0.5 in zint's convention: normalise to the
    // symbol's own width in modules.
    const double unit = symbol->vector->width / double(qMax(1, symbol->width));
    shape.size = QSizeF(symbol->vector->width / unit, symbol->vector->height / unit);
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
        if (r->colour == -1 || r->colour == 7)
            shape.bars.append(QRectF(r->x / unit, r->y / unit, r->width / unit, r->height / unit));
    return shape;
}

void Barcode::paint(QPainter &painter, const BarcodeShape &shape, const QRectF &target, bool keepAspect)
{
    if (shape.isEmpty() || target.isEmpty())
        return;
    double sx = target.width() / shape.size.width();
    double sy = target.height() / shape.size.height();
    QPointF origin = target.topLeft();
    // Uses the smaller scale on both axes and centres the result: a 21 by 21 shape in a 40 by 30
    // target scales by 30/21, leaving 5 on each side horizontally.
    if (keepAspect) {
        const double s = qMin(sx, sy);
        origin += QPointF((target.width() - s * shape.size.width()) / 2, (target.height() - s * shape.size.height()) / 2);
        sx = sy = s;
    }
    QList<QRectF> bars;
    bars.reserve(shape.bars.size());
    for (const QRectF &r : shape.bars)
        bars.append(QRectF(origin.x() + r.x() * sx, origin.y() + r.y() * sy, r.width() * sx, r.height() * sy));
    // save and restore leave the caller's pen and brush as they were.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRects(bars.constData(), int(bars.size()));
    painter.restore();
}

} // namespace reports

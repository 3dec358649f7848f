#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace reports {

// A bar code or QR code as vector rectangles, encoded by libzint.
struct BarcodeShape
{
    QSizeF size;            // in modules
    QList<QRectF> bars;     // dark rectangles, in modules
    bool isEmpty() const { return bars.isEmpty(); }
};

class Barcode
{
public:
    enum class Type { Code128, QrCode };

    // Empty shape when the data cannot be encoded (empty text, invalid characters).
    static BarcodeShape encode(Type type, const QString &data);

    // Paints the shape into target; QR codes keep square modules when keepAspect is set.
    static void paint(QPainter &painter, const BarcodeShape &shape, const QRectF &target, bool keepAspect);
};

} // namespace reports

#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <memory>

namespace reports {

// Resolution of the layout's text measurement, in dots per inch. Layout and painting both
// use fonts sized in these dots, so lines break the same way on screen, paper and PDF.
constexpr double kLayoutDpi = 600.0;
constexpr double kDotsPerMm = kLayoutDpi / 25.4;

// Look of a printed item, shared by every item printed from the same template object.
struct ItemStyle
{
    QFont font;                 // pixel size in layout dots
    QColor color = Qt::black;
    QColor fill;
    unsigned char frame = 0;    // FrameEdge bits
    double penWidth = 0.2;      // millimetres
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    double lineHeight = 0;      // millimetres
    double ascent = 0;          // millimetres
    bool keepAspect = true;
};

// One positioned thing on a laid-out page; rect in millimetres from the paper's corner.
struct PageItem
{
    enum class Kind : unsigned char { Text, Line, Rectangle, Image, Code128, QrCode };
    Kind kind = Kind::Text;
    QRectF rect;
    QStringList lines;          // Text: the broken lines; barcodes: the data in lines[0]
    QImage image;
    std::shared_ptr<const ItemStyle> style;
};

struct Page
{
    QList<PageItem> items;
};

// The result of a layout pass: pages of positioned items, ready to paint.
struct Document
{
    QSizeF pageSize;            // millimetres
    QString title;
    QList<Page> pages;
};

// Ends the last line of each paragraph of a justified text, which is not stretched to the
// full width; it is never painted.
constexpr QChar kParagraphEnd(0x2029);

// Padding inside a text object, millimetres.
constexpr double kTextPadding = 0.5;
constexpr double kTextVPadding = 0.3;

} // namespace reports

/*
 * Paints the menu's icons at run time. Each name maps through styles() to a colour and a drawing
 * function. paint() fills a rounded gradient tile with that colour, then moves and scales the
 * painter so the function's 100 x 100 drawing fills the middle 70 percent of the tile. icon()
 * paints the same style at 48, 96 and 192 pixels, giving the QIcon a pixmap for each size;
 * colour() returns only the table's colour. Names not in the table get the neutral colour and an
 * empty glyph, which paint() skips, so they show a plain tile. The glyph functions switch between
 * outline() for white strokes and solid() for white fills as each shape needs.
 */
#include "shell/ui/MenuIcons.h"

#include "common/ui/AppStyle.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>

namespace shell {

namespace {

// Every pictogram is drawn in a 100 x 100 box; the painter scales it to the tile.
using Glyph = std::function<void(QPainter &)>;

// Default stroke width in the 100-unit glyph box. paint() scales it with the glyph, so on the
// 96-pixel icon it is about 6.5 * (96 * 0.94 * 0.7 / 100) ≈ 4.1 pixels.
constexpr qreal kStroke = 6.5;

// White, with round caps and joins, so line ends and corners come out rounded.
QPen pen(qreal width = kStroke)
{
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Strokes without fill. Later shapes in the same glyph keep this pen and brush until solid() or
// another outline() changes them.
void outline(QPainter &p, qreal width = kStroke)
{
    p.setPen(pen(width));
    p.setBrush(Qt::NoBrush);
}

// Fills with no pen, so a filled shape covers exactly its geometry and is not widened by a stroke.
void solid(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
}

// The clip spans y 13 to 27 and is filled after the board's outline, so it covers the board's top
// edge at y 20. The three text lines use a thinner 5-unit pen.
void clipboard(QPainter &p)
{
    outline(p);
    p.drawRoundedRect(QRectF(26, 20, 48, 64), 6, 6);
    solid(p);
    p.drawRoundedRect(QRectF(38, 13, 24, 14), 4, 4);
    outline(p, 5);
    for (int y : {42, 55, 68})
        p.drawLine(QPointF(36, y), QPointF(64, y));
}

// Below the filled display is a 3 x 3 grid of keys, with centres at x 40, 50, 60 and y 48, 59, 70.
void calculator(QPainter &p)
{
    outline(p);
    p.drawRoundedRect(QRectF(28, 14, 44, 72), 6, 6);
    solid(p);
    p.drawRoundedRect(QRectF(36, 22, 28, 14), 2, 2);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawEllipse(QPointF(40 + col * 10, 48 + row * 11), 3.6, 3.6);
}

// The header band is filled over the top of the outline. The two rings, from y 16 to 30, are
// stroked again so they cross the band. The 2 x 4 day squares start at x 27, 40, 53, 66.
void calendar(QPainter &p)
{
    outline(p);
    p.drawRoundedRect(QRectF(18, 24, 64, 58), 6, 6);
    solid(p);
    p.drawRect(QRectF(18, 24, 64, 14));
    outline(p);
    p.drawLine(QPointF(34, 16), QPointF(34, 30));
    p.drawLine(QPointF(66, 16), QPointF(66, 30));
    solid(p);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(27 + col * 13, 47 + row * 14, 7, 7));
}

// An outlined note with an outlined central circle and two small solid dots on its centre line.
void banknote(QPainter &p)
{
    outline(p);
    p.drawRoundedRect(QRectF(12, 28, 76, 44), 6, 6);
    p.drawEllipse(QPointF(50, 50), 11, 11);
    solid(p);
    p.drawEllipse(QPointF(24, 50), 3.5, 3.5);
    p.drawEllipse(QPointF(76, 50), 3.5, 3.5);
}

// The page path cuts its top-right corner from (60, 12) to (76, 28). The first polyline draws the
// fold, and the second draws a check mark on the page.
void report(QPainter &p)
{
    QPainterPath page;
    page.moveTo(26, 12);
    page.lineTo(60, 12);
    page.lineTo(76, 28);
    page.lineTo(76, 88);
    page.lineTo(26, 88);
    page.closeSubpath();
    outline(p);
    p.drawPath(page);
    p.drawPolyline(QPolygonF{QPointF(60, 12), QPointF(60, 28), QPointF(76, 28)});
    p.drawPolyline(QPolygonF{QPointF(36, 58), QPointF(46, 68), QPointF(66, 44)});
}

// A 14-wide ellipse inside the circle gives the meridians, and a full-width line gives the
// equator. Two shorter, thinner lines give the parallels.
void globe(QPainter &p)
{
    outline(p);
    p.drawEllipse(QPointF(50, 50), 34, 34);
    p.drawEllipse(QPointF(50, 50), 14, 34);
    p.drawLine(QPointF(16, 50), QPointF(84, 50));
    outline(p, 4.5);
    p.drawLine(QPointF(22, 33), QPointF(78, 33));
    p.drawLine(QPointF(22, 67), QPointF(78, 67));
}

// The filled band is the header row. The lines at y 46 and 62 and at x 39 and 61 split the body
// into a 3 x 3 grid of cells.
void sheet(QPainter &p)
{
    outline(p);
    p.drawRoundedRect(QRectF(16, 20, 68, 60), 5, 5);
    solid(p);
    p.drawRect(QRectF(16, 20, 68, 13));
    outline(p, 4.5);
    for (int y : {46, 62})
        p.drawLine(QPointF(16, y), QPointF(84, y));
    for (int x : {39, 61})
        p.drawLine(QPointF(x, 33), QPointF(x, 80));
}

// The whole painter is rotated 30 degrees about the box centre (50, 50) and not turned back;
// paint() draws nothing after the glyph. The liquid reuses the tube's rounded bottom and is filled
// first, so the tube's outline is drawn over its edge.
void testTube(QPainter &p)
{
    p.translate(50, 50);
    p.rotate(30);
    p.translate(-50, -50);
    QPainterPath tube;
    tube.moveTo(40, 14);
    tube.lineTo(40, 74);
    tube.arcTo(QRectF(40, 64, 20, 20), 180, 180);
    tube.lineTo(60, 14);
    QPainterPath liquid;
    liquid.moveTo(40, 50);
    liquid.lineTo(40, 74);
    liquid.arcTo(QRectF(40, 64, 20, 20), 180, 180);
    liquid.lineTo(60, 50);
    liquid.closeSubpath();
    solid(p);
    p.drawPath(liquid);
    outline(p);
    p.drawPath(tube);
    p.drawLine(QPointF(34, 14), QPointF(66, 14));
}

// OddEvenFill turns the circle added at the head into a hole. The pin fills as one shape with a
// see-through dot.
void pin(QPainter &p)
{
    QPainterPath path;
    path.moveTo(50, 88);
    path.cubicTo(40, 70, 22, 56, 22, 40);
    path.arcTo(QRectF(22, 12, 56, 56), 180, -180);
    path.cubicTo(78, 56, 60, 70, 50, 88);
    path.addEllipse(QPointF(50, 40), 11, 11);
    path.setFillRule(Qt::OddEvenFill);
    solid(p);
    p.drawPath(path);
}

// Two horizontal arrows pointing opposite ways, one above the other, each a line with a chevron
// head.
void exchange(QPainter &p)
{
    outline(p);
    p.drawLine(QPointF(18, 36), QPointF(78, 36));
    p.drawPolyline(QPolygonF{QPointF(64, 22), QPointF(80, 36), QPointF(64, 50)});
    p.drawLine(QPointF(82, 64), QPointF(22, 64));
    p.drawPolyline(QPolygonF{QPointF(36, 50), QPointF(20, 64), QPointF(36, 78)});
}

// The liquid follows the inside of the flask's sloping walls up to y 62. It is filled before the
// body outline so the outline stays on top.
void flask(QPainter &p)
{
    QPainterPath body;
    body.moveTo(42, 14);
    body.lineTo(42, 38);
    body.lineTo(20, 80);
    body.quadTo(18, 86, 25, 86);
    body.lineTo(75, 86);
    body.quadTo(82, 86, 80, 80);
    body.lineTo(58, 38);
    body.lineTo(58, 14);
    QPainterPath liquid;
    liquid.moveTo(30, 62);
    liquid.lineTo(70, 62);
    liquid.lineTo(78, 78);
    liquid.quadTo(79, 82, 74, 82);
    liquid.lineTo(26, 82);
    liquid.quadTo(21, 82, 22, 78);
    liquid.closeSubpath();
    solid(p);
    p.drawPath(liquid);
    outline(p);
    p.drawPath(body);
    p.drawLine(QPointF(36, 14), QPointF(64, 14));
}

// The filled sheet at y 58 to 86 covers the lower edge of the body and hangs below it.
void printer(QPainter &p)
{
    outline(p);
    p.drawRect(QRectF(32, 14, 36, 22));
    p.drawRoundedRect(QRectF(14, 36, 72, 32), 6, 6);
    solid(p);
    p.drawRect(QRectF(30, 58, 40, 28));
    p.drawEllipse(QPointF(74, 46), 3.5, 3.5);
    // The printed lines on the sheet, in the tile's shade showing through.
    p.setPen(QPen(QColor(0, 0, 0, 70), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(37, 68), QPointF(63, 68));
    p.drawLine(QPointF(37, 77), QPointF(57, 77));
}

// Eight teeth, each a 14 x 18 rectangle standing 20 to 38 units above the origin, are rotated by i
// * 45 degrees about (50, 50). They reach into the 27-radius ring, so united() merges them into
// one outline. Subtracting the hole leaves a real gap rather than a white disc.
void gear(QPainter &p)
{
    QPainterPath teeth;
    const int count = 8;
    for (int i = 0; i < count; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-7, -38, 14, 18), 2, 2);
        QTransform t;
        t.translate(50, 50);
        t.rotate(i * 360.0 / count);
        teeth.addPath(t.map(tooth));
    }
    QPainterPath ring;
    ring.addEllipse(QPointF(50, 50), 27, 27);
    QPainterPath hole;
    hole.addEllipse(QPointF(50, 50), 11, 11);
    solid(p);
    p.drawPath(teeth.united(ring).subtracted(hole));
}

void database(QPainter &p)
{
    outline(p);
    p.drawEllipse(QRectF(22, 14, 56, 18));
    p.drawLine(QPointF(22, 23), QPointF(22, 77));
    p.drawLine(QPointF(78, 23), QPointF(78, 77));
    // drawArc takes angles in sixteenths of a degree. A start of 180 with a sweep of 180 draws the
    // lower half of each ellipse, giving the cylinder's bottom and its two bands.
    p.drawArc(QRectF(22, 68, 56, 18), 180 * 16, 180 * 16);
    p.drawArc(QRectF(22, 32, 56, 18), 180 * 16, 180 * 16);
    p.drawArc(QRectF(22, 50, 56, 18), 180 * 16, 180 * 16);
}

// Three thick horizontal bars.
void lines(QPainter &p)
{
    outline(p, 8);
    for (int y : {28, 50, 72})
        p.drawLine(QPointF(20, y), QPointF(80, y));
}

// The arc starts at 60 degrees and runs 300 degrees clockwise to 120 degrees. This leaves a
// 60-degree gap centred on the top, where the vertical line stands.
void power(QPainter &p)
{
    outline(p, 8);
    p.drawArc(QRectF(20, 22, 60, 60), 60 * 16, -300 * 16);
    p.drawLine(QPointF(50, 14), QPointF(50, 48));
}

// Two thick diagonals from corner to corner.
void cross(QPainter &p)
{
    outline(p, 9);
    p.drawLine(QPointF(26, 26), QPointF(74, 74));
    p.drawLine(QPointF(74, 26), QPointF(26, 74));
}

// A line runs left to right, turns back through a half circle, and returns leftwards below. The
// chevron at its start makes the arrowhead.
void back(QPainter &p)
{
    outline(p, 8);
    QPainterPath path;
    path.moveTo(30, 40);
    path.lineTo(62, 40);
    path.arcTo(QRectF(44, 40, 36, 36), 90, -180);
    path.lineTo(34, 76);
    p.drawPath(path);
    p.drawPolyline(QPolygonF{QPointF(42, 26), QPointF(28, 40), QPointF(42, 54)});
}

// A tile's colour and pictogram; an empty glyph gives a bare tile.
struct Style
{
    QColor colour;
    Glyph glyph;
};

// Built once, on the first call, as a function-local static, and shared after that. Keys must
// match the name exactly, case included.
const QHash<QString, Style> &styles()
{
    static const QHash<QString, Style> map = {
        {QStringLiteral("Requisicoes"), {QColor(0x1f, 0x6f, 0xb5), clipboard}},
        {QStringLiteral("Orcamento"), {QColor(0x2e, 0x8b, 0x57), calculator}},
        {QStringLiteral("Agendamentos"), {QColor(0xd9, 0x7a, 0x1e), calendar}},
        {QStringLiteral("Caixa"), {QColor(0x1e, 0x90, 0x6b), banknote}},
        {QStringLiteral("Laudos"), {QColor(0x6a, 0x4c, 0xa8), report}},
        {QStringLiteral("Internet"), {QColor(0x12, 0x8f, 0xb0), globe}},
        {QStringLiteral("Mapas"), {QColor(0x3b, 0x7d, 0x3b), sheet}},
        {QStringLiteral("Exames"), {QColor(0xc0, 0x39, 0x4b), testTube}},
        {QStringLiteral("Postos"), {QColor(0xb8, 0x4a, 0x2c), pin}},
        {QStringLiteral("Interfaceamento"), {QColor(0x45, 0x5a, 0x8c), exchange}},
        {QStringLiteral("Apoio"), {QColor(0x8e, 0x44, 0xad), flask}},
        {QStringLiteral("Impressao"), {QColor(0x4a, 0x55, 0x63), printer}},
        {QStringLiteral("Configuracoes"), {common::style::neutral, gear}},
        {QStringLiteral("Backup"), {QColor(0x16, 0x5a, 0x8a), database}},
        {QStringLiteral("Menu"), {common::style::brand, lines}},
        {QStringLiteral("Encerrar"), {common::style::warning, power}},
        {QStringLiteral("Fechar"), {common::style::warning, cross}},
        {QStringLiteral("Voltar"), {QColor(0x2e, 0x8b, 0x57), back}},
    };
    return map;
}

// Example for size 48: the tile is inset 3 percent to (1.44, 1.44), is 45.12 wide, and has corner
// radius 9.6. The glyph origin moves to 1.44 + 45.12 * 0.15 ≈ 8.2, with scale 45.12 * 0.7 / 100 ≈
// 0.316. The gradient runs from 125 percent lighter at the top to 110 percent darker at the
// bottom.
QPixmap paint(const Style &style, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(size * 0.03, size * 0.03, size * 0.94, size * 0.94);
    QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
    gradient.setColorAt(0, style.colour.lighter(125));
    gradient.setColorAt(1, style.colour.darker(110));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(tile, size * 0.2, size * 0.2);
    if (style.glyph) {
        p.translate(tile.x() + tile.width() * 0.15, tile.y() + tile.height() * 0.15);
        p.scale(tile.width() * 0.7 / 100.0, tile.height() * 0.7 / 100.0);
        style.glyph(p);
    }
    return pixmap;
}

} // namespace

QColor MenuIcons::colour(const QString &name)
{
    // Unknown names fall back to the neutral colour, the same one their plain tile gets in icon().
    return styles().value(name, Style{common::style::neutral, {}}).colour;
}

QIcon MenuIcons::icon(const QString &name)
{
    // Each of the three sizes is painted separately rather than scaled from one pixmap, so each
    // keeps its own antialiasing.
    const Style style = styles().value(name, Style{common::style::neutral, {}});
    QIcon icon;
    for (int size : {48, 96, 192})
        icon.addPixmap(paint(style, size));
    return icon;
}

} // namespace shell

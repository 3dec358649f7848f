#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace reports {

// The kinds of band a template can hold, in the order they usually appear.
enum class BandType {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    Header,       // before the rows of a data band
    GroupHeader,
    MasterData,
    DetailData,
    GroupFooter,
    Footer,       // after the rows of a data band
    ReportSummary,
    PageFooter,
};

enum class ObjectKind { Text, Image, Line, Rectangle, Code128, QrCode };

// Edges of an object's frame.
enum FrameEdge : unsigned char { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

// What a template file holds that this program does not read itself (attributes and child
// elements of a newer version or added by hand, comments), kept so that a save writes it back.
struct XmlExtras
{
    QList<QPair<QString, QString>> attributes; // name, value
    QString children;                          // unknown child nodes as XML, in file order

    bool isEmpty() const { return attributes.isEmpty() && children.isEmpty(); }
    bool operator==(const XmlExtras &) const = default;
};

// What a text object does with a value that does not fit its box; no text is ever lost
// without a sign. Grow: words wrap and the object (and its band) grows downwards. Shrink:
// one line per paragraph, the font shrinks down to a floor and past it the line is cut on
// the right with a visible "…". Auto: Shrink for one-line objects (wrap="false"), Grow
// for every other text.
enum class TextFit { Auto, Grow, Shrink };

// Smallest font a shrinking text goes down to when the template names none, points.
constexpr double kDefaultMinFontSize = 6;

// Typeface of a text object; sizes in points.
struct FontSpec
{
    QString family = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec &) const = default;
};

// One object of a band; positions and sizes in millimetres, relative to the band.
struct ReportObject
{
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect;
    QString text;             // text with [expressions]; image: file path; barcodes: data
    FontSpec font;
    QColor color = Qt::black; // text, line and outline colour
    QColor fill;              // invalid: transparent
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool stretch = false;     // grows to its text's height even for a single line
    TextFit fit = TextFit::Auto;
    double minSize = 0;       // points; 0: kDefaultMinFontSize, or the size when smaller
    unsigned char frame = 0;  // FrameEdge bits
    double lineWidth = 0.2;   // frame, line and rectangle pen, millimetres
    QString visibleWhen;      // condition; empty: always visible
    QString highlightWhen;    // condition; when it holds the text takes highlightColor
    QColor highlightColor = Qt::red;
    QString format;           // number format for numeric values, e.g. "#,##0.00"
    bool keepAspect = true;   // images and QR codes
    XmlExtras extras;

    bool shrinks() const { return fit == TextFit::Shrink || (fit == TextFit::Auto && !wordWrap); }
    double minimumFontSize() const { return minSize > 0 ? qMin(minSize, font.size) : qMin(kDefaultMinFontSize, font.size); }
    bool operator==(const ReportObject &) const = default;
};

struct Band
{
    BandType type = BandType::MasterData;
    QString name;
    double height = 10;       // millimetres
    QString dataset;          // data bands
    QString condition;        // group header: rows with the same value form a group
    bool keepTogether = false;// group header: the whole group on one page when it fits
    bool reprint = false;     // headers: printed again at the top of every new page
    bool restartPages = false;// group header: each group starts a page and counts its own pages
    QString newPageWhen;      // group header / data: start a new page when it holds
    QString visibleWhen;      // condition; empty: always printed
    QString masterField;      // detail data: its rows are those whose detailField
    QString detailField;      //   equals the master row's masterField
    QString footerOf;         // group footer: name of its group header
    QList<ReportObject> objects;
    XmlExtras extras;

    bool isDataSection() const;
    bool operator==(const Band &) const = default;
};

struct PageSetup
{
    double width = 210;       // paper in millimetres, portrait
    double height = 297;
    bool landscape = false;
    double left = 10, right = 10, top = 10, bottom = 10;
    bool mirror = false;      // swap left and right margins on even pages
    int columns = 1;
    double columnGap = 0;
    XmlExtras extras;

    QSizeF size() const { return landscape ? QSizeF(height, width) : QSizeF(width, height); }
    double printableWidth() const { return size().width() - left - right; }
    double columnWidth() const;

    bool operator==(const PageSetup &) const = default;
};

// A report template: page set-up and bands in print order.
struct Template
{
    QString version = QStringLiteral("1");
    QString title;
    bool rangePicture = true; // result bands get the result-range picture (range-picture="false": none)
    QString leadingComments;  // comments before the root element, as XML
    XmlExtras extras;
    PageSetup page;
    QList<Band> bands;

    Band *band(const QString &name);
    bool operator==(const Template &) const = default;
};

QString bandTypeName(BandType type);
bool bandTypeFromName(const QString &name, BandType *type);
QString objectKindName(ObjectKind kind);
bool objectKindFromName(const QString &name, ObjectKind *kind);

// Report units of the result-range picture: pixels at 96 dpi, in millimetres.
constexpr double kReportUnitMm = 25.4 / 96.0;

} // namespace reports

/*
 * Reads and writes report templates as XML. fromXml walks the root element with QXmlStreamReader
 * and hands page, band and object elements to readers that take their attributes through Attrs,
 * which checks numbers and ranges and records each name it was asked for. Whatever no reader asked
 * for (attributes, unknown elements, comments) is kept in XmlExtras. toXml writes the known
 * fields, mostly only where they differ from defaults, and then writes the kept extras back, so a
 * load followed by a save keeps them. load finds the file, reads it under a size cap and parses
 * it; save writes through QSaveFile.
 */
#include "reports/engine/TemplateFile.h"

#include "common/TypedFile.h"
#include "reports/engine/TemplateError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace reports {

namespace {

// The name of the root element; a file with any other root is refused.
const QString kRoot = QStringLiteral("kestrova-report");

struct AlignName
{
    Qt::Alignment flag;
    const char16_t *name;
};
// Horizontal flags come first, then vertical ones; alignText writes them in this order, and
// alignFrom accepts them in any order.
const AlignName kAligns[] = {
    {Qt::AlignLeft, u"left"},     {Qt::AlignHCenter, u"center"}, {Qt::AlignRight, u"right"},  {Qt::AlignJustify, u"justify"},
    {Qt::AlignTop, u"top"},       {Qt::AlignVCenter, u"middle"}, {Qt::AlignBottom, u"bottom"},
};

// Example: AlignRight | AlignBottom gives "right bottom"; flags not in kAligns are not written.
QString alignText(Qt::Alignment a)
{
    QStringList parts;
    for (const auto &n : kAligns)
        if (a & n.flag)
            parts << QString::fromUtf16(n.name);
    return parts.join(u' ');
}

// Words compare with case and unknown words are ignored; a missing direction falls back to left or
// top, so an empty text gives AlignLeft | AlignTop, the ReportObject default.
Qt::Alignment alignFrom(const QString &text)
{
    Qt::Alignment a;
    for (const QString &part : text.split(u' ', Qt::SkipEmptyParts))
        for (const auto &n : kAligns)
            if (part == QString::fromUtf16(n.name))
                a |= n.flag;
    if (!(a & Qt::AlignHorizontal_Mask))
        a |= Qt::AlignLeft;
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignTop;
    return a;
}

// One letter per edge in a fixed order: FrameLeft | FrameBottom gives "lb", and FrameAll gives
// "ltrb".
QString frameText(unsigned char f)
{
    QString s;
    if (f & FrameLeft) s += u'l';
    if (f & FrameTop) s += u't';
    if (f & FrameRight) s += u'r';
    if (f & FrameBottom) s += u'b';
    return s;
}

// The letters may come in any order and may repeat; other characters are ignored.
unsigned char frameFrom(const QString &s)
{
    unsigned char f = 0;
    if (s.contains(u'l')) f |= FrameLeft;
    if (s.contains(u't')) f |= FrameTop;
    if (s.contains(u'r')) f |= FrameRight;
    if (s.contains(u'b')) f |= FrameBottom;
    return f;
}

// At most ten significant digits and no trailing zeros, so 210 is written as "210" and 0.2 as
// "0.2".
QString num(double v) { return QString::number(v, 'g', 10); }
QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// Lengths in a template beyond this (two metres) are typing errors, not paper.
constexpr double kMaxMm = 2000;

// Attribute access with defaults and errors that name the place in the file.
class Attrs
{
public:
    // Copies the attributes and the line number when it is built, so it must be built while the
    // reader is on the element's start tag; reading an attribute never moves the reader.
    Attrs(const QXmlStreamReader &xml, const QString &origin)
        : m_attrs(xml.attributes()), m_origin(origin), m_line(xml.lineNumber()) {}

    // has() and text() record the name asked for even when the attribute is absent, so unread()
    // leaves it out.
    bool has(const char16_t *name) const
    {
        const QString n = QString::fromUtf16(name);
        m_read.insert(n);
        return m_attrs.hasAttribute(n);
    }
    QString text(const char16_t *name, const QString &def = {}) const
    {
        const QString n = QString::fromUtf16(name);
        m_read.insert(n);
        return m_attrs.hasAttribute(n) ? m_attrs.value(n).toString() : def;
    }
    // The attributes none of the readers above asked for, in file order.
    QList<QPair<QString, QString>> unread() const
    {
        // Names compare as qualified names, so a prefixed attribute counts as read only when asked
        // for with its prefix.
        QList<QPair<QString, QString>> out;
        for (const QXmlStreamAttribute &a : m_attrs)
            if (!m_read.contains(a.qualifiedName().toString()))
                out.append({a.qualifiedName().toString(), a.value().toString()});
        return out;
    }
    // def is returned only when the attribute is absent; a present value that is not a finite
    // number fails instead of falling back.
    double number(const char16_t *name, double def) const
    {
        if (!has(name))
            return def;
        bool ok = false;
        const double v = text(name).toDouble(&ok);
        if (!ok || !std::isfinite(v))
            fail(QStringLiteral("o atributo %1 não é um número").arg(QString::fromUtf16(name)));
        return v;
    }
    // A number that must lie within [low, high]: lengths, sizes and counts of the layout.
    double bounded(const char16_t *name, double def, double low, double high) const
    {
        // The default also goes through the range check. Example: size="0.5" checked against [1,
        // 200] fails, and the message shows 0.5.
        const double v = number(name, def);
        if (v < low || v > high)
            fail(QStringLiteral("o atributo %1 deve estar entre %2 e %3 (valor: %4)")
                     .arg(QString::fromUtf16(name), num(low), num(high), text(name)));
        return v;
    }
    // length() accepts 0 to kMaxMm; position() also accepts offsets down to -kMaxMm.
    double length(const char16_t *name, double def) const { return bounded(name, def, 0, kMaxMm); }
    double position(const char16_t *name, double def) const { return bounded(name, def, -kMaxMm, kMaxMm); }
    // Only "true" and "1" read as true; any other value that is present, such as "TRUE" or "yes",
    // reads as false.
    bool flag(const char16_t *name, bool def) const
    {
        if (!has(name))
            return def;
        return text(name) == u"true" || text(name) == u"1";
    }
    // An empty value gives an invalid QColor, which for fill means transparent; an absent
    // attribute gives def.
    QColor color(const char16_t *name, const QColor &def) const
    {
        if (!has(name))
            return def;
        const QString t = text(name);
        if (t.isEmpty())
            return QColor();
        const QColor c = QColor::fromString(t);
        if (!c.isValid())
            fail(QStringLiteral("cor inválida em %1").arg(QString::fromUtf16(name)));
        return c;
    }
    // The line named is the one the Attrs was built on, the element's start tag, for every
    // attribute of that element.
    [[noreturn]] void fail(const QString &why) const
    {
        throw TemplateError(QStringLiteral("Modelo de relatório inválido: %1 (linha %2): %3")
                                .arg(m_origin).arg(m_line).arg(why));
    }

private:
    QXmlStreamAttributes m_attrs;
    QString m_origin;
    qint64 m_line;
    // Mutable because the const readers record names into it.
    mutable QSet<QString> m_read;
};

// Elements the program does not read are kept as they are, but no deeper than this: a
// template is three levels deep, and a file nesting thousands of levels is hostile (the
// indented copy written back on save grows with the square of the depth).
constexpr int kMaxKeptDepth = 64;
// A template is a few dozen kilobytes; far past that it is not a template.
constexpr qint64 kMaxTemplateBytes = 16 * 1024 * 1024;

// Appends the current node, a comment or an element with everything inside it, as XML.
void capture(QXmlStreamReader &xml, QString *out, const QString &origin)
{
    // The writer appends to *out, so each call adds one comment or one element's whole subtree
    // after what is already there.
    QXmlStreamWriter w(out);
    if (xml.isComment()) {
        w.writeComment(xml.text().toString());
        return;
    }
    // depth counts the open elements of the capture: the first start tag makes it 1, and its
    // matching end tag brings it back to 0, which ends the loop with the reader on that end tag.
    int depth = 0;
    for (;;) {
        // The check runs before the token is written, so the 65th nested level throws instead of
        // being kept.
        if (xml.isStartElement() && ++depth > kMaxKeptDepth)
            throw TemplateError(QStringLiteral("Modelo de relatório inválido: %1 (linha %2): elementos aninhados demais "
                                               "(mais de %3 níveis)")
                                    .arg(origin).arg(xml.lineNumber()).arg(kMaxKeptDepth));
        if (xml.isEndElement())
            --depth;
        if (!xml.isWhitespace()) // indentation, which the writer redoes
            w.writeCurrentToken(xml);
        // The loop also stops at the end of the input, so a truncated element ends the capture.
        if (depth == 0 || xml.atEnd())
            return;
        xml.readNext();
    }
}

// Reads the children of the current element up to its end: elements through `known`, which
// returns false for a name it does not read; those and comments go to extras. Text goes to
// *text when given.
template <typename Known>
void readChildren(QXmlStreamReader &xml, const QString &origin, XmlExtras &extras, Known known, QString *text = nullptr)
{
    // Called with the reader on the parent's start tag; it returns with the reader on the parent's
    // end tag, because known or capture consumes each child element whole.
    while (!xml.atEnd()) {
        xml.readNext();
        // Any end tag met here is the parent's own, since the end tags of children are consumed
        // inside known or capture.
        if (xml.isEndElement())
            return;
        if (xml.isStartElement()) {
            // known must read the whole element up to its end tag, as readObject and readBand do
            // through readChildren; otherwise the child's end tag would be taken for the parent's.
            if (!known(xml))
                capture(xml, &extras.children, origin);
        } else if (xml.isComment()) {
            capture(xml, &extras.children, origin);
        } else if (xml.isCharacters() && text) {
            *text += xml.text();
        }
    }
}

// For elements that read no children of their own: every child element is kept as an extra.
bool noKnownChildren(QXmlStreamReader &) { return false; }

// Writes XML kept by capture() back, inside the element being written.
void writeCaptured(QXmlStreamWriter &w, const QString &captured)
{
    // Wraps the kept XML in a temporary root so that several sibling nodes parse as one document;
    // the depth count skips that root's own start and end tags.
    if (captured.isEmpty())
        return;
    QXmlStreamReader r(QStringLiteral("<x>") + captured + QStringLiteral("</x>"));
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && ++depth == 1)
            continue;
        if (r.isEndElement() && --depth == 0)
            continue;
        // Document markers and whitespace between nodes are not copied, because the target writer
        // does its own indenting.
        if (r.isStartDocument() || r.isEndDocument() || r.hasError() || (r.isCharacters() && r.isWhitespace()))
            continue;
        w.writeCurrentToken(r);
    }
}

void writeExtraAttributes(QXmlStreamWriter &w, const XmlExtras &extras)
{
    for (const auto &[name, value] : extras.attributes)
        w.writeAttribute(name, value);
}

ReportObject readObject(QXmlStreamReader &xml, const QString &origin)
{
    // Attrs must be built before readChildren moves the reader past the start tag.
    const Attrs a(xml, origin);
    ReportObject o;
    // The element's name is the object kind, matched without case.
    if (!objectKindFromName(xml.name().toString(), &o.kind))
        a.fail(QStringLiteral("objeto desconhecido <%1>").arg(xml.name().toString()));
    o.name = a.text(u"name");
    // x and y may be negative; width and height lie between 0 and 2000 mm; when absent, an object
    // is 10 by 5 mm.
    o.rect = QRectF(a.position(u"x", 0), a.position(u"y", 0), a.length(u"width", 10), a.length(u"height", 5));
    o.font.family = a.text(u"font", o.font.family);
    // The font size is in points and must lie between 1 and 200.
    o.font.size = a.bounded(u"size", o.font.size, 1, 200);
    o.font.bold = a.flag(u"bold", false);
    o.font.italic = a.flag(u"italic", false);
    o.font.underline = a.flag(u"underline", false);
    o.color = a.color(u"color", Qt::black);
    o.fill = a.color(u"fill", QColor());
    o.align = alignFrom(a.text(u"align"));
    o.wordWrap = a.flag(u"wrap", true);
    o.stretch = a.flag(u"stretch", false);
    // Only the exact words "grow" and "shrink" are read; an absent or empty attribute keeps Auto,
    // and any other value fails.
    const QString fit = a.text(u"fit");
    if (fit == u"grow")
        o.fit = TextFit::Grow;
    else if (fit == u"shrink")
        o.fit = TextFit::Shrink;
    else if (!fit.isEmpty())
        a.fail(QStringLiteral("o atributo fit deve ser grow ou shrink (valor: %1)").arg(fit));
    // 0 means no minimum was given, and minimumFontSize() then uses kDefaultMinFontSize.
    o.minSize = a.bounded(u"min-size", 0, 0, 200);
    o.frame = frameFrom(a.text(u"frame"));
    o.lineWidth = a.bounded(u"line-width", 0.2, 0, 20);
    o.visibleWhen = a.text(u"visible-when");
    o.highlightWhen = a.text(u"highlight-when");
    o.highlightColor = a.color(u"highlight-color", Qt::red);
    o.format = a.text(u"format");
    o.keepAspect = a.flag(u"keep-aspect", true);
    // Taken after every known attribute has been asked for, so it holds only the unknown ones;
    // taken earlier, it would keep the known attributes too, and a save would write them twice.
    o.extras.attributes = a.unread();
    // The object's text is the element's character data, not an attribute; every child element is
    // kept as an extra.
    readChildren(xml, origin, o.extras, noKnownChildren, &o.text);
    return o;
}

Band readBand(QXmlStreamReader &xml, const QString &origin)
{
    const Attrs a(xml, origin);
    Band b;
    // An absent or unknown type fails; type names match without case.
    if (!bandTypeFromName(a.text(u"type"), &b.type))
        a.fail(QStringLiteral("tipo de banda desconhecido \"%1\"").arg(a.text(u"type")));
    b.name = a.text(u"name");
    b.height = a.length(u"height", 10);
    b.dataset = a.text(u"dataset");
    b.condition = a.text(u"condition");
    b.keepTogether = a.flag(u"keep-together", false);
    b.reprint = a.flag(u"reprint", false);
    b.restartPages = a.flag(u"restart-page-numbers", false);
    b.newPageWhen = a.text(u"new-page-when");
    b.visibleWhen = a.text(u"visible-when");
    b.masterField = a.text(u"master-field");
    b.detailField = a.text(u"detail-field");
    b.footerOf = a.text(u"footer-of");
    b.extras.attributes = a.unread();
    // Child elements named as object kinds become objects, in file order; any other child element
    // is kept in extras.
    readChildren(xml, origin, b.extras, [&](QXmlStreamReader &x) {
        ObjectKind kind;
        if (!objectKindFromName(x.name().toString(), &kind))
            return false;
        b.objects.append(readObject(x, origin));
        return true;
    });
    return b;
}

void readPage(QXmlStreamReader &xml, const QString &origin, PageSetup &p)
{
    const Attrs a(xml, origin);
    // Each paper side must lie between 1 and 2000 mm; margins and the column gap use length(),
    // from 0 to 2000.
    p.width = a.bounded(u"width", p.width, 1, kMaxMm);
    p.height = a.bounded(u"height", p.height, 1, kMaxMm);
    p.landscape = a.text(u"orientation") == u"landscape";
    p.left = a.length(u"left", p.left);
    p.right = a.length(u"right", p.right);
    p.top = a.length(u"top", p.top);
    p.bottom = a.length(u"bottom", p.bottom);
    p.mirror = a.flag(u"mirror", false);
    // Read as a number and then truncated, so columns="2.7" gives 2.
    p.columns = int(a.bounded(u"columns", 1, 1, 20));
    p.columnGap = a.length(u"column-gap", 0);
    // The margins are checked against the paper as turned: landscape swaps width and height first.
    // Example: A4 landscape is 297 mm wide, so left 150 with right 150 fails, since 300 >= 297.
    const QSizeF paper = p.size();
    if (p.left + p.right >= paper.width())
        a.fail(QStringLiteral("as margens left e right não cabem na largura da página"));
    if (p.top + p.bottom >= paper.height())
        a.fail(QStringLiteral("as margens top e bottom não cabem na altura da página"));
    // Example: three columns with a 95 mm gap on 190 mm of printable width fail, since 2 * 95 =
    // 190.
    if ((p.columns - 1) * p.columnGap >= p.printableWidth())
        a.fail(QStringLiteral("as colunas (columns, column-gap) não cabem na largura da página"));
    p.extras.attributes = a.unread();
    readChildren(xml, origin, p.extras, noKnownChildren);
}

void writeObject(QXmlStreamWriter &w, const ReportObject &o)
{
    // A default-built object supplies the values each attribute is compared with.
    const ReportObject d;
    w.writeStartElement(objectKindName(o.kind));
    if (!o.name.isEmpty()) w.writeAttribute(QStringLiteral("name"), o.name);
    // The geometry is always written; most other attributes are written only when they differ from
    // the default that readObject gives when they are absent.
    w.writeAttribute(QStringLiteral("x"), num(o.rect.x()));
    w.writeAttribute(QStringLiteral("y"), num(o.rect.y()));
    w.writeAttribute(QStringLiteral("width"), num(o.rect.width()));
    w.writeAttribute(QStringLiteral("height"), num(o.rect.height()));
    // Font, alignment, wrap, fit, minimum size, highlight and format are written only for text
    // objects; for other kinds these values are not saved.
    if (o.kind == ObjectKind::Text) {
        if (o.font.family != d.font.family) w.writeAttribute(QStringLiteral("font"), o.font.family);
        if (o.font.size != d.font.size) w.writeAttribute(QStringLiteral("size"), num(o.font.size));
        if (o.font.bold) w.writeAttribute(QStringLiteral("bold"), boolText(true));
        if (o.font.italic) w.writeAttribute(QStringLiteral("italic"), boolText(true));
        if (o.font.underline) w.writeAttribute(QStringLiteral("underline"), boolText(true));
        if (o.align != d.align) w.writeAttribute(QStringLiteral("align"), alignText(o.align));
        if (!o.wordWrap) w.writeAttribute(QStringLiteral("wrap"), boolText(false));
        if (o.stretch) w.writeAttribute(QStringLiteral("stretch"), boolText(true));
        if (o.fit != TextFit::Auto)
            w.writeAttribute(QStringLiteral("fit"), o.fit == TextFit::Grow ? QStringLiteral("grow") : QStringLiteral("shrink"));
        if (o.minSize > 0) w.writeAttribute(QStringLiteral("min-size"), num(o.minSize));
        // The highlight colour is written only together with its condition.
        if (!o.highlightWhen.isEmpty()) {
            w.writeAttribute(QStringLiteral("highlight-when"), o.highlightWhen);
            w.writeAttribute(QStringLiteral("highlight-color"), o.highlightColor.name());
        }
        if (!o.format.isEmpty()) w.writeAttribute(QStringLiteral("format"), o.format);
    }
    // Colours are written as #rrggbb through QColor::name().
    if (o.color != d.color) w.writeAttribute(QStringLiteral("color"), o.color.name());
    if (o.fill.isValid()) w.writeAttribute(QStringLiteral("fill"), o.fill.name());
    if (o.frame) w.writeAttribute(QStringLiteral("frame"), frameText(o.frame));
    if (o.lineWidth != d.lineWidth) w.writeAttribute(QStringLiteral("line-width"), num(o.lineWidth));
    if (!o.visibleWhen.isEmpty()) w.writeAttribute(QStringLiteral("visible-when"), o.visibleWhen);
    if (!o.keepAspect) w.writeAttribute(QStringLiteral("keep-aspect"), boolText(false));
    // Kept attributes follow the known ones; then come the text and after it the kept child nodes.
    writeExtraAttributes(w, o.extras);
    w.writeCharacters(o.text);
    writeCaptured(w, o.extras.children);
    w.writeEndElement();
}

void writeBand(QXmlStreamWriter &w, const Band &b)
{
    w.writeStartElement(QStringLiteral("band"));
    w.writeAttribute(QStringLiteral("type"), bandTypeName(b.type));
    if (!b.name.isEmpty()) w.writeAttribute(QStringLiteral("name"), b.name);
    // type and height are always written; the other attributes only when they are set.
    w.writeAttribute(QStringLiteral("height"), num(b.height));
    // Writes an attribute only when its text is not empty, which matches the empty default in
    // readBand.
    const auto opt = [&w](const char16_t *name, const QString &value) {
        if (!value.isEmpty())
            w.writeAttribute(QString::fromUtf16(name), value);
    };
    opt(u"dataset", b.dataset);
    opt(u"condition", b.condition);
    if (b.keepTogether) w.writeAttribute(QStringLiteral("keep-together"), boolText(true));
    if (b.reprint) w.writeAttribute(QStringLiteral("reprint"), boolText(true));
    if (b.restartPages) w.writeAttribute(QStringLiteral("restart-page-numbers"), boolText(true));
    opt(u"new-page-when", b.newPageWhen);
    opt(u"visible-when", b.visibleWhen);
    opt(u"master-field", b.masterField);
    opt(u"detail-field", b.detailField);
    opt(u"footer-of", b.footerOf);
    writeExtraAttributes(w, b.extras);
    // Objects are written before the kept child nodes, so an unknown element that sat between
    // objects in the file is written after all of them.
    for (const ReportObject &o : b.objects)
        writeObject(w, o);
    writeCaptured(w, b.extras.children);
    w.writeEndElement();
}

} // namespace

// Reads up to the first element, keeping the comments found before it in leadingComments; anything
// else before the root, such as the declaration, is not kept.
Template TemplateFile::fromXml(const QByteArray &data, const QString &origin)
{
    QXmlStreamReader xml(data);
    Template t;
    while (!xml.atEnd() && !xml.isStartElement()) {
        xml.readNext();
        if (xml.isComment())
            capture(xml, &t.leadingComments, origin);
    }
    if (xml.hasError())
        throw TemplateError(QStringLiteral("Modelo de relatório inválido: %1 (linha %2): %3")
                                .arg(origin).arg(xml.lineNumber()).arg(xml.errorString()));
    // The root name compares with case, unlike band and object names.
    if (!xml.isStartElement() || xml.name() != kRoot)
        throw TemplateError(QStringLiteral("Arquivo não é um modelo de relatório do Kestrova: %1").arg(origin));
    const Attrs a(xml, origin);
    t.version = a.text(u"version", t.version);
    t.title = a.text(u"title");
    t.rangePicture = a.flag(u"range-picture", true);
    t.extras.attributes = a.unread();
    // Every page element is read into the same t.page; bands are appended in file order, which is
    // their print order.
    readChildren(xml, origin, t.extras, [&](QXmlStreamReader &x) {
        if (x.name() == u"page")
            readPage(x, origin, t.page);
        else if (x.name() == u"band")
            t.bands.append(readBand(x, origin));
        else
            return false;
        return true;
    });
    // Parse errors met inside the root, such as in a truncated file, end readChildren and are
    // reported here with the reader's line and message.
    if (xml.hasError())
        throw TemplateError(QStringLiteral("Modelo de relatório inválido: %1 (linha %2): %3")
                                .arg(origin).arg(xml.lineNumber()).arg(xml.errorString()));
    return t;
}

// The output is indented by two spaces; comments kept from before the root are written ahead of
// it.
QByteArray TemplateFile::toXml(const Template &t)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    writeCaptured(w, t.leadingComments);
    w.writeStartElement(kRoot);
    w.writeAttribute(QStringLiteral("version"), t.version);
    if (!t.title.isEmpty())
        w.writeAttribute(QStringLiteral("title"), t.title);
    if (!t.rangePicture)
        w.writeAttribute(QStringLiteral("range-picture"), QStringLiteral("false"));
    writeExtraAttributes(w, t.extras);
    const PageSetup &p = t.page;
    // The page element is always written with its size, orientation and margins.
    w.writeStartElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), num(p.width));
    w.writeAttribute(QStringLiteral("height"), num(p.height));
    w.writeAttribute(QStringLiteral("orientation"), p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("left"), num(p.left));
    w.writeAttribute(QStringLiteral("right"), num(p.right));
    w.writeAttribute(QStringLiteral("top"), num(p.top));
    w.writeAttribute(QStringLiteral("bottom"), num(p.bottom));
    if (p.mirror) w.writeAttribute(QStringLiteral("mirror"), boolText(true));
    // columns and column-gap are written only for more than one column; readPage gives 1 and 0
    // when they are absent.
    if (p.columns > 1) {
        w.writeAttribute(QStringLiteral("columns"), QString::number(p.columns));
        w.writeAttribute(QStringLiteral("column-gap"), num(p.columnGap));
    }
    writeExtraAttributes(w, p.extras);
    writeCaptured(w, p.extras.children);
    w.writeEndElement();
    for (const Band &b : t.bands)
        writeBand(w, b);
    writeCaptured(w, t.extras.children);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Returns path as it is when that file exists; otherwise the first file in the same folder whose
// name matches without case, e.g. "Invoice.xml" for "invoice.XML"; with no match, path again.
QString TemplateFile::resolve(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return path;
    const QDir dir = info.dir();
    // Only the file name is matched this way; the folders in the path must exist as written.
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString &e : entries)
        if (e.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return path;
}

Template TemplateFile::load(const QString &path)
{
    // Error messages name the path as given, while fromXml gets the resolved path as its origin.
    const QString actual = resolve(path);
    if (!QFileInfo::exists(actual))
        throw TemplateError(QStringLiteral("Modelo de relatório não encontrado: %1").arg(path));
    // The folder is typed in the configuration: a pipe or a device in a template's place
    // must not hang the print.
    const common::TypedFile file = common::TypedFile::read(actual, kMaxTemplateBytes);
    // Any read that TypedFile reports as not ok becomes a TemplateError carrying its problem text.
    if (!file.ok())
        throw TemplateError(QStringLiteral("Não foi possível ler o modelo de relatório %1: %2").arg(path, file.problem));
    return fromXml(file.bytes, actual);
}

void TemplateFile::save(const Template &tmpl, const QString &path)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed save
    // leaves any existing template unchanged.
    QSaveFile f(path);
    // Open, write and commit stop at the first failure, and errorString() then describes that
    // step.
    if (!f.open(QIODevice::WriteOnly) || f.write(toXml(tmpl)) < 0 || !f.commit())
        throw TemplateError(QStringLiteral("Não foi possível gravar o modelo de relatório %1: %2").arg(path, f.errorString()));
}

} // namespace reports

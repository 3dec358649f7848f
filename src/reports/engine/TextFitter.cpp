/*
 * Computes the lines and the style a text object prints with. fit either wraps the text through
 * TextBreaker, after shrinking the font so the widest word fits, or leaves the work to shrink.
 * shrink keeps one line per paragraph, shrinks the font for the width and, for a single line, the
 * height, then elides what still overflows. Each smaller style comes from at, which caches resized
 * copies by style address and pixel size.
 */
#include "reports/engine/TextFitter.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <cmath>

namespace reports {

namespace {

double widest(const QFontMetricsF &fm, const QStringList &lines)
{
    double w = 0;
    for (const QString &line : lines)
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

} // namespace

// Width is the box less padding on both sides, in dots. The floor converts the minimum point size
// to pixels at the layout resolution, never below 1. The breaker is built once for the normal
// font.
TextFitter::TextFitter(const ReportObject &object, std::shared_ptr<const ItemStyle> normal)
    : m_shrinks(object.shrinks()),
      m_widthDots((object.rect.width() - 2 * kTextPadding) * kDotsPerMm),
      m_heightMm(object.rect.height() - kTextVPadding),
      m_minPixels(qMax(1, qRound(object.minimumFontSize() * kLayoutDpi / 72.0))),
      m_breaker(normal->font)
{
}

std::shared_ptr<ItemStyle> TextFitter::resized(const ItemStyle &style, int pixelSize)
{
    auto s = std::make_shared<ItemStyle>(style);
    s->font.setPixelSize(qMax(1, pixelSize));
    const QFontMetricsF fm(s->font);
    s->lineHeight = fm.lineSpacing() / kDotsPerMm;
    s->ascent = fm.ascent() / kDotsPerMm;
    return s;
}

std::shared_ptr<const ItemStyle> TextFitter::at(const std::shared_ptr<const ItemStyle> &style, int pixelSize) const
{
    if (pixelSize == style->font.pixelSize())
        return style;
    const QPair<const ItemStyle *, int> key(style.get(), pixelSize);
    auto it = m_sizes.constFind(key);
    if (it == m_sizes.constEnd())
        it = m_sizes.insert(key, resized(*style, pixelSize));
    return it.value();
}

std::shared_ptr<const ItemStyle> TextFitter::fitting(const QStringList &pieces,
                                                     const std::shared_ptr<const ItemStyle> &style) const
{
    const double natural = widest(QFontMetricsF(style->font), pieces);
    // A width of zero or less, from a box no wider than its padding, skips shrinking.
    if (natural <= m_widthDots || m_widthDots <= 0)
        return style;
    const int base = style->font.pixelSize();
    // Width scales almost linearly with the size: start there and step down to a fit.
    int pixels = qBound(m_minPixels, int(std::floor(base * m_widthDots / natural)), base);
    // Example: base 40 px, widest piece 300 dots, width 240 dots gives a start of
    // floor(40·240/300) = 32 px. The loop then steps to 31, 30 and so on only while the measured
    // width still exceeds 240, and it stops at the floor whatever the width.
    for (;;) {
        const auto smaller = at(style, pixels);
        if (pixels <= m_minPixels || widest(QFontMetricsF(smaller->font), pieces) <= m_widthDots)
            return smaller;
        --pixels;
    }
}

std::shared_ptr<const ItemStyle> TextFitter::fittingOneLine(const std::shared_ptr<const ItemStyle> &style) const
{
    if (style->lineHeight <= m_heightMm + 1e-6 || m_heightMm <= 0)
        return style;
    const int base = style->font.pixelSize();
    int pixels = qBound(m_minPixels, int(std::floor(base * m_heightMm / style->lineHeight)), base);
    for (;;) {
        const auto smaller = at(style, pixels);
        if (pixels <= m_minPixels || smaller->lineHeight <= m_heightMm + 1e-6)
            return smaller;
        --pixels;
    }
}

TextFitter::Fitted TextFitter::fit(const QString &text, const std::shared_ptr<const ItemStyle> &style) const
{
    if (m_shrinks)
        return shrink(text, style);
    // A word wider than the box would be broken inside: a smaller font keeps it whole.
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Only the words decide the size; wrapping then spreads them over as many lines as needed.
    Fitted out{{}, fitting(words, style)};
    const TextBreaker smaller(out.style->font);
    const TextBreaker &breaker = out.style == style ? m_breaker : smaller;
    if (!(style->align & Qt::AlignJustify)) {
        out.lines = breaker.breakLines(text, m_widthDots, true);
        return out;
    }
    QString normalized = text;
    normalized.remove(u'\r');
    for (const QString &paragraph : normalized.split(u'\n')) {
        const QStringList lines = breaker.breakLines(paragraph, m_widthDots, true);
        // Justified paragraphs are broken one by one so each last line can carry kParagraphEnd; an
        // empty paragraph still yields one empty line to hold the marker.
        out.lines += lines.isEmpty() ? QStringList{QString()} : lines;
        out.lines.last() += kParagraphEnd;
    }
    return out;
}

TextFitter::Fitted TextFitter::shrink(const QString &text, const std::shared_ptr<const ItemStyle> &style) const
{
    QString normalized = text;
    normalized.remove(u'\r');
    Fitted out{normalized.isEmpty() ? QStringList() : normalized.split(u'\n'), style};
    out.style = fitting(out.lines, style);
    // A line taller than its box would lose its accents and the tails of its letters
    // (the cedilla of "FRAÇÕES"): the font shrinks for the height as it does for the width.
    if (out.lines.size() <= 1)
        out.style = fittingOneLine(out.style);
    const QFontMetricsF fm(out.style->font);
    // Lines that still overflow, because the floor was reached, are cut on the right with an
    // ellipsis.
    for (QString &line : out.lines)
        if (fm.horizontalAdvance(line) > m_widthDots)
            line = fm.elidedText(line, Qt::ElideRight, m_widthDots);
    return out;
}

} // namespace reports

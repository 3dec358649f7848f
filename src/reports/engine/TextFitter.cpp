#include "reports/engine/TextFitter.h"

#include <QFontMetricsF>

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

TextFitter::TextFitter(const ReportObject &object, std::shared_ptr<const ItemStyle> normal)
    : m_shrinks(object.shrinks()),
      m_widthDots((object.rect.width() - 2 * kTextPadding) * kDotsPerMm),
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

TextFitter::Fitted TextFitter::fit(const QString &text, const std::shared_ptr<const ItemStyle> &style) const
{
    if (m_shrinks)
        return shrink(text, style);
    // Highlighting changes the colour only, so the normal style's breaker measures both.
    return {m_breaker.breakLines(text, m_widthDots, true), style};
}

TextFitter::Fitted TextFitter::shrink(const QString &text, const std::shared_ptr<const ItemStyle> &style) const
{
    QString normalized = text;
    normalized.remove(u'\r');
    Fitted out{normalized.isEmpty() ? QStringList() : normalized.split(u'\n'), style};
    const double natural = widest(QFontMetricsF(style->font), out.lines);
    if (natural <= m_widthDots || m_widthDots <= 0)
        return out;
    const int base = style->font.pixelSize();
    // Width scales almost linearly with the size: start there and step down to a fit.
    int pixels = qBound(m_minPixels, int(std::floor(base * m_widthDots / natural)), base);
    for (;;) {
        out.style = at(style, pixels);
        if (pixels <= m_minPixels || widest(QFontMetricsF(out.style->font), out.lines) <= m_widthDots)
            break;
        --pixels;
    }
    const QFontMetricsF fm(out.style->font);
    for (QString &line : out.lines)
        if (fm.horizontalAdvance(line) > m_widthDots)
            line = fm.elidedText(line, Qt::ElideRight, m_widthDots);
    return out;
}

} // namespace reports

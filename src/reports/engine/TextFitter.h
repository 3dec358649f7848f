#pragma once

#include "reports/engine/Document.h"
#include "reports/engine/Template.h"
#include "reports/engine/TextBreaker.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace reports {

// Fits a text object's value into the width of its box the way the object asks (TextFit):
// wrapped into as many lines as it needs, or one line per paragraph in a font shrunk down
// to the object's floor and, past the floor, cut on the right with "…". What it returns is
// exactly what is painted, so the printed page and a PDF's text layer hold the same text.
class TextFitter
{
public:
    struct Fitted
    {
        QStringList lines;
        std::shared_ptr<const ItemStyle> style;
    };

    TextFitter(const ReportObject &object, std::shared_ptr<const ItemStyle> normal);
    Fitted fit(const QString &text, const std::shared_ptr<const ItemStyle> &style) const;

    // The style at another font size, with its line height and ascent measured again.
    static std::shared_ptr<ItemStyle> resized(const ItemStyle &style, int pixelSize);

private:
    Fitted shrink(const QString &text, const std::shared_ptr<const ItemStyle> &style) const;
    // The style, or a smaller one down to the floor, in which the widest piece fits the width.
    std::shared_ptr<const ItemStyle> fitting(const QStringList &pieces, const std::shared_ptr<const ItemStyle> &style) const;
    // The style, or a smaller one down to the floor, whose line fits the box's height.
    std::shared_ptr<const ItemStyle> fittingOneLine(const std::shared_ptr<const ItemStyle> &style) const;
    std::shared_ptr<const ItemStyle> at(const std::shared_ptr<const ItemStyle> &style, int pixelSize) const;

    bool m_shrinks;
    double m_widthDots;
    double m_heightMm; // below the top padding, where the painter clips a line
    int m_minPixels;
    TextBreaker m_breaker;
    mutable QHash<QPair<const ItemStyle *, int>, std::shared_ptr<const ItemStyle>> m_sizes;
};

} // namespace reports

#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

namespace reports {

// Breaks a text into the lines a text object prints, measured in layout dots.
class TextBreaker
{
public:
    explicit TextBreaker(const QFont &font);
    QStringList breakLines(const QString &text, double widthDots, bool wordWrap) const;

private:
    QFont m_font;
    QFontMetricsF m_metrics;
};

} // namespace reports

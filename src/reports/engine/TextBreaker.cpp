/*
 * Splits a text into the lines it prints. Carriage returns are dropped and each newline starts a
 * paragraph. A paragraph wider than the width is wrapped by Qt's text layout at word boundaries,
 * or inside a word when that word alone is too wide.
 */
#include "reports/engine/TextBreaker.h"

#include <QTextLayout>

namespace reports {

TextBreaker::TextBreaker(const QFont &font) : m_font(font), m_metrics(font) {}

QStringList TextBreaker::breakLines(const QString &text, double widthDots, bool wordWrap) const
{
    QStringList out;
    if (text.isEmpty())
        return out;
    QString normalized = text;
    normalized.remove(u'\r');
    const QStringList paragraphs = normalized.split(u'\n');
    for (const QString &paragraph : paragraphs) {
        // With wrapping off, or when the whole paragraph fits, it stays one line, even when empty,
        // so blank lines between paragraphs survive.
        if (!wordWrap || m_metrics.horizontalAdvance(paragraph) <= widthDots) {
            out.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthDots);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            // Spaces left at a break are trimmed so they take no width.
            while (piece.endsWith(u' '))
                piece.chop(1);
            out.append(piece);
        }
        layout.endLayout();
    }
    return out;
}

} // namespace reports

#pragma once

#include <QStringList>
#include <QXmlStreamReader>

// A document read back with a real XML parser, one line per element in document order:
// its depth as indentation, its name, its attributes in written order and its text.
// Comparing outlines checks the element and attribute order a peer's parser expects.
inline QStringList xmlOutline(const QByteArray &bytes, QString *error = nullptr)
{
    QXmlStreamReader reader(bytes);
    QStringList lines;
    int depth = 0;
    QString pendingText;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            QString line = QString(depth * 2, u' ') + reader.name().toString();
            QStringList attributes;
            for (const QXmlStreamAttribute &a : reader.attributes())
                attributes << a.name().toString() + u'=' + a.value().toString();
            if (!attributes.isEmpty())
                line += u'(' + attributes.join(u", "_qs) + u')';
            lines << line;
            ++depth;
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            lines.last() += u" = "_qs + reader.text().toString();
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    if (error)
        *error = reader.hasError() ? reader.errorString() : QString();
    return lines;
}

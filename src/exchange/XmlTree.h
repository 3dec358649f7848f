#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <vector>

namespace exchange {

// One element of a received document: its name, attributes, the text directly inside it
// and its child elements, in document order.
struct XmlElement
{
    QString name;
    QList<QPair<QString, QString>> attributes;
    QString text;
    std::vector<XmlElement> children;

    QString attribute(const QString &attributeName) const;
    // The text of the first child element of that name; empty when there is none.
    QString childText(const QString &childName) const;
    // Every child element of that name (the readers visit only the names they know).
    std::vector<const XmlElement *> childrenNamed(const QString &childName) const;
};

// Reads a file that came from outside (a laboratory, an analyser's middleware) into
// elements, or refuses it whole with a Portuguese reason (common::TextError). Refused:
// a file larger than kMaxBytes (before it is read), anything that is not well-formed or
// ends early, a document type declaration (and with it every entity of its own, external
// or expanding), and nesting deeper than kMaxDepth.
class XmlTree
{
public:
    static constexpr qint64 kMaxBytes = 64ll * 1024 * 1024;
    static constexpr int kMaxDepth = 32;

    static XmlElement readFile(const QString &path);
    static XmlElement parse(const QByteArray &bytes, const QString &origin);

    static QString tooLarge(const QString &origin);
    static QString withDoctype(const QString &origin);
    static QString tooDeep(const QString &origin);
    static QString malformed(const QString &origin, const QString &detail, qint64 line);
    static QString missing(const QString &origin);
};

} // namespace exchange

#pragma once

#include <QByteArray>
#include <QString>

namespace network {

// Writes one JSON object of string values, keys in the order they are added, no spaces,
// as UTF-8. Every character a JSON string may not hold raw is escaped: the quote, the
// backslash and all control characters (the short forms where JSON has one, \u00XX for
// the others), so any text, however it was typed, gives a valid document.
class JsonObjectWriter
{
public:
    JsonObjectWriter &add(const QString &key, const QString &value);
    QByteArray finish() const { return m_bytes + '}'; }

    static QByteArray quoted(const QString &text);

private:
    QByteArray m_bytes = "{";
};

} // namespace network

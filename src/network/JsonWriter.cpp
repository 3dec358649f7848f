/*
 * Builds a JSON object byte by byte. add writes a comma when a pair is already there, then the
 * quoted key and value. quoted escapes each UTF-8 byte that a JSON string cannot hold raw.
 */
#include "network/JsonWriter.h"

namespace network {

QByteArray JsonObjectWriter::quoted(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    // Every byte of a multi-byte UTF-8 character is 0x80 or above, so none of them matches a
    // quote, backslash or control case.
    for (const char byte : utf8) {
        const auto ch = static_cast<unsigned char>(byte);
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (ch < 0x20 || ch == 0x7f) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[ch >> 4];
                out += hex[ch & 0xf];
            } else {
                out += byte; // bytes of multi-byte UTF-8 characters pass unchanged
            }
        }
    }
    out += '"';
    return out;
}

JsonObjectWriter &JsonObjectWriter::add(const QString &key, const QString &value)
{
    // m_bytes starts as "{", so a size above 1 means a pair is already written.
    if (m_bytes.size() > 1)
        m_bytes += ',';
    m_bytes += quoted(key);
    m_bytes += ':';
    m_bytes += quoted(value);
    return *this;
}

} // namespace network

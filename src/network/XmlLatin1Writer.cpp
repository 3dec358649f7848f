/*
 * Writes XML to a device in Latin-1. start() and end() keep a stack of open tag names, so each
 * end() closes the most recent tag. element() writes a whole leaf in one write. Every write goes
 * through write(), which stops at the first failed device write and records the failure for ok().
 */
#include "network/XmlLatin1Writer.h"

#include <QIODevice>

namespace network {

XmlLatin1Writer::XmlLatin1Writer(QIODevice &device) : m_device(device) {}

QByteArray XmlLatin1Writer::escaped(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is joined into one code point and the index skips its low half, e.g.
        // U+1F600 becomes &#128512; instead of two broken halves.
        const char32_t code = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                  ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                  : text.at(i).unicode();
        if (code > 0xffff)
            ++i;
        switch (code) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\t':
        case '\n':
        case '\r': out += char(code); break;
        default:
            // C0 and C1 control codes become a blank, anything above 0xff becomes a decimal
            // character reference, and the rest of Latin-1 is written as one byte.
            if (code < 0x20 || (code >= 0x7f && code < 0xa0))
                out += ' ';
            else if (code > 0xff)
                out += "&#" + QByteArray::number(uint(code)) + ';';
            else
                out += char(code);
        }
    }
    return out;
}

void XmlLatin1Writer::write(const QByteArray &bytes)
{
    // After the first short write nothing more is written, so the output stops at the failure
    // point instead of having a gap in the middle.
    if (m_ok && m_device.write(bytes) != bytes.size())
        m_ok = false;
}

void XmlLatin1Writer::declaration() { write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"); }

void XmlLatin1Writer::start(const char *name)
{
    m_open.append(QByteArray(name));
    write('<' + m_open.last() + '>');
}

void XmlLatin1Writer::end()
{
    write("</" + m_open.takeLast() + '>');
}

void XmlLatin1Writer::element(const char *name, const QString &text)
{
    const QByteArray tag(name);
    write('<' + tag + '>' + escaped(text) + "</" + tag + '>');
}

} // namespace network

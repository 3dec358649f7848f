/*
 * Replaces each accented Portuguese letter by the plain letter at the same index in a second
 * string, for example ç at index 12 becomes c; every other character passes through unchanged. The
 * two strings have 28 characters each and must stay aligned.
 */
#include "network/AccentFold.h"

namespace network {

QString foldAccents(const QString &text)
{
    static const QString accented = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString plain = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString out = text;
    for (QChar &ch : out) {
        const qsizetype at = accented.indexOf(ch);
        if (at >= 0)
            ch = plain.at(at);
    }
    return out;
}

} // namespace network

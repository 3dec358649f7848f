/*
 * Each character found in the accented list is replaced by the letter at the same position in the
 * bare list. Everything else is left as it is.
 */
#include "common/AccentFolding.h"

namespace common {

QString foldAccents(const QString &text)
{
    static const QString from = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString to = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString folded = text;
    for (QChar &c : folded) {
        const qsizetype at = from.indexOf(c);
        if (at >= 0)
            c = to.at(at);
    }
    return folded;
}

} // namespace common

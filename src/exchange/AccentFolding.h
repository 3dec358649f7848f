#pragma once

#include <QString>

namespace exchange {

// Names sent to laboratories whose systems do not take accented letters: each accented
// vowel and the cedilla of Portuguese become the bare letter, everything else stays, and
// the text keeps its length.
QString foldAccents(const QString &text);

} // namespace exchange

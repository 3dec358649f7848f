#pragma once

#include <QString>

namespace common {

// Text sent to systems that do not take accented letters (support laboratories, the
// collection posts' and the cloud's files): each accented vowel and the cedilla of
// Portuguese become the bare letter, everything else stays, and the text keeps its length.
QString foldAccents(const QString &text);

} // namespace common

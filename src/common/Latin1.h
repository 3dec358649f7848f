#pragma once

#include <QByteArray>
#include <QString>

namespace common {

// Index of the first character that Latin-1 (ISO 8859-1) cannot hold, or -1.
qsizetype firstNonLatin1(QStringView text);

// The whole character that starts at index: both halves of a surrogate pair (an emoji),
// so that a message names what the user typed rather than half of it.
QString characterAt(QStringView text, qsizetype index);

// Upper case that stays inside Latin-1: a letter whose capital Latin-1 lacks (µ, ÿ, ß)
// is kept as it is instead of turning into a Greek or Latin Extended letter the
// database would refuse.
QString toUpperLatin1(QStringView text);

// Reads and writes text files in Latin-1, the encoding of the database and of every
// exchanged file. Writing refuses text that Latin-1 cannot hold instead of mangling it.
QString readLatin1File(const QString &path, bool *ok = nullptr);
bool writeLatin1File(const QString &path, const QString &text, QString *errorText = nullptr);

} // namespace common

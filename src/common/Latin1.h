#pragma once

#include <QByteArray>
#include <QString>

namespace common {

// Index of the first character that Latin-1 (ISO 8859-1) cannot hold, or -1.
qsizetype firstNonLatin1(QStringView text);

// Reads and writes text files in Latin-1, the encoding of the database and of every
// exchanged file. Writing refuses text that Latin-1 cannot hold instead of mangling it.
QString readLatin1File(const QString &path, bool *ok = nullptr);
bool writeLatin1File(const QString &path, const QString &text, QString *errorText = nullptr);

} // namespace common

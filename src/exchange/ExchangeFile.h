#pragma once

#include <QByteArray>
#include <QString>

namespace exchange {

// Writes exchanged files so that nobody ever sees half of one: the bytes go to a temporary
// file in the same folder, are flushed to the disk and only then take their name.
// Failures throw common::TextError in Portuguese and leave no file behind.
class ExchangeFile
{
public:
    // A new file stem.xml in folder; when that name is taken (two exports in the same
    // second) the name gets a suffix, stem-2.xml, stem-3.xml ..., never replacing a file.
    // Returns the path written.
    static QString writeNew(const QString &folder, const QString &stem, const QByteArray &bytes);
    // Writes path, replacing what was there (the analysers' work list keeps one name).
    static void replace(const QString &path, const QByteArray &bytes);
    // Moves a file into folder (created when missing), under a free name; false on failure.
    static bool moveInto(const QString &path, const QString &folder, QString *movedTo = nullptr);

    static QString writeFailed(const QString &path, const QString &detail);
};

} // namespace exchange

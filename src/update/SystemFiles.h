#pragma once

#include <QString>

class QFileDevice;

namespace update {

// What replacing the program file needs of the operating system, in one place.
namespace systemFiles {

// Writes to the disk what the system still holds of the file; false on failure.
bool syncToDisk(QFileDevice &file);

// Puts newFile in the place of program and keeps the program it replaces as previous,
// so that there is never a moment without a program file: on POSIX systems the old
// program is linked as previous and the new file renamed over it in one step; on Windows
// the system's own replace-with-backup does it. False, with the reason in error, when it
// could not; program is then as it was.
bool replaceKeeping(const QString &program, const QString &newFile, const QString &previous, QString *error);

} // namespace systemFiles
} // namespace update

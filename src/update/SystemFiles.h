#pragma once

#include "common/DiskSync.h"

#include <QString>

namespace update {

// What replacing the program file needs of the operating system, in one place.
namespace systemFiles {

using common::syncToDisk;

// Puts newFile in the place of program and keeps the program it replaces as previous,
// so that there is never a moment without a program file: on POSIX systems the old
// program is linked as previous and the new file renamed over it in one step; on Windows
// the system's own replace-with-backup does it. False, with the reason in error, when it
// could not; program is then as it was.
bool replaceKeeping(const QString &program, const QString &newFile, const QString &previous, QString *error);

} // namespace systemFiles
} // namespace update

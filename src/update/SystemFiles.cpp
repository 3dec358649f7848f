/*
 * Swaps a new program file into the place of the running one while keeping the old file under a
 * backup name, and reports failure as a text through the error out-parameter. Any old backup is
 * deleted first. On Windows the system's replace-with-backup call does the swap. Elsewhere the
 * program is hard-linked to the backup name, or copied when linking fails, and then the new file
 * is renamed over the program.
 */
#include "update/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#endif

namespace update::systemFiles {

namespace {

// Paths shown to the user in error texts use the platform's own separators.
QString native(const QString &path) { return QDir::toNativeSeparators(path); }

} // namespace

bool replaceKeeping(const QString &program, const QString &newFile, const QString &previous, QString *error)
{
    // The backup name must be free, because link() and QFile::copy both refuse an existing
    // destination; a backup that does not exist is not an error.
    if (QFile::exists(previous) && !QFile::remove(previous)) {
        *error = QStringLiteral("Não foi possível apagar %1.").arg(native(previous));
        return false;
    }
#ifdef Q_OS_WIN
    // A running program can be renamed but not overwritten; the system renames it to the
    // backup name and the new file to its name.
    if (ReplaceFileW(reinterpret_cast<LPCWSTR>(native(program).utf16()), reinterpret_cast<LPCWSTR>(native(newFile).utf16()),
                     reinterpret_cast<LPCWSTR>(native(previous).utf16()), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr))
        return true;
    *error = QStringLiteral("Não foi possível gravar o novo programa em %1 (erro %2 do sistema); o programa atual foi "
                            "mantido.")
                 .arg(native(program))
                 .arg(GetLastError());
    return false;
#else
    const QByteArray from = QFile::encodeName(program);
    const QByteArray kept = QFile::encodeName(previous);
    // A hard link keeps the old program reachable under the backup name without copying its bytes;
    // when linking is refused, a full copy serves instead.
    if (::link(from.constData(), kept.constData()) != 0 && !QFile::copy(program, previous)) {
        *error = QStringLiteral("Não foi possível guardar o programa atual como %1.").arg(native(previous));
        return false;
    }
    // rename() over an existing path replaces it in one step on POSIX, so program names either the
    // old or the new file at every moment; the backup made above stays when this fails.
    if (::rename(QFile::encodeName(newFile).constData(), from.constData()) != 0) {
        *error = QStringLiteral("Não foi possível gravar o novo programa em %1 (%2); o programa atual foi mantido.")
                     .arg(native(program), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
#endif
}

} // namespace update::systemFiles

/*
 * Writes exchange files so that a reader finds either a whole file or none. writeNew fills and
 * syncs a temporary file in the target folder, then renames it to the first free stem or stem-n
 * name. replace relies on QSaveFile's commit. moveInto renames an existing file into another
 * folder under a free name in the same way. Both name searches build names with candidate and stop
 * after kMaxSuffix tries. Write failures reach callers as common::TextError carrying writeFailed's
 * message.
 */
#include "exchange/ExchangeFile.h"

#include "common/DiskSync.h"
#include "common/UserError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace exchange {

namespace {

// Upper bound on name tries: with 1000 names taken, writeNew throws and moveInto returns false.
constexpr int kMaxSuffix = 1000;

// With stem "lote" and extension ".xml", n 1 gives lote.xml and n 3 gives lote-3.xml.
QString candidate(const QDir &dir, const QString &stem, int n, const QString &extension)
{
    return dir.filePath(n == 1 ? stem + extension : QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(extension));
}

} // namespace

QString ExchangeFile::writeNew(const QString &folder, const QString &stem, const QByteArray &bytes)
{
    const QDir dir(folder);
    // The temporary file lives in the target folder so the later rename stays within one file
    // system; QTemporaryFile replaces XXXXXX with unique characters.
    QTemporaryFile temp(dir.filePath(stem + QStringLiteral(".XXXXXX.tmp")));
    // The bytes are flushed and synced before any final name is taken, so the .xml name only ever
    // points at complete content.
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush() || !common::syncToDisk(temp))
        throw common::TextError(writeFailed(dir.filePath(stem + QStringLiteral(".xml")), temp.errorString()));
    temp.close();
    // QFile::rename never replaces an existing file: a name taken meanwhile by another
    // workstation makes it try the next suffix.
    for (int n = 1; n <= kMaxSuffix; ++n) {
        const QString path = candidate(dir, stem, n, QStringLiteral(".xml"));
        if (QFileInfo::exists(path))
            continue;
        if (temp.rename(path)) {
            // Once renamed, auto-removal must be switched off, or the QTemporaryFile destructor
            // would delete the file just published.
            temp.setAutoRemove(false);
            return path;
        }
    }
    // Reached when every candidate name was taken or no rename succeeded; temp still auto-removes,
    // so the temporary file is deleted on the way out.
    throw common::TextError(writeFailed(dir.filePath(stem + QStringLiteral(".xml")), temp.errorString()));
}

void ExchangeFile::replace(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to its own temporary file and only commit replaces path, so any failure
    // before commit leaves the previous file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !common::syncToDisk(file)
        || !file.commit())
        throw common::TextError(writeFailed(path, file.errorString()));
}

bool ExchangeFile::moveInto(const QString &path, const QString &folder, QString *movedTo)
{
    if (!QDir().mkpath(folder))
        return false;
    const QFileInfo info(path);
    const QDir dir(folder);
    for (int n = 1; n <= kMaxSuffix; ++n) {
        // completeBaseName keeps everything before the last dot, so a.b.xml moves as a.b.xml, then
        // a.b-2.xml.
        const QString target = candidate(dir, info.completeBaseName(), n, QStringLiteral(".") + info.suffix());
        if (QFileInfo::exists(target))
            continue;
        if (QFile::rename(path, target)) {
            if (movedTo)
                *movedTo = target;
            return true;
        }
        // Unlike writeNew, a failed rename onto a free name gives up at once instead of trying the
        // next suffix.
        return false;
    }
    return false;
}

QString ExchangeFile::writeFailed(const QString &path, const QString &detail)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(path), detail);
}

} // namespace exchange

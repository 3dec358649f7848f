#include "common/TypedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace common {

namespace {

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

TypedFile refused(const QString &text) { return TypedFile{{}, text}; }

TypedFile notRegular(const QString &path)
{
    return refused(QStringLiteral("%1 não é um arquivo comum (é uma pasta, um dispositivo ou um pipe) e não foi lido.")
                       .arg(shown(path)));
}

TypedFile tooBig(const QString &path, qint64 maxBytes)
{
    return refused(QStringLiteral("O arquivo %1 tem mais de %2 MB e não foi lido.")
                       .arg(shown(path))
                       .arg(maxBytes / (1024 * 1024)));
}

TypedFile missing(const QString &path)
{
    return refused(QStringLiteral("Arquivo não encontrado: %1").arg(shown(path)));
}

// Reads through the size already checked, never to an end a file that grows may not have.
TypedFile readOpen(QFile &file, const QString &path, qint64 maxBytes)
{
    TypedFile out;
    out.bytes = file.read(maxBytes + 1);
    if (out.bytes.size() > maxBytes)
        return tooBig(path, maxBytes);
    if (file.error() != QFileDevice::NoError)
        return refused(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(shown(path), file.errorString()));
    return out;
}

} // namespace

#ifdef Q_OS_WIN
// Windows keeps pipes and devices out of the file system's folders (\\.\pipe\...): a path
// that names a regular file cannot turn into one, so looking before opening is enough.
TypedFile TypedFile::read(const QString &path, qint64 maxBytes)
{
    if (path.trimmed().isEmpty())
        return missing(path);
    const QFileInfo info(path);
    if (!info.exists())
        return missing(path);
    if (!info.isFile() || path.startsWith(QStringLiteral("\\\\.\\")) || path.startsWith(QStringLiteral("//./")))
        return notRegular(path);
    if (info.size() > maxBytes)
        return tooBig(path, maxBytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(shown(path), file.errorString()));
    return readOpen(file, path, maxBytes);
}
#else
// Opening without waiting returns at once even for a pipe nobody writes to; the file just
// opened is then looked at, and read only when it is a regular file.
TypedFile TypedFile::read(const QString &path, qint64 maxBytes)
{
    if (path.trimmed().isEmpty())
        return missing(path);
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return missing(path);
        return refused(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                           .arg(shown(path), QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular(path);
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        return tooBig(path, maxBytes);
    }
    // A regular file reads the same with or without waiting; blocking reads are plainer.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refused(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(shown(path), file.errorString()));
    }
    return readOpen(file, path, maxBytes);
}
#endif

} // namespace common

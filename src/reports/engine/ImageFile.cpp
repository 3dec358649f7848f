#include "reports/engine/ImageFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace reports {

QImage ImageFile::read(const QString &path)
{
    if (path.trimmed().isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxBytes)
        return {};
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Read through the size checked above, never to an end a special file may not have.
    QByteArray bytes = file.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes)
        return {};
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    return reader.read();
}

} // namespace reports

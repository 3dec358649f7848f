/*
 * Decodes a picture in memory from bytes read by common::TypedFile with a kMaxBytes cap; a blank
 * path or a failed read gives a null QImage.
 */
#include "reports/engine/ImageFile.h"

#include "common/TypedFile.h"

#include <QBuffer>
#include <QImageReader>

namespace reports {

QImage ImageFile::read(const QString &path)
{
    if (path.trimmed().isEmpty())
        return {};
    common::TypedFile file = common::TypedFile::read(path, kMaxBytes);
    if (!file.ok())
        return {};
    QBuffer buffer(&file.bytes);
    QImageReader reader(&buffer);
    return reader.read();
}

} // namespace reports

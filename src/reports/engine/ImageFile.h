#pragma once

#include <QImage>
#include <QString>

namespace reports {

// Reads a picture named by a template or a setting (logo, signature, background). Only a
// regular file no larger than kMaxBytes is read: a path naming a pipe, a device or a huge
// file would otherwise block or exhaust the layout. Anything else gives a null image,
// which prints as an empty picture.
class ImageFile
{
public:
    static constexpr qint64 kMaxBytes = 20 * 1024 * 1024;
    static QImage read(const QString &path);
};

} // namespace reports

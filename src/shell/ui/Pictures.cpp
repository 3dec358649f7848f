/*
 * Reads logo and signature pictures through common::TypedFile with a 20 MB cap and decodes them
 * with QImageReader. Any failure becomes a Portuguese message rather than an exception.
 * showPicture() uses Picture::read() and scales the result into a label.
 */
#include "shell/ui/Pictures.h"

#include "common/TypedFile.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace shell {

namespace {
// A logo or a signature photographed at full size is a few megabytes.
constexpr qint64 kMaxPictureBytes = 20 * 1024 * 1024;
}

QString pictureFilter()
{
    return QStringLiteral("Imagens (*.gif *.jpg *.jpeg *.png)");
}

Picture Picture::read(const QString &path)
{
    common::TypedFile file = common::TypedFile::read(path, kMaxPictureBytes);
    if (!file.ok())
        return {QImage(), QStringLiteral("Não foi possível abrir a imagem: %1").arg(file.problem)};
    QBuffer buffer(&file.bytes);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, so a photo taken sideways shows upright.
    reader.setAutoTransform(true);
    Picture picture{reader.read(), QString()};
    if (picture.image.isNull())
        picture.problem = QStringLiteral("Não foi possível abrir a imagem %1: %2")
                              .arg(QDir::toNativeSeparators(path), reader.errorString());
    return picture;
}

QString showPicture(QLabel *label, const QString &path)
{
    label->clear();
    // A blank or whitespace-only path leaves the label cleared and reports nothing.
    if (path.trimmed().isEmpty())
        return {};
    const Picture picture = Picture::read(path);
    if (!picture.problem.isEmpty())
        return picture.problem;
    // Room is the label's content area, at least its minimum size, less an 8-pixel margin. For
    // example, 200 x 100 gives 192 x 92, and the picture is scaled to fit inside it with its
    // proportions kept.
    const QSize room = label->contentsRect().size().expandedTo(label->minimumSize()) - QSize(8, 8);
    label->setPixmap(QPixmap::fromImage(picture.image).scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return {};
}

} // namespace shell

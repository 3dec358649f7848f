#include "shell/ui/Pictures.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace shell {

QString pictureFilter()
{
    return QStringLiteral("Imagens (*.gif *.jpg *.jpeg *.png)");
}

QString showPicture(QLabel *label, const QString &path)
{
    label->clear();
    if (path.trimmed().isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return QStringLiteral("Não foi possível abrir a imagem %1: %2").arg(path, reader.errorString());
    const QSize room = label->contentsRect().size().expandedTo(label->minimumSize()) - QSize(8, 8);
    label->setPixmap(QPixmap::fromImage(image).scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return {};
}

} // namespace shell

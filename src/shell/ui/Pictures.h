#pragma once

#include <QImage>
#include <QString>

class QLabel;

namespace shell {

// The picture files the configuration accepts (logo and signatures).
QString pictureFilter();

// A logo or signature read from its path, or why it could not be: only a regular picture
// file of sane size is opened, so a pipe or a device named there never blocks the screen.
struct Picture
{
    QImage image;
    QString problem; // the message to show; empty when the picture was read

    static Picture read(const QString &path);
};

// Shows the picture file scaled into label; an empty path clears it. Returns the
// message to show when the file cannot be read, or an empty string.
QString showPicture(QLabel *label, const QString &path);

} // namespace shell

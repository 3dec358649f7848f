#pragma once

#include <QString>

class QLabel;

namespace shell {

// The picture files the configuration accepts (logo and signatures).
QString pictureFilter();

// Shows the picture file scaled into label; an empty path clears it. Returns the
// message to show when the file cannot be read, or an empty string.
QString showPicture(QLabel *label, const QString &path);

} // namespace shell

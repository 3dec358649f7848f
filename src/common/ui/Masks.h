#pragma once

#include <QString>

namespace common {

// The telephone mask of every form: the registration, the professionals and the plans'
// contacts type a number the same way.
inline QString phoneMask() { return QStringLiteral("(999)99999-9999"); }

} // namespace common

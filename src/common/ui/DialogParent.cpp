/*
 * Prefers the topmost modal widget, else the active window, which may be null.
 */
#include "common/ui/DialogParent.h"

#include <QApplication>

namespace common {

QWidget *dialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace common

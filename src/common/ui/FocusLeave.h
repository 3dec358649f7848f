#pragma once

#include <QEvent>
#include <QFocusEvent>

namespace common {

// Leaving a box by the keyboard or the mouse runs its check; a window, a message box or
// a menu taking the focus away does not.
inline bool leftByUser(QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
           || reason == Qt::ShortcutFocusReason;
}

} // namespace common

/*
 * Makes a label act like a button: a left-button release inside the label emits clicked(). It also
 * shows a pointing-hand cursor and tracks hover.
 */
#include "shell/ui/CaptionLabel.h"

#include <QMouseEvent>

namespace shell {

CaptionLabel::CaptionLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void CaptionLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace shell

/*
 * Turns an exception escaping any event handler into an error box, and the event then counts as
 * unhandled.
 */
#include "KestrovaApplication.h"

#include "common/Dialogs.h"
#include "common/UserError.h"

bool KestrovaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const common::UserError &e) {
        if (m_dialogs)
            m_dialogs->error(e.text());
    } catch (const std::exception &e) {
        if (m_dialogs)
            m_dialogs->error(QString::fromLocal8Bit(e.what()));
    }
    // Reached only after a caught exception; before setDialogs it is swallowed silently.
    return false;
}

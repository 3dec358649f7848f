#pragma once

#include "common/Dialogs.h"
#include "common/UserError.h"

#include <utility>

namespace common {

// Runs a screen's handler. An error the user must read (the database's, a file's, a
// template's: every common::UserError) is shown in the standard error box and the
// screen stays open as it was; returns false then. A refusal (common::Refusal) is shown
// as a warning instead. Anything else goes on to the application's safety net.
template<typename Handler>
bool guarded(Dialogs &dialogs, Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const Refusal &e) {
        dialogs.warn(e.text());
        return false;
    } catch (const UserError &e) {
        dialogs.error(e.text());
        return false;
    }
}

} // namespace common

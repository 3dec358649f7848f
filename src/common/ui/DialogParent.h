#pragma once

class QWidget;

namespace common {

// The window a message box, question or preview belongs on: the screen the user is
// working in. That is the topmost modal screen when there is one: right after a question
// box closes, the window manager may not have given the activation back yet (or may give
// it to the main screen), and a preview parented to that would open underneath the screen
// that asked, taking no input. Otherwise the active window.
QWidget *dialogParent();

} // namespace common

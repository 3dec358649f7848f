#pragma once

#include <functional>

namespace common {

// Runs work on a thread of its own while the calling thread (the interface's) goes on
// handling its events: windows repaint, progress boxes move and their "Cancelar" is
// heard. Returns when work ends, or rethrows what it threw.
void runOffThread(const std::function<void()> &work);

} // namespace common

#pragma once

#include <atomic>

namespace network {

// Shared between a transfer running off the interface thread and the screen that waits
// for it: the screen reads how far it went and may ask it to stop. Plain atomics, so
// neither side waits for the other.
struct TransferControl
{
    std::atomic<bool> cancelled = false;
    std::atomic<long long> done = 0;
    std::atomic<long long> total = 0; // 0 while unknown
};

} // namespace network

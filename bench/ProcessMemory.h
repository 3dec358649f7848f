#pragma once

// Memory of this process in kilobytes; -1 where the system does not tell.
namespace bench {
long peakMemoryKb();
long currentMemoryKb();
} // namespace bench

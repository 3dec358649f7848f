#pragma once

// Memory of this process in kilobytes; -1 where the system does not tell.
namespace bench {
long peakMemoryKb();
long currentMemoryKb();
// From now on the peak is measured again from the current figure, where the system allows.
void resetPeakMemory();
} // namespace bench

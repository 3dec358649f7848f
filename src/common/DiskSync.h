#pragma once

class QFileDevice;

namespace common {

// Writes to the disk what the system still holds of an open file, so that a file renamed
// into place afterwards is whole even after a power cut; false on failure.
bool syncToDisk(QFileDevice &file);

} // namespace common

#pragma once

#include <QString>

namespace network {

// The accented letters of Portuguese replaced by their plain letters (ç by c, Ã by A), as
// the exchanged files carry names, addresses and results.
QString foldAccents(const QString &text);

} // namespace network

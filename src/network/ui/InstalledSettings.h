#pragma once

#include "network/NetworkSettings.h"

#include <QString>

namespace network {

// The network settings of this installation (kestrova.ini, section "rede").
NetworkSettings installedSettings();
// One of the installation's fixed folders ("xml", "email", "whatsapp", "postos").
QString installedFolder(const QString &name);
// The installation's root folder (where zapi.ini lives).
QString installedRoot();

} // namespace network

/*
 * Gives the network code this installation's settings and folders; each call builds its answer
 * again from shell::AppSettings, with nothing cached here.
 */
#include "network/ui/InstalledSettings.h"

#include "common/Paths.h"
#include "shell/AppSettings.h"

namespace network {

NetworkSettings installedSettings() { return NetworkSettings::read(shell::AppSettings::defaultFilePath()); }

QString installedRoot() { return shell::AppSettings().rootFolder(); }

QString installedFolder(const QString &name) { return common::folder(installedRoot(), name); }

} // namespace network

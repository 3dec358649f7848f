#pragma once

#include <QString>

namespace update {

// The names the self-update uses on one system.
struct UpdatePlatform
{
    QString downloadName; // the program file on the update server, e.g. "kestrova-linux-x86_64"
    QString previousName; // the previous program kept next to the new one: "ultimo" / "ultimo.exe"

    static UpdatePlatform current();
    // kernelType and cpuArchitecture as QSysInfo names them ("winnt", "linux"; "x86_64", "arm64").
    static UpdatePlatform forSystem(const QString &kernelType, const QString &cpuArchitecture);
};

} // namespace update

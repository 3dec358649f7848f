/*
 * Builds the download name and the backup name for the running system, or for any kernel and CPU
 * pair given by their QSysInfo names.
 */
#include "update/UpdatePlatform.h"

#include <QSysInfo>

namespace update {

UpdatePlatform UpdatePlatform::current()
{
    return forSystem(QSysInfo::kernelType(), QSysInfo::buildCpuArchitecture());
}

UpdatePlatform UpdatePlatform::forSystem(const QString &kernelType, const QString &cpuArchitecture)
{
    // Windows maps Qt's x86_64 and i386 to x64 and x86 and adds .exe; ("winnt", "x86_64") gives
    // the windows-x64 .exe name and "ultimo.exe".
    if (kernelType == QStringLiteral("winnt")) {
        QString arch = cpuArchitecture;
        if (arch == QStringLiteral("x86_64"))
            arch = QStringLiteral("x64");
        else if (arch == QStringLiteral("i386"))
            arch = QStringLiteral("x86");
        return {QStringLiteral("kestrova-windows-%1.exe").arg(arch), QStringLiteral("ultimo.exe")};
    }
    // Other kernels keep Qt's name except darwin, which becomes macos; ("linux", "arm64") gives
    // the linux-arm64 name and "ultimo".
    const QString system = kernelType == QStringLiteral("darwin") ? QStringLiteral("macos") : kernelType;
    return {QStringLiteral("kestrova-%1-%2").arg(system, cpuArchitecture), QStringLiteral("ultimo")};
}

} // namespace update

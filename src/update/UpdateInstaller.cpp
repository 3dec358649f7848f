#include "update/UpdateInstaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace update {

UpdateInstaller::UpdateInstaller(QString programPath, QString previousName)
    : m_programPath(std::move(programPath)),
      m_previousPath(QFileInfo(m_programPath).dir().filePath(previousName))
{
}

void UpdateInstaller::install(const QString &newFile) const
{
    const auto native = [](const QString &path) { return QDir::toNativeSeparators(path); };
    if (!QFile::setPermissions(newFile, QFile::permissions(m_programPath)))
        throw InstallError(QStringLiteral("Não foi possível ajustar as permissões de %1.").arg(native(newFile)));
    if (QFile::exists(m_previousPath) && !QFile::remove(m_previousPath))
        throw InstallError(QStringLiteral("Não foi possível apagar %1.").arg(native(m_previousPath)));
    // A running program file can be renamed (also on Windows) but not overwritten.
    if (!QFile::rename(m_programPath, m_previousPath))
        throw InstallError(QStringLiteral("Não foi possível renomear %1 para %2.")
                               .arg(native(m_programPath), native(m_previousPath)));
    if (!QFile::rename(newFile, m_programPath)) {
        if (QFile::rename(m_previousPath, m_programPath))
            throw InstallError(QStringLiteral("Não foi possível gravar o novo programa em %1; o programa atual "
                                              "foi mantido.").arg(native(m_programPath)));
        throw InstallError(QStringLiteral("Não foi possível gravar o novo programa em %1; o programa anterior "
                                          "ficou em %2.").arg(native(m_programPath), native(m_previousPath)));
    }
}

} // namespace update

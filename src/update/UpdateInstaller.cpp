/*
 * Installs a downloaded program file by giving it the running program's permissions and handing
 * the swap to systemFiles::replaceKeeping, which turns a failure into an InstallError; the backup
 * path is built in the program's own folder.
 */
#include "update/UpdateInstaller.h"

#include "update/SystemFiles.h"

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
    // The new file takes the old file's mode, so it stays executable like the program it replaces.
    if (!QFile::setPermissions(newFile, QFile::permissions(m_programPath)))
        throw InstallError(QStringLiteral("Não foi possível ajustar as permissões de %1.")
                               .arg(QDir::toNativeSeparators(newFile)));
    QString error;
    if (!systemFiles::replaceKeeping(m_programPath, newFile, m_previousPath, &error))
        throw InstallError(error);
}

} // namespace update

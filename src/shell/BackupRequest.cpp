#include "shell/BackupRequest.h"

#include <QDir>

namespace shell {

QString BackupRequest::defaultDatabasePath(const QString &rootFolder)
{
    return QDir::toNativeSeparators(QDir(rootFolder).filePath(QStringLiteral("KESTROVAFB17.FDB")));
}

QString BackupRequest::refusal() const
{
    // Only an empty path is refused: a path of blanks goes to the server as typed,
    // and the server's own message tells what is wrong with it.
    if (database.isEmpty())
        return QStringLiteral("Informe o local do banco de dados!");
    return {};
}

} // namespace shell

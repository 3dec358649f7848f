#include "shell/BackupRequest.h"

namespace shell {

QString BackupRequest::refusal() const
{
    // Only an empty path is refused: a path of blanks goes to the server as typed,
    // and the server's own message tells what is wrong with it.
    if (database.isEmpty())
        return QStringLiteral("Informe o local do banco de dados!");
    // With no backup path the server would be asked for a file with no name.
    if (backupFile.isEmpty())
        return QStringLiteral("Informe o caminho do backup nas Configurações!");
    return {};
}

} // namespace shell

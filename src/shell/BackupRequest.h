#pragma once

#include <QString>

namespace shell {

// What the backup screen asks the server to do: "Local Banco" as typed and LABORATO.BACKUP.
struct BackupRequest
{
    QString database;   // the database path as the server sees it, passed unchanged
    QString backupFile; // the one backup file

    // The message that refuses the request, or an empty string when it may start.
    QString refusal() const;
};

} // namespace shell

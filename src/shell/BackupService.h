#pragma once

#include "common/UserError.h"
#include "shell/BackupRequest.h"

#include <QString>
#include <QStringList>

#include <functional>

class Dialogs;

namespace shell {

// The Firebird server whose service manager runs backups; an empty host is the local engine.
struct FirebirdServer
{
    QString host;
    int port = 3050;
    QString user = QStringLiteral("SYSDBA");
    QString password; // not needed by the local embedded engine

    // "service_mgr" for the local engine, "host/port:service_mgr" for a server.
    QString serviceManagerName() const;
};

// A backup or restore that could not start or did not finish; text() is the server's message.
class BackupError : public common::TextError
{
public:
    using common::TextError::TextError;
};

// Backup and restore of a database through the server's service manager.
class BackupService
{
public:
    // Called with a Portuguese line as the backup moves on ("Gravando o backup: 12 MB...");
    // the server's own text is shown only when it fails.
    using Progress = std::function<void(const QString &line)>;
    enum class RestoreMode { CreateNew, ReplaceExisting };

    explicit BackupService(FirebirdServer server);

    // Returns once the server has finished and the backup is in place; throws BackupError
    // otherwise. The server sends the backup through the service's output, whatever
    // machine it runs on, and this program writes it as "<file>.parcial" (owner-only)
    // beside the previous one, which it replaces only after the server reported success:
    // a failed backup never costs the previous one.
    void backup(const BackupRequest &request, const Progress &progress = {}) const;
    QStringList restore(const QString &backupFile, const QString &database, RestoreMode mode,
                        const Progress &progress = {}) const;

    // The "Backup" button: refuses an empty "Local Banco", runs the backup, and reports
    // "Backup realizado com sucesso" only after a backup that finished, the server's
    // text otherwise. Returns whether the backup succeeded.
    bool run(const BackupRequest &request, Dialogs &dialogs, const Progress &progress = {}) const;

private:
    FirebirdServer m_server;
};

} // namespace shell

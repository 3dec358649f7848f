#pragma once

#include "data/ConnectionSettings.h"

#include <QString>
#include <QUrl>

namespace shell {

// The settings file kestrova.ini (section "config"): where the database is, the
// database administrator's password and the root folder of the installation.
class AppSettings
{
public:
    // The file next to the program, or in the user's configuration folder when
    // the program's folder cannot be written.
    static QString defaultFilePath();

    explicit AppSettings(QString filePath = defaultFilePath());

    const QString &filePath() const { return m_filePath; }

    // Database connection; a missing file or key leaves the built-in value. The file holds
    // the password: one found readable by others is made owner-only here, at start-up.
    data::ConnectionSettings connection() const;
    QString rootFolder() const;

    // What the "Banco de dados" screen saves: server and database path, with the
    // user and password the program connects with.
    // False, with the reason in errorText, when the settings file cannot be written.
    bool saveDatabaseLocation(const QString &computador, const QString &banco, QString *errorText = nullptr) const;

    // The folder on the update server holding the program files and their signatures
    // ("endereco_atualizacao"); empty until configured.
    QUrl updateBaseUrl() const;

    // What "Suporte" on the login shows: the installation's support contact ("suporte",
    // "\n" for a new line), shown as it is; a general text until one is set.
    QString supportText() const;

    // The Firebird administrator password: a setting ("senha"), whose default is the
    // server's usual default.
    static QString defaultPassword();

private:
    QString m_filePath;
};

} // namespace shell

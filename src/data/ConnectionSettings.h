#pragma once

#include <QString>

namespace data {

// Where the database is and how to log on to it. An empty host means the
// engine embedded in this process (one workstation, no server).
struct ConnectionSettings
{
    QString host;
    QString database;
    int port = 3050;
    QString user = QStringLiteral("SYSDBA");
    QString password;

    // The string the Firebird client expects: "host/port:path" or the bare path.
    QString connectionString() const
    {
        if (host.isEmpty())
            return database;
        return host + QLatin1Char('/') + QString::number(port) + QLatin1Char(':') + database;
    }
};

} // namespace data

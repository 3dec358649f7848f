#pragma once

#include "data/ConnectionSettings.h"

#include <QString>

#include <functional>

namespace data {

class Db;

// Values the first start writes into the single-row tables of a new database.
struct InitialValues
{
    QString templateFolder; // LABORATO.RELATORIOS, ends with a separator
    QString backupFile;     // LABORATO.BACKUP, the backup file
    QString codnet = QStringLiteral("0001");
    // Told each slow step, in Portuguese (an index a database of an older version lacks
    // is built: seconds or minutes on a large laboratory), so the start-up can show it.
    std::function<void(const QString &)> progress;
};

// Brings a database to a usable state on start: creates the file when a local database
// does not exist, creates the tables when the database has none, and seeds the
// single-row tables (LABORATO, CODIGOS, PRIOR and one collection post).
class DatabaseSetup
{
public:
    // True when the tables were created now (a first start). Throws DbError when
    // the database lacks some of the tables.
    static bool prepare(Db &db, const InitialValues &initial);

    // The tables of the system, from the script shipped in the program.
    static QString schemaScript();

    // True while no user exists: the first administrator must be asked for.
    static bool needsAdministrator(Db &db);

    static void seed(Db &db, const InitialValues &initial);
};

} // namespace data

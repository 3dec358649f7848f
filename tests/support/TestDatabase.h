#pragma once

#include "data/Db.h"

#include <QTemporaryDir>

#include <memory>

// A fresh database built from the program's own schema, in a temporary folder, on the
// embedded engine. serverSettings() names a database on the test server instead.
class TestDatabase
{
public:
    explicit TestDatabase(const QString &name = QStringLiteral("test.fdb"));
    ~TestDatabase();

    data::Db &db() { return *m_db; }
    data::ConnectionSettings settings() const { return m_settings; }
    QString folder() const { return m_dir.path(); }
    // A second, independent connection to the same database.
    std::unique_ptr<data::Db> connectAgain() const;

    // How many times db's connection has waited for a row another transaction held.
    static qint64 lockWaits(data::Db &db);

    // Settings for a database on the test server when KESTROVA_TEST_SERVER is set.
    static bool serverAvailable();
    static data::ConnectionSettings serverSettings(const QString &path);
    // A new, empty database named name on the test server, in folder.
    static data::ConnectionSettings createOnServer(const QTemporaryDir &folder, const QString &name);

private:
    QTemporaryDir m_dir;
    data::ConnectionSettings m_settings;
    std::unique_ptr<data::Db> m_db;
};

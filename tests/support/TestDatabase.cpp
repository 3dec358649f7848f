/*
 * Gives each test its own Firebird database file in a temporary folder. The file is copied from
 * one schema-built file that the test binary builds on first use, and its report and backup paths
 * are pointed into that folder. The object owns one connection; connectAgain() opens more. The
 * static helpers read this connection's lock-wait counter, or describe and create databases on a
 * server named by environment variables.
 */
#include "TestDatabase.h"

#include "data/DatabaseSetup.h"

#include <QDir>
#include <QFile>

TestDatabase::TestDatabase(const QString &name)
{
    // The folder and its files are removed when the object goes. m_db is declared after m_dir, so
    // the connection is destroyed before the folder is.
    m_dir.setAutoRemove(true);
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    m_settings.database = QDir(m_dir.path()).filePath(name);
    m_settings.user = QStringLiteral("SYSDBA");
    // Building the schema takes seconds; a test binary builds it once and copies the file.
    static QTemporaryDir pristineDir;
    const QString pristine = QDir(pristineDir.path()).filePath(QStringLiteral("pristine.fdb"));
    // pristineDir is a function-local static, shared by every TestDatabase in the process and
    // removed at exit. Only the first construction finds no file here and runs
    // DatabaseSetup::prepare.
    if (!QFile::exists(pristine)) {
        data::ConnectionSettings s = m_settings;
        s.database = pristine;
        data::Db db(s);
        data::InitialValues initial;
        initial.templateFolder = QStringLiteral("relatorios/");
        initial.backupFile = QStringLiteral("backup/KESTROVAFB17.FBK");
        data::DatabaseSetup::prepare(db, initial);
        db.close();
    }
    // QFile::copy does not overwrite, so a file already at this name stops the test here.
    if (!QFile::copy(pristine, m_settings.database))
        qFatal("could not copy the test database to %s", qPrintable(m_settings.database));
    QFile::setPermissions(m_settings.database, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther
                                                   | QFile::WriteOther);
    m_db = std::make_unique<data::Db>(m_settings);
    // Paths the tests expect under their own folder.
    m_db->exec(QStringLiteral("update laborato set relatorios = :r, backup = :b"),
               {{QStringLiteral("r"), m_dir.path() + QStringLiteral("/relatorios/")},
                {QStringLiteral("b"), m_dir.path() + QStringLiteral("/backup/KESTROVAFB17.FBK")}});
}

TestDatabase::~TestDatabase()
{
    m_db->close();
}

std::unique_ptr<data::Db> TestDatabase::connectAgain() const
{
    return std::make_unique<data::Db>(m_settings);
}

qint64 TestDatabase::lockWaits(data::Db &db)
{
    // Sums this connection's record waits over its statistics rows; with no matching row the sum
    // is null and coalesce gives 0.
    return db.scalarInt(QStringLiteral("select coalesce(sum(r.mon$record_waits), 0) from mon$attachments a "
                                       "join mon$record_stats r on r.mon$stat_id = a.mon$stat_id "
                                       "where a.mon$attachment_id = current_connection"));
}

bool TestDatabase::serverAvailable()
{
    return !qEnvironmentVariableIsEmpty("KESTROVA_TEST_SERVER");
}

data::ConnectionSettings TestDatabase::serverSettings(const QString &path)
{
    data::ConnectionSettings s;
    s.host = qEnvironmentVariable("KESTROVA_TEST_SERVER");
    const int port = qEnvironmentVariableIntValue("KESTROVA_TEST_SERVER_PORT");
    // qEnvironmentVariableIntValue yields 0 when the variable is unset or not a number, which
    // falls back to 3050, Firebird's usual port.
    s.port = port ? port : 3050;
    s.database = path;
    s.user = QStringLiteral("SYSDBA");
    s.password = qEnvironmentVariable("KESTROVA_TEST_FB_PASSWORD", QStringLiteral("masterkey"));
    return s;
}

data::ConnectionSettings TestDatabase::createOnServer(const QTemporaryDir &folder, const QString &name)
{
    // The server runs as another user: it must be able to write into the folder.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                             | QFile::WriteOther | QFile::ExeOther);
    const data::ConnectionSettings settings = serverSettings(QDir(folder.path()).filePath(name));
    // Only an empty database is created, with no schema; the returned settings are what callers
    // connect with.
    data::Db::createDatabase(settings);
    return settings;
}

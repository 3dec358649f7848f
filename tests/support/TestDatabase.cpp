#include "TestDatabase.h"

#include "data/DatabaseSetup.h"

#include <QDir>
#include <QFile>

TestDatabase::TestDatabase(const QString &name)
{
    m_dir.setAutoRemove(true);
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    m_settings.database = QDir(m_dir.path()).filePath(name);
    m_settings.user = QStringLiteral("SYSDBA");
    m_db = std::make_unique<data::Db>(m_settings);
    data::InitialValues initial;
    initial.templateFolder = m_dir.path() + QStringLiteral("/relatorios/");
    initial.backupFolder = m_dir.path() + QStringLiteral("/backup/");
    data::DatabaseSetup::prepare(*m_db, initial);
}

TestDatabase::~TestDatabase()
{
    m_db->close();
}

std::unique_ptr<data::Db> TestDatabase::connectAgain() const
{
    return std::make_unique<data::Db>(m_settings);
}

bool TestDatabase::serverAvailable()
{
    return !qEnvironmentVariableIsEmpty("KESTROVA_TEST_SERVER");
}

data::ConnectionSettings TestDatabase::serverSettings(const QString &path)
{
    data::ConnectionSettings s;
    s.host = qEnvironmentVariable("KESTROVA_TEST_SERVER");
    s.port = qEnvironmentVariableIntValue("KESTROVA_TEST_SERVER_PORT") ?: 3050;
    s.database = path;
    s.user = QStringLiteral("SYSDBA");
    s.password = qEnvironmentVariable("KESTROVA_TEST_FB_PASSWORD", QStringLiteral("masterkey"));
    return s;
}

#include "shell/AppSettings.h"

#include "common/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace shell {
namespace {

const QString kFileName = QStringLiteral("kestrova.ini");

QString key(const char *name) { return QStringLiteral("config/") + QLatin1String(name); }

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The file holds the database administrator's password. A new file is created readable
// by its owner only before anything is written to it (the rewrite keeps the mode of the
// file it replaces), and an older file is narrowed to that. On Windows the mode bits
// mean little: the file takes the access rules of its folder, the user's own
// configuration folder or the installation's program folder.
bool createOwnerOnly(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
            return false;
    }
    return QFile::setPermissions(path, kOwnerOnly);
}

// A file found readable or writable by others (copied in, or written by an older version
// under a wide umask) is narrowed as soon as the password is read from it, that is, at
// every start, and not only when the "Banco de dados" screen saves it.
void narrowIfShared(const QString &path)
{
    constexpr QFile::Permissions shared = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFileInfo info(path);
    if (info.isFile() && (info.permissions() & shared))
        QFile::setPermissions(path, kOwnerOnly);
}

} // namespace

QString AppSettings::defaultFilePath()
{
    const QString env = qEnvironmentVariable("KESTROVA_INI");
    if (!env.isEmpty())
        return env;
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString beside = QDir(programDir).filePath(kFileName);
    // A settings file next to the program is the installation's, even when read-only.
    if (QFileInfo::exists(beside))
        return beside;
    // Probe by writing: on Windows the permission bits do not tell.
    QTemporaryFile probe(QDir(programDir).filePath(QStringLiteral("kestrova-XXXXXX.tmp")));
    if (probe.open())
        return beside;
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(configDir);
    return QDir(configDir).filePath(kFileName);
}

AppSettings::AppSettings(QString filePath) : m_filePath(std::move(filePath)) {}

QString AppSettings::defaultPassword()
{
    return QStringLiteral("masterkey");
}

QString AppSettings::rootFolder() const
{
    QSettings ini(m_filePath, QSettings::IniFormat);
    return ini.value(key("pasta_raiz"), common::defaultRootFolder()).toString();
}

data::ConnectionSettings AppSettings::connection() const
{
    narrowIfShared(m_filePath);
    QSettings ini(m_filePath, QSettings::IniFormat);
    data::ConnectionSettings s;
    s.host = ini.value(key("computador")).toString().trimmed();
    s.database = ini.value(key("banco"), common::defaultDatabasePath(rootFolder())).toString().trimmed();
    s.port = ini.value(key("porta"), 3050).toInt();
    s.user = ini.value(key("usuario"), QStringLiteral("SYSDBA")).toString();
    s.password = ini.value(key("senha"), defaultPassword()).toString();
    return s;
}

QUrl AppSettings::updateBaseUrl() const
{
    QSettings ini(m_filePath, QSettings::IniFormat);
    return QUrl(ini.value(key("endereco_atualizacao")).toString().trimmed());
}

QString AppSettings::supportText() const
{
    QSettings ini(m_filePath, QSettings::IniFormat);
    const QString text = ini.value(key("suporte")).toString().trimmed();
    if (!text.isEmpty())
        return QString(text).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return QStringLiteral("SUPORTE KESTROVA\n\n"
                          "O contato do suporte desta instalação ainda não foi informado.\n"
                          "Peça ao responsável pela instalação que o escreva na configuração\n"
                          "\"suporte\" do arquivo kestrova.ini.\n\n"
                          "Antes de ligar, anote a mensagem exibida na tela e o que estava\n"
                          "sendo feito quando ela apareceu.");
}

bool AppSettings::saveDatabaseLocation(const QString &computador, const QString &banco, QString *errorText) const
{
    const data::ConnectionSettings current = connection();
    const bool restricted = createOwnerOnly(m_filePath);
    QSettings ini(m_filePath, QSettings::IniFormat);
    ini.setValue(key("computador"), computador.trimmed());
    ini.setValue(key("banco"), banco.trimmed());
    ini.setValue(key("usuario"), QStringLiteral("sysdba"));
    ini.setValue(key("senha"), current.password);
    ini.sync();
    if (!restricted || ini.status() != QSettings::NoError || !QFile::setPermissions(m_filePath, kOwnerOnly)) {
        if (errorText)
            *errorText = QStringLiteral("Não foi possível gravar o arquivo de configuração %1.")
                             .arg(QDir::toNativeSeparators(m_filePath));
        return false;
    }
    return true;
}

} // namespace shell

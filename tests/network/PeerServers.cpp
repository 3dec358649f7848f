/*
 * Runs the loopback servers of peers.py for a test program and points clients at them. start picks
 * a python that can import pyftpdlib, aiosmtpd and OpenSSL, launches the script with the temporary
 * state folder, ports and account, and waits for "READY" on its standard output. The servers and
 * the test share that state folder: records reads the request logs as JSON lines, and
 * setGatewayAnswer writes the status and body files there. settings and writeSettingsFile describe
 * the same loopback addresses for code under test. The destructor closes the script's input and
 * waits, killing it if it lingers.
 */
#include "PeerServers.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The Debian python3 has the servers' modules; a python of one's own may not.
QString pythonWithModules()
{
    // Tried in order: the KESTROVA_PYTHON variable, /usr/bin/python3, then python3 on PATH. Empty
    // or missing entries are skipped.
    QStringList candidates{qEnvironmentVariable("KESTROVA_PYTHON"), QStringLiteral("/usr/bin/python3"),
                           QStandardPaths::findExecutable(QStringLiteral("python3"))};
    for (const QString &python : candidates) {
        if (python.isEmpty() || !QFile::exists(python))
            continue;
        QProcess probe;
        // Only a clean exit with code 0 within 20 seconds qualifies the interpreter.
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib, aiosmtpd, OpenSSL")});
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    // Empty when no candidate qualifies, which start turns into a reason to skip.
    return {};
}

} // namespace

PeerServers::PeerServers() = default;

PeerServers::~PeerServers()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.closeWriteChannel(); // the script ends when its input closes
        // Gives the script 5 seconds to end on its own, then kills it and waits again.
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

QString PeerServers::start()
{
    const QString python = pythonWithModules();
    if (python.isEmpty())
        return QStringLiteral("python3 with pyftpdlib, aiosmtpd and OpenSSL not found: run scripts/setup.sh");
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        return QStringLiteral("openssl not found: run scripts/setup.sh");
    // With KESTROVA_SOURCE_DIR unset the path starts at the filesystem root and the existence
    // check below fails.
    const QString script = qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tests/network/peers/peers.py");
    if (!QFile::exists(script))
        return QStringLiteral("peers.py not found (KESTROVA_SOURCE_DIR unset?)");
    // Separate channels keep "READY" on standard output and leave standard error for the failure
    // message.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Positional arguments in the script's order: state folder, FTP port, first and last passive
    // ports, web, SMTP and gateway ports, user, password.
    m_process.start(python, {script, m_state.path(), QString::number(kFtpPort), QString::number(kPassiveFirst),
                             QString::number(kPassiveLast), QString::number(kWebPort), QString::number(kSmtpPort),
                             QString::number(kGatewayPort), user(), password()});
    if (!m_process.waitForStarted(10000))
        return QStringLiteral("peers.py did not start");
    QByteArray out;
    // Output accumulates because "READY" may arrive split across reads. Each wait is up to 30
    // seconds.
    while (!out.contains("READY")) {
        if (!m_process.waitForReadyRead(30000))
            return QStringLiteral("peers.py did not get ready: ") + QString::fromUtf8(m_process.readAllStandardError());
        out += m_process.readAllStandardOutput();
    }
    return {};
}

network::NetworkSettings PeerServers::settings() const
{
    network::NetworkSettings s;
    // FTP uses the one account the script was given.
    s.cloudFtp = {QStringLiteral("127.0.0.1"), kFtpPort, user(), password()};
    s.cloudWeb = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(kWebPort));
    s.mail = {QStringLiteral("127.0.0.1"), kSmtpPort, QStringLiteral("laudos@kestrova.test"), password()};
    // The mail login is the sender address; the stand-in knows the one account.
    s.mail.address = user() + QStringLiteral("@kestrova.test");
    s.gateway = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(kGatewayPort));
    // The clients trust only the certificate the servers wrote into the state folder.
    s.caFile = stateFile(QStringLiteral("cert.pem"));
    return s;
}

QString PeerServers::ftpRoot() const { return stateFile(QStringLiteral("ftp")); }

QString PeerServers::stateFile(const QString &name) const { return QDir(m_state.path()).filePath(name); }

QList<QJsonObject> PeerServers::records(const QString &name) const
{
    QList<QJsonObject> out;
    QFile file(stateFile(name));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    // One JSON object per non-blank line. A line that is not a JSON object yields an empty object.
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            out.append(QJsonDocument::fromJson(line).object());
    return out;
}

void PeerServers::setGatewayAnswer(int status, const QByteArray &body) const
{
    // WriteOnly truncates both files. The status is written as decimal text, for example 503 as
    // "503".
    QFile statusFile(stateFile(QStringLiteral("gateway-status")));
    statusFile.open(QIODevice::WriteOnly);
    statusFile.write(QByteArray::number(status));
    QFile answer(stateFile(QStringLiteral("gateway-answer")));
    answer.open(QIODevice::WriteOnly);
    answer.write(body);
}

void PeerServers::writeSettingsFile(const QString &iniPath, const QString &rootFolder) const
{
    QSettings s(iniPath, QSettings::IniFormat);
    const network::NetworkSettings n = settings();
    s.setValue(QStringLiteral("config/pasta_raiz"), rootFolder);
    s.setValue(QStringLiteral("rede/nuvem_ftp_servidor"), n.cloudFtp.host);
    s.setValue(QStringLiteral("rede/nuvem_ftp_porta"), n.cloudFtp.port);
    s.setValue(QStringLiteral("rede/nuvem_ftp_usuario"), n.cloudFtp.user);
    s.setValue(QStringLiteral("rede/nuvem_ftp_senha"), n.cloudFtp.password);
    s.setValue(QStringLiteral("rede/nuvem_endereco_web"), n.cloudWeb.toString());
    s.setValue(QStringLiteral("rede/arquivo_ca"), n.caFile);
    s.setValue(QStringLiteral("rede/email_servidor"), n.mail.host);
    s.setValue(QStringLiteral("rede/email_porta"), n.mail.port);
    s.setValue(QStringLiteral("rede/email_remetente"), n.mail.address);
    s.setValue(QStringLiteral("rede/email_senha"), n.mail.password);
    s.setValue(QStringLiteral("rede/zapi_endereco"), n.gateway.toString());
    // Flushed to disk before KESTROVA_INI names the file, so screens reading it see the values.
    s.sync();
    // The variable is set for the whole process and every later test in it.
    qputenv("KESTROVA_INI", iniPath.toLocal8Bit());
}

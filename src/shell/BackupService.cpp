#include "shell/BackupService.h"

#include "common/Dialogs.h"

#include <firebird/Interface.h>

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace shell {

using namespace Firebird;

namespace {

QString statusText(IUtil *util, IStatus *status)
{
    char buffer[4096];
    util->formatStatus(buffer, sizeof buffer, status);
    return QString::fromLocal8Bit(buffer).trimmed();
}

// Releases what the OO API hands out, even when the progress callback throws.
struct Disposer
{
    void operator()(IXpbBuilder *builder) const { builder->dispose(); }
};
using Xpb = std::unique_ptr<IXpbBuilder, Disposer>;

struct ServiceDetacher
{
    void operator()(IService *service) const
    {
        CheckStatusWrapper status(fb_get_master_interface()->getStatus());
        service->detach(&status);
        if (status.getState() & IStatus::STATE_ERRORS)
            service->release();
        status.dispose();
    }
};

struct ProviderReleaser
{
    void operator()(IProvider *provider) const { provider->release(); }
};

// The Portuguese line for a stage of the server's verbose output, or empty for the lines
// inside a stage (each column, each privilege) and for the ones that say nothing to the user.
QString stageOf(const QString &serverLine)
{
    struct Stage
    {
        QRegularExpression pattern;
        QString text; // %1: the first group of the pattern
    };
    auto stage = [](const char *pattern, const char *text) {
        return Stage{QRegularExpression(QLatin1String("^gbak:\\s*") + QLatin1String(pattern)), QString::fromUtf8(text)};
    };
    static const std::vector<Stage> stages = {
        // backup
        stage("readied database", "Abrindo o banco de dados..."),
        stage("creating file", "Criando o arquivo de backup..."),
        stage("writing (domains|shadow|character sets|collations|tables|types|filters|id generators|exceptions"
              "|functions|stored procedures|packages)",
              "Gravando a estrutura do banco de dados..."),
        stage("writing data for table (\\S+)", "Gravando os dados da tabela %1..."),
        stage("writing (triggers|trigger messages|security classes|table constraints|referential constraints"
              "|check constraints|SQL roles|names mapping)",
              "Gravando gatilhos, restrições e permissões..."),
        stage("closing file", "Concluindo o backup..."),
        // restore
        stage("opened file", "Lendo o arquivo de backup..."),
        stage("created database", "Criando o banco de dados..."),
        stage("restoring (domain|table|generator|exception|function|stored procedure|package)",
              "Restaurando a estrutura do banco de dados..."),
        stage("restoring data for table (\\S+)", "Restaurando os dados da tabela %1..."),
        stage("creating indexes", "Criando os índices..."),
        stage("(fixing|updating ownership|adding missing|adjusting|finishing)", "Concluindo a restauração..."),
    };
    for (const Stage &s : stages) {
        const QRegularExpressionMatch m = s.pattern.match(serverLine);
        if (m.hasMatch())
            return s.text.contains(QLatin1String("%1")) ? s.text.arg(m.captured(1)) : s.text;
    }
    return {};
}

// One service manager session: attach, start the action described by fillStart, and
// read the output line by line until the server says it has finished.
class ServiceRun
{
public:
    explicit ServiceRun(const FirebirdServer &server)
        : m_master(fb_get_master_interface()),
          m_util(m_master->getUtilInterface()),
          m_status(m_master->getStatus()),
          m_server(server)
    {
    }
    ~ServiceRun() { m_status.dispose(); }
    ServiceRun(const ServiceRun &) = delete;
    ServiceRun &operator=(const ServiceRun &) = delete;

    template <typename Fill>
    QStringList run(Fill fillStart, const BackupService::Progress &progress)
    {
        QStringList lines;
        try {
            std::unique_ptr<IProvider, ProviderReleaser> provider(m_master->getDispatcher());
            Xpb attach(m_util->getXpbBuilder(&m_status, IXpbBuilder::SPB_ATTACH, nullptr, 0));
            attach->insertString(&m_status, isc_spb_user_name, m_server.user.toLocal8Bit().constData());
            if (!m_server.password.isEmpty())
                attach->insertString(&m_status, isc_spb_password, m_server.password.toLocal8Bit().constData());
            const QByteArray name = m_server.serviceManagerName().toLocal8Bit();
            std::unique_ptr<IService, ServiceDetacher> service(provider->attachServiceManager(
                &m_status, name.constData(), attach->getBufferLength(&m_status), attach->getBuffer(&m_status)));

            Xpb start(m_util->getXpbBuilder(&m_status, IXpbBuilder::SPB_START, nullptr, 0));
            fillStart(start.get(), &m_status);
            service->start(&m_status, start->getBufferLength(&m_status), start->getBuffer(&m_status));
            readOutput(service.get(), lines, progress);
        } catch (const FbException &e) {
            throw BackupError(statusText(m_util, e.getStatus()));
        }
        return lines;
    }

private:
    // Each query returns one line; an empty line means the service has ended. A failure
    // of the service arrives as the error of the query that reaches the end.
    void readOutput(IService *service, QStringList &lines, const BackupService::Progress &progress)
    {
        const unsigned char items[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(16 * 1024); // the length travels as 16 bits
        for (;;) {
            service->query(&m_status, 0, nullptr, sizeof items, items,
                           unsigned(buffer.size()), buffer.data());
            const unsigned char *p = buffer.data();
            const unsigned char *end = p + buffer.size();
            if (*p == isc_info_end)
                return;
            if (*p == isc_info_data_not_ready || *p == isc_info_svc_timeout)
                continue;
            const unsigned length = unsigned(p[1]) | (unsigned(p[2]) << 8);
            if (*p != isc_info_svc_line || p + 3 + length > end)
                throw BackupError(QStringLiteral("Resposta inesperada do servidor (código %1).").arg(*p));
            p += 3;
            if (length == 0)
                return;
            const QString line = QString::fromLocal8Bit(reinterpret_cast<const char *>(p), int(length));
            lines << line;
            const QString stage = stageOf(line);
            if (progress && !stage.isEmpty() && stage != m_lastStage) {
                m_lastStage = stage;
                progress(stage);
            }
        }
    }

    IMaster *m_master;
    IUtil *m_util;
    ThrowStatusWrapper m_status;
    const FirebirdServer &m_server;
    QString m_lastStage;
};

// Puts the finished backup in place of the previous one in one step (the rename replaces
// an existing file on every system), so there is never a moment without a backup.
void replaceFile(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    const std::filesystem::path source(from.toStdWString()), target(to.toStdWString());
#else
    const std::filesystem::path source(QFile::encodeName(from).toStdString()),
        target(QFile::encodeName(to).toStdString());
#endif
    std::error_code error;
    std::filesystem::rename(source, target, error);
    if (error)
        throw BackupError(QStringLiteral("O backup foi gravado em %1, mas não substituiu o backup anterior %2: %3")
                              .arg(from, to, QString::fromLocal8Bit(error.message().c_str())));
}

} // namespace

bool FirebirdServer::isThisMachine() const
{
    static const QStringList loopback = {QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                                         QStringLiteral("::1")};
    return host.isEmpty() || loopback.contains(host, Qt::CaseInsensitive)
        || host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

QString FirebirdServer::serviceManagerName() const
{
    if (host.isEmpty())
        return QStringLiteral("service_mgr");
    return QStringLiteral("%1/%2:service_mgr").arg(host).arg(port);
}

BackupService::BackupService(FirebirdServer server)
    : m_server(std::move(server))
{
}

QStringList BackupService::backup(const BackupRequest &request, const Progress &progress) const
{
    if (const QString refusal = request.refusal(); !refusal.isEmpty())
        throw BackupError(refusal);
    // The server writes beside the previous backup and the program swaps the files once
    // the server has finished, so a failure (a full disk) leaves the previous backup whole.
    // A server on another machine writes to its own disk, which this program cannot
    // reach to swap files: it writes the backup file itself, as before.
    const bool swap = m_server.isThisMachine();
    const QString written = swap ? request.backupFile + QStringLiteral(".parcial") : request.backupFile;
    if (swap)
        QFile::remove(written); // left by a backup that was cut short
    const QByteArray database = request.database.toLocal8Bit();
    const QByteArray file = written.toLocal8Bit();
    ServiceRun run(m_server);
    QStringList lines;
    try {
        lines = run.run(
            [&](IXpbBuilder *spb, ThrowStatusWrapper *status) {
                spb->insertTag(status, isc_action_svc_backup);
                spb->insertString(status, isc_spb_dbname, database.constData());
                spb->insertString(status, isc_spb_bkp_file, file.constData());
                spb->insertTag(status, isc_spb_verbose);
            },
            progress);
    } catch (const BackupError &) {
        if (swap)
            QFile::remove(written);
        throw;
    }
    if (swap)
        replaceFile(written, request.backupFile);
    return lines;
}

QStringList BackupService::restore(const QString &backupFile, const QString &database,
                                   RestoreMode mode, const Progress &progress) const
{
    const QByteArray file = backupFile.toLocal8Bit();
    const QByteArray target = database.toLocal8Bit();
    ServiceRun run(m_server);
    return run.run(
        [&](IXpbBuilder *spb, ThrowStatusWrapper *status) {
            spb->insertTag(status, isc_action_svc_restore);
            spb->insertString(status, isc_spb_bkp_file, file.constData());
            spb->insertString(status, isc_spb_dbname, target.constData());
            spb->insertInt(status, isc_spb_options,
                           mode == RestoreMode::ReplaceExisting ? isc_spb_res_replace : isc_spb_res_create);
            spb->insertTag(status, isc_spb_verbose);
        },
        progress);
}

bool BackupService::run(const BackupRequest &request, Dialogs &dialogs, const Progress &progress) const
{
    if (const QString refusal = request.refusal(); !refusal.isEmpty()) {
        dialogs.warn(refusal);
        return false;
    }
    try {
        backup(request, progress);
    } catch (const BackupError &e) {
        dialogs.error(e.text());
        return false;
    }
    dialogs.inform(QStringLiteral("Backup realizado com sucesso"));
    return true;
}

} // namespace shell

#include "shell/BackupService.h"

#include "common/Dialogs.h"
#include "common/DiskSync.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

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

// The Portuguese line for a stage of a restore's verbose output, or empty for the lines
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

    // Starts the action and reads the verbose output line by line; returns the lines.
    template <typename Fill>
    QStringList run(Fill fillStart, const BackupService::Progress &progress)
    {
        QStringList lines;
        start(fillStart, [&](IService *service) { readOutput(service, lines, progress); });
        return lines;
    }

    // Starts an action whose output is data (a backup to "stdout") and hands it to sink
    // piece by piece as it arrives.
    template <typename Fill>
    void stream(Fill fillStart, const std::function<void(const char *data, unsigned length)> &sink)
    {
        start(fillStart, [&](IService *service) { readData(service, sink); });
    }

private:
    template <typename Fill, typename Read>
    void start(Fill fillStart, Read read)
    {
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
            read(service.get());
        } catch (const FbException &e) {
            throw BackupError(statusText(m_util, e.getStatus()));
        }
    }

    // Queries the service for one item again and again, handing each piece of output to
    // take, until the service has ended (an empty piece that is not a "not ready yet").
    // A failure of the service arrives as the error of the query that reaches the end.
    template <typename Take>
    void readUntilEnd(IService *service, unsigned char item, Take take)
    {
        const unsigned char items[] = {item};
        std::vector<unsigned char> buffer(60 * 1024); // the length travels as 16 bits
        for (;;) {
            service->query(&m_status, 0, nullptr, sizeof items, items,
                           unsigned(buffer.size()), buffer.data());
            const unsigned char *p = buffer.data();
            const unsigned char *end = p + buffer.size();
            if (*p == isc_info_data_not_ready || *p == isc_info_svc_timeout)
                continue;
            if (*p == isc_info_end)
                return;
            const unsigned length = unsigned(p[1]) | (unsigned(p[2]) << 8);
            if (*p != item || p + 3 + length > end)
                throw BackupError(QStringLiteral("Resposta inesperada do servidor (código %1).").arg(*p));
            p += 3;
            if (length > 0)
                take(reinterpret_cast<const char *>(p), length);
            else if (p < end && *p == isc_info_data_not_ready)
                continue;
            else
                return;
        }
    }

    // The backup's bytes, as the service writes them to its output.
    void readData(IService *service, const std::function<void(const char *, unsigned)> &sink)
    {
        readUntilEnd(service, isc_info_svc_to_eof, sink);
    }

    // One line of verbose output per query.
    void readOutput(IService *service, QStringList &lines, const BackupService::Progress &progress)
    {
        readUntilEnd(service, isc_info_svc_line, [&](const char *text, unsigned length) {
            const QString line = QString::fromLocal8Bit(text, int(length));
            lines << line;
            const QString stage = stageOf(line);
            if (progress && !stage.isEmpty() && stage != m_lastStage) {
                m_lastStage = stage;
                progress(stage);
            }
        });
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

constexpr qint64 kProgressStep = 1024 * 1024;

// The new backup while it arrives: "<file>.parcial" beside the previous one, created
// readable and writable by its owner only (never wider, not even for a moment), removed
// unless commit() put it in the previous one's place.
class BackupFile
{
public:
    explicit BackupFile(const QString &target)
        : m_target(target), m_partial(target + QStringLiteral(".parcial")), m_file(m_partial)
    {
        QFile::remove(m_partial); // left by a backup that was cut short
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            throw BackupError(QStringLiteral("Não foi possível criar o arquivo de backup %1: %2")
                                  .arg(QDir::toNativeSeparators(m_partial), m_file.errorString()));
    }
    ~BackupFile()
    {
        if (m_committed)
            return;
        m_file.close();
        QFile::remove(m_partial);
    }
    BackupFile(const BackupFile &) = delete;
    BackupFile &operator=(const BackupFile &) = delete;

    void write(const char *data, qint64 length)
    {
        if (m_file.write(data, length) != length)
            fail();
    }

    void commit()
    {
        if (!common::syncToDisk(m_file))
            fail();
        m_file.close();
        replaceFile(m_partial, m_target);
        m_committed = true;
    }

private:
    [[noreturn]] void fail()
    {
        throw BackupError(QStringLiteral("Não foi possível gravar o arquivo de backup %1: %2. O backup anterior foi mantido.")
                              .arg(QDir::toNativeSeparators(m_target), m_file.errorString()));
    }

    QString m_target;
    QString m_partial;
    QFile m_file;
    bool m_committed = false;
};

} // namespace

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

void BackupService::backup(const BackupRequest &request, const Progress &progress) const
{
    if (const QString refusal = request.refusal(); !refusal.isEmpty())
        throw BackupError(refusal);
    // The server sends the backup through the service's output and this program writes it
    // beside the previous one, replacing it only once the server has reported success and
    // the new file is on the disk. Whichever machine the server runs on, a failure (a full
    // disk, a database the server cannot read, a dropped connection) leaves the previous
    // backup whole, and the file is this program's own: it holds every patient's data, so
    // it is created readable by its owner only.
    BackupFile file(request.backupFile);
    if (progress)
        progress(QStringLiteral("Abrindo o banco de dados..."));
    const QByteArray database = request.database.toLocal8Bit();
    qint64 received = 0;
    ServiceRun run(m_server);
    run.stream(
        [&](IXpbBuilder *spb, ThrowStatusWrapper *status) {
            spb->insertTag(status, isc_action_svc_backup);
            spb->insertString(status, isc_spb_dbname, database.constData());
            spb->insertString(status, isc_spb_bkp_file, "stdout");
        },
        [&](const char *data, unsigned length) {
            file.write(data, length);
            const qint64 before = received / kProgressStep;
            received += length;
            if (progress && received / kProgressStep != before)
                progress(QStringLiteral("Gravando o backup: %1 MB...").arg(received / (1024 * 1024)));
        });
    if (progress)
        progress(QStringLiteral("Concluindo o backup..."));
    file.commit();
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

#include "shell/BackupService.h"

#include "common/Dialogs.h"

#include <firebird/Interface.h>

#include <memory>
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
            if (progress)
                progress(line);
        }
    }

    IMaster *m_master;
    IUtil *m_util;
    ThrowStatusWrapper m_status;
    const FirebirdServer &m_server;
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

QStringList BackupService::backup(const BackupRequest &request, const Progress &progress) const
{
    if (const QString refusal = request.refusal(); !refusal.isEmpty())
        throw BackupError(refusal);
    const QByteArray database = request.database.toLocal8Bit();
    const QByteArray file = request.backupFile.toLocal8Bit();
    ServiceRun run(m_server);
    return run.run(
        [&](IXpbBuilder *spb, ThrowStatusWrapper *status) {
            spb->insertTag(status, isc_action_svc_backup);
            spb->insertString(status, isc_spb_dbname, database.constData());
            spb->insertString(status, isc_spb_bkp_file, file.constData());
            spb->insertTag(status, isc_spb_verbose);
        },
        progress);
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

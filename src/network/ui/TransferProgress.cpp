/*
 * Runs network calls behind a modal progress box and describes the workstation's connection.
 * runWithProgress connects "Cancelar" to the control's cancelled flag and polls the control's
 * counters every 200 ms on the interface thread. It hands the call to common::runOffThread, and a
 * guard object stops the polling and hides the box however the call ends. cloudStateText shows the
 * cloud setting that is missing, if any, before the interface check.
 */
#include "network/ui/TransferProgress.h"

#include "common/OffThread.h"
#include "network/CloudClient.h"
#include "network/TransferControl.h"

#include <QNetworkInterface>
#include <QProgressDialog>
#include <QTimer>


namespace network {

void runWithProgress(QWidget *parent, const QString &text, TransferControl &control, const std::function<void()> &call)
{
    // A range of 0 to 0 shows a busy bar until the first poll sets a real maximum.
    QProgressDialog progress(text, QStringLiteral("Cancelar"), 0, 0, parent);
    progress.setObjectName(QStringLiteral("dlgProgressoRede"));
    progress.setWindowTitle(QStringLiteral("Transferência"));
    progress.setWindowModality(Qt::WindowModal);
    // With auto-close and auto-reset off, reaching the maximum neither hides nor resets the box;
    // only Finish hides it.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    // Cancelling only sets the flag; the transfer acts on it at its next progress report.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&control] { control.cancelled = true; });
    // The transfer only writes counters; the box reads them on the interface thread.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &progress, [&progress, &control] {
        const long long total = control.total;
        // Counters are shown in KiB so that int holds large sizes. For example, a total of
        // 5,242,880 bytes gives a maximum of 5120. While the total is still 0, the bar stays busy.
        progress.setMaximum(int(total / 1024));
        progress.setValue(int(control.done / 1024));
    });
    poll.start(200);
    progress.show();

    struct Finish // the box goes away also when the call failed
    {
        QTimer &poll;
        QProgressDialog &progress;
        ~Finish()
        {
            poll.stop();
            progress.hide();
        }
    } finish{poll, progress};
    common::runOffThread(call);
}

QString connectionStateText()
{
    // The first interface that is up, running and not loopback, and that has an address neither
    // loopback nor link-local, counts as connected. An interface whose only address is 169.254.x.x
    // does not count.
    for (const QNetworkInterface &nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : nic.addressEntries())
            if (!entry.ip().isLoopback() && !entry.ip().isLinkLocal())
                return QStringLiteral("Conexão OK com Internet!");
    }
    return QStringLiteral("Não foi reconhecida uma conexão valida!");
}

QString cloudStateText(const NetworkSettings &settings)
{
    const QString missing = CloudClient::missingSetting(settings);
    // An empty result from missingSetting means the settings are complete; otherwise its text is
    // shown as it stands.
    return missing.isEmpty() ? connectionStateText() : missing;
}

} // namespace network

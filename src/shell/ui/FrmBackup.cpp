/*
 * Runs a server-side backup of the working database from a dialog. The constructor fills the
 * database box from the connection settings, and showEvent reloads the target file from the
 * laboratory configuration. backup() builds the server credentials and the request from both
 * boxes, hands them to BackupService, and shows the service's progress lines in the label while it
 * runs. Failures while reading the configuration are reported through guarded and leave the box as
 * it was.
 */
#include "shell/ui/FrmBackup.h"

#include "ui_FrmBackup.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "data/DbError.h"
#include "session/Session.h"
#include "shell/AppSettings.h"
#include "shell/BackupService.h"
#include "shell/LaboratoryStore.h"

#include <QCoreApplication>
#include <QDir>

namespace shell {

FrmBackup::FrmBackup(Session &session, const AppSettings &settings, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmBackup>()), m_session(session), m_settings(settings)
{
    ui->setupUi(this);
    // The database this program works on, so that a server installation backs up its own file.
    ui->edLocalBanco->setText(QDir::toNativeSeparators(settings.connection().database));
    ui->pbProgresso->hide();
    connect(ui->btnBackup, &QPushButton::clicked, this, &FrmBackup::backup);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

FrmBackup::~FrmBackup() = default;

// The configured backup file is read again each time, so a path just changed shows at once.
void FrmBackup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    common::guarded(m_session.dialogs(), [&] { ui->edLocalBackup->setText(LaboratoryStore(m_session.db()).backupFile()); });
}

void FrmBackup::backup()
{
    const data::ConnectionSettings connection = m_settings.connection();
    FirebirdServer server;
    server.host = connection.host;
    server.port = connection.port;
    server.user = connection.user;
    server.password = connection.password;
    const BackupRequest request{ui->edLocalBanco->text(), ui->edLocalBackup->text()};

    // Both buttons stay disabled for the run, so the dialog cannot be left and no second backup
    // can start. Because processEvents excludes user input, only repaints happen in the meantime.
    ui->btnBackup->setEnabled(false);
    ui->btnSair->setEnabled(false);
    ui->pbProgresso->show();
    ui->lblProgresso->setText(QStringLiteral("Aguarde: o servidor está fazendo o backup..."));
    BackupService(server).run(request, m_session.dialogs(), [this](const QString &line) {
        ui->lblProgresso->setText(line);
        // Lets each new server line repaint before the next one arrives, without letting clicks or
        // keys reach the dialog during the backup.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    ui->pbProgresso->hide();
    // The bar and the text are cleared once run() returns, so a later backup starts from an empty
    // label.
    ui->lblProgresso->clear();
    ui->btnBackup->setEnabled(true);
    ui->btnSair->setEnabled(true);
}

} // namespace shell

/*
 * Drives the login dialog. The user list is refilled each time the dialog is shown by the program,
 * and tryLogin passes the chosen user and typed password to LoginService and acts on its outcome.
 * m_mayClose guards every way out, so only a login, a refusal or Sair ends the dialog. Errors
 * while reading users or checking the login are reported through guarded and leave the dialog as
 * it is.
 */
#include "shell/ui/FrmLogin.h"

#include "ui_FrmLogin.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/UpperCase.h"
#include "data/DbError.h"
#include "shell/ui/FrmSuporte.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace shell {

FrmLogin::FrmLogin(data::Db &db, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::FrmLogin>()),
      m_dialogs(dialogs), m_service(db, dialogs)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrmLogin"));
    forceUpperCase(ui->edSenha);
    connect(ui->btnOk, &QPushButton::clicked, this, &FrmLogin::tryLogin);
    connect(ui->btnSair, &QPushButton::clicked, this, &FrmLogin::leave);
    connect(ui->btnSuporte, &QPushButton::clicked, this, [this] {
        FrmSuporte support(m_supportText, this);
        support.exec();
    });
}

FrmLogin::~FrmLogin() = default;

void FrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) // restored from minimised: keep the choice and the password
        return;
    loadUsers();
    ui->edSenha->clear();
    ui->cbUsuario->setFocus();
    // Emitted only after the list is filled and the password cleared.
    emit activated();
}

void FrmLogin::loadUsers()
{
    ui->cbUsuario->clear();
    common::guarded(m_dialogs, [&] { ui->cbUsuario->addItems(m_service.users()); });
}

void FrmLogin::tryLogin()
{
    LoginService::Outcome outcome;
    // A database error stops the attempt before the switch, leaving the password as typed.
    if (!common::guarded(m_dialogs,
                         [&] { outcome = m_service.tryLogin(ui->cbUsuario->currentText(), ui->edSenha->text()); }))
        return;
    switch (outcome) {
    case LoginService::Outcome::LoggedIn:
        m_mayClose = true;
        accept();
        break;
    // The dialog keeps no count of attempts; the service's outcome decides when retrying ends.
    case LoginService::Outcome::TryAgain:
        ui->edSenha->clear();
        ui->edSenha->setFocus();
        break;
    case LoginService::Outcome::Refused:
        m_mayClose = true;
        // Refused closes the dialog as rejected, which the caller treats as the end of the
        // process.
        QDialog::reject();
        break;
    }
}

void FrmLogin::leave()
{
    m_mayClose = true;
    QDialog::reject();
}

void FrmLogin::reject()
{
    // Escape and the window's close command do not leave the login.
    if (m_mayClose)
        QDialog::reject();
}

// The window's close button is ignored until one of the paths above has set m_mayClose.
void FrmLogin::closeEvent(QCloseEvent *event)
{
    if (m_mayClose)
        event->accept();
    else
        event->ignore();
}

} // namespace shell

#pragma once

#include "shell/LoginService.h"

#include <QDialog>

#include <memory>

namespace Ui { class FrmLogin; }

namespace shell {

// The login dialog: user list, masked upper-case password, three attempts.
// Accepted: usuario() and nome() hold the user. Rejected: the process must end.
class FrmLogin : public QDialog
{
    Q_OBJECT
public:
    FrmLogin(data::Db &db, Dialogs &dialogs, QWidget *parent = nullptr);
    ~FrmLogin() override;

    // What "Suporte" shows.
    void setSupportText(const QString &text) { m_supportText = text; }

    QString usuario() const { return m_service.usuario(); }
    QString nome() const { return m_service.nome(); }

signals:
    // The dialog came up: the splash screen can go.
    void activated();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void loadUsers();
    void tryLogin();
    void leave();

    std::unique_ptr<Ui::FrmLogin> ui;
    Dialogs &m_dialogs;
    QString m_supportText;
    LoginService m_service;
    bool m_mayClose = false;
};

} // namespace shell

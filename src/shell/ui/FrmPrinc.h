#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace shell {

class Session;

// The main screen: title, laboratory identification, clock, logged-in user and the
// patient count. Shown the first time, it runs the login and then the one-time
// initialisation.
class FrmPrinc : public QWidget
{
    Q_OBJECT
public:
    explicit FrmPrinc(Session &session, QWidget *parent = nullptr);

    bool initialised() const { return m_initialised; }

signals:
    // The login dialog is up: the splash screen can go.
    void loginShown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void login();
    void initialiseOnce();
    void tick();
    void showLaboratory();

    Session &m_session;
    bool m_loginStarted = false;
    bool m_initialised = false; // FInicializacaoExecutada
    QTimer *m_clock;
    QLabel *m_usuario;
    QLabel *m_hora;
    QLabel *m_data;
    QLabel *m_totalPac;
    QLabel *m_licenca;
    QLabel *m_cnpj;
};

} // namespace shell

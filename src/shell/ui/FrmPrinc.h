#pragma once

#include "shell/MainMenu.h"

#include <QWidget>

class QLabel;
class QMenu;
class QTimer;
class QToolButton;

namespace session { class Session; class ScreenRegistry; }

namespace shell {

class AppSettings;
class CaptionLabel;
class MenuPanel;
using session::ScreenRegistry;
using session::Session;

// The main screen: icons for the daily tasks, the menu panel with every other function,
// the clock, the logged-in user, the patient count, the self-update and the way out.
// Shown the first time, it runs the login and then the one-time initialisation.
class FrmPrinc : public QWidget
{
    Q_OBJECT
public:
    FrmPrinc(Session &session, const ScreenRegistry &screens, const AppSettings &settings,
             QWidget *parent = nullptr);

    bool initialised() const { return m_initialised; }

    // Starts the session of a user who has already logged in, without the login dialog.
    void beginSession(const QString &usuario, const QString &nome);

    // A click on an icon, a caption or a menu entry: the right check, then the action.
    void activate(const MenuTarget &target);

signals:
    // The login dialog is up: the splash screen can go.
    void loginShown();
    // The program must end ("Fechar", the login's "Sair", an installed update ...).
    void programEndRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildTiles();
    QWidget *buildClockBar();
    QToolButton *iconButton(const QString &name, const QString &icon, const QString &hint);
    void fitToSize();

    void login();
    void initialiseOnce();
    void installTemplates();
    void tick();
    void showLaboratory();

    void openScreen(const QString &name);
    void printStock(bool minimumOnly);
    void runUpdate();
    void confirmEnd();
    void endProgram();

    Session &m_session;
    const ScreenRegistry &m_screens;
    const AppSettings &m_settings;
    bool m_loginStarted = false;
    bool m_initialised = false; // FInicializacaoExecutada
    QTimer *m_clock;
    QLabel *m_usuario;
    QLabel *m_hora;
    QLabel *m_data;
    QLabel *m_totalPac;
    QLabel *m_licenca;
    QLabel *m_cnpj;
    QMenu *m_encerrar;
    MenuPanel *m_panel;
    QList<QToolButton *> m_tileIcons;
    QList<CaptionLabel *> m_tileCaptions;
};

} // namespace shell

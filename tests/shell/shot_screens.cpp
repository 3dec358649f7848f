// Saves pictures of the main screen and its panels, for looking at the layout:
//   shot_screens <folder>
// Writes frmprinc-<w>x<h>.png, menu-<w>x<h>.png (the menu panel), menu-update-<w>x<h>.png
// (with the update box), frmfim.png, frmconfig-<tab>.png and
// frmposto.png, built against a fresh test database.
#include "Screenshots.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "common/ui/AppStyle.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"
#include "shell/AppSettings.h"
#include "shell/UserStore.h"
#include "shell/ui/FrmBackup.h"
#include "shell/ui/FrmCaminhoBanco.h"
#include "shell/ui/FrmFim.h"
#include "shell/ui/FrmLogin.h"
#include "shell/ui/FrmLogs.h"
#include "shell/ui/FrmPosto.h"
#include "shell/ui/FrmPrimeiroAcesso.h"
#include "shell/ui/FrmPrinc.h"
#include "shell/ui/FrmRglab.h"
#include "shell/ui/FrmSenhas.h"
#include "shell/ui/Frmconfig.h"
#include "shell/ui/ShellScreens.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Pending events are processed first, so that a preceding show, resize or click is laid out before
// the grab. The picture goes to folder/name.png, and a failed write ends the run through qFatal,
// while each path that is written is printed.
void save(QWidget &widget, const QString &folder, const QString &name)
{
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(path))
        qFatal("could not write %s", qPrintable(path));
    qInfo("%s", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    common::style::apply(app);
    const QString folder = screenshotFolder(argc, argv);

    TestDatabase fixture;
    data::Db &db = fixture.db();
    // The administrator code "0001" is the same one the first-access screen receives at the end.
    shell::UserStore(db).createAdministrator(QStringLiteral("ADMIN"), QStringLiteral("ADMINISTRADOR"),
                                             QStringLiteral("SENHA"), QStringLiteral("0001"));
    // The update has no where clause, so every laborato row gets this long name and CNPJ.
    db.exec(QStringLiteral("update laborato set licenca = 'LABORATÓRIO DE ANÁLISES CLÍNICAS SÃO LUCAS LTDA', "
                           "cnpj = '12.345.678/0001-90'"));

    QTemporaryDir root;
    // The QSettings is a temporary that is destroyed at the end of the statement, which writes the
    // root folder entry to disk before AppSettings reads the same file.
    QSettings(root.filePath(QStringLiteral("kestrova.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("config/pasta_raiz"), root.path());
    const shell::AppSettings settings(root.filePath(QStringLiteral("kestrova.ini")));
    // Dialogs are scripted rather than shown, and any message they collect during the run makes
    // the program return 1.
    ScriptedDialogs dialogs;
    session::Session session(db, dialogs);
    session::ScreenRegistry screens;
    shell::registerShellScreens(screens, settings);

    shell::FrmPrinc main(session, screens, settings);
    // The session is opened for the same user code and name that the administrator was created
    // with.
    main.beginSession(QStringLiteral("ADMIN"), QStringLiteral("ADMINISTRADOR"));
    for (const QSize size : {QSize(1024, 600), QSize(1024, 768), QSize(1280, 720), QSize(1366, 768),
                             QSize(1920, 1080)}) {
        main.resize(size);
        // A resize done before the first show is kept, and each later iteration resizes the window
        // that is already shown.
        main.show();
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        save(main, folder, QStringLiteral("frmprinc") + suffix);
        // The update button is clicked while the menu panel is open. Closing the menu afterwards
        // brings the next size back to the plain main screen.
        main.findChild<QToolButton *>(QStringLiteral("icoMenu"))->click();
        save(main, folder, QStringLiteral("menu") + suffix);
        main.findChild<QPushButton *>(QStringLiteral("mnuUpdate"))->click();
        save(main, folder, QStringLiteral("menu-update") + suffix);
        main.findChild<QToolButton *>(QStringLiteral("btnFecharMenu"))->click();
    }

    shell::FrmFim fim;
    fim.show();
    save(fim, folder, QStringLiteral("frmfim"));

    // The configuration at its natural size and squeezed to a 1024 x 600 display.
    shell::Frmconfig config(session, settings.rootFolder());
    config.show();
    auto *tabs = config.findChild<QTabWidget *>(QStringLiteral("tabs"));
    for (const QString &size : {QString(), QStringLiteral("-1024x600")}) {
        // The first pass, with an empty suffix, keeps the natural size. The second resizes once,
        // and every tab is then shot at that size.
        if (!size.isEmpty())
            config.resize(1024, 600 - 60); // the window's frame and the task bar take the rest
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // Tabs are numbered from 1: the third tab in the second pass is saved as
            // frmconfig-3-1024x600.png.
            save(config, folder, QStringLiteral("frmconfig-%1").arg(i + 1) + size);
        }
    }

    // Every other screen of the shell at the smallest display it must fit.
    const auto small = [&folder](QWidget &screen, const QString &name) {
        screen.show();
        // boundedTo only shrinks a dimension that is over the limit: 1200x500 becomes 1024x500.
        // The 540 height leaves the same 60 pixels as the configuration screen.
        screen.resize(screen.size().boundedTo(QSize(1024, 540)));
        save(screen, folder, name + QStringLiteral("-1024x600"));
    };
    shell::FrmPosto posto(session);
    posto.show();
    // The posto screen is also saved at its natural size before the reduced shot.
    save(posto, folder, QStringLiteral("frmposto"));
    small(posto, QStringLiteral("frmposto"));
    shell::FrmSenhas senhas(session);
    small(senhas, QStringLiteral("frmsenhas"));
    shell::FrmLogs logs(session);
    small(logs, QStringLiteral("frmlogs"));
    shell::FrmRglab rglab(session);
    small(rglab, QStringLiteral("frmrglab"));
    shell::FrmBackup backup(session, settings);
    small(backup, QStringLiteral("frmbackup"));
    shell::FrmCaminhoBanco caminho(settings, dialogs);
    small(caminho, QStringLiteral("frmcaminhobanco"));
    shell::FrmLogin login(db, dialogs);
    small(login, QStringLiteral("frmlogin"));
    shell::UserStore users(db);
    shell::FrmPrimeiroAcesso first(users, QStringLiteral("0001"), dialogs);
    small(first, QStringLiteral("frmprimeiroacesso"));
    // The comma operator logs the collected texts and then yields 1, so the exit code is 0 only
    // when no dialog message was raised.
    return dialogs.messages.isEmpty() ? 0 : (qWarning() << dialogs.texts(), 1);
}

#include "KestrovaApplication.h"
#include "MessageBoxDialogs.h"
#include "SingleInstance.h"
#include "SplashScreen.h"
#include "TerminationSignals.h"

#include "catalog/ui/CatalogScreens.h"
#include "common/Paths.h"
#include "common/ui/AppStyle.h"
#include "data/DatabaseSetup.h"
#include "data/Db.h"
#include "office/ui/OfficeScreens.h"
#include "network/ui/NetworkScreens.h"
#include "reception/ui/ReceptionScreens.h"
#include "results/ui/ResultsScreens.h"
#include "exchange/ui/ExchangeScreens.h"
#include "reports/ui/ReportsScreens.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"
#include "shell/AppSettings.h"
#include "shell/LaboratoryStore.h"
#include "shell/StartupService.h"
#include "shell/UserStore.h"
#include "shell/ui/FrmPrimeiroAcesso.h"
#include "shell/ui/FrmPrinc.h"
#include "shell/ui/ShellScreens.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

// The build passes the project's version; a build that does not is older than any release.
#ifndef KESTROVA_VERSION
#define KESTROVA_VERSION "0.0.0"
#endif

namespace {

// Qt's own dialogs (file pickers, print dialog) in Portuguese.
void installTranslations(QApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

// A new database gets its tables, its single rows and its first administrator. A
// database file missing from a path the settings name is created only when the user
// says so: a mistyped or unplugged path must not silently start an empty laboratory.
// False when the program must end: a new database was left without its administrator.
bool prepareDatabase(data::Db &db, const shell::AppSettings &settings, Dialogs &dialogs, QSplashScreen &splash)
{
    const QString root = settings.rootFolder();
    const data::ConnectionSettings &where = db.settings();
    const bool missing = where.host.isEmpty() && !QFileInfo::exists(where.database);
    const bool askToCreate = missing && QFileInfo(where.database) != QFileInfo(common::defaultDatabasePath(root));
    if (askToCreate)
        splash.close(); // a question must not sit behind the start-up picture
    if (askToCreate
        && !dialogs.ask(QStringLiteral("O banco de dados %1 não existe.\nDeseja criar um banco de dados novo neste local?")
                            .arg(QDir::toNativeSeparators(where.database))))
        return true; // the login shows the database's own error
    shell::StartupService::prepareDatabase(db, root, [&splash](const QString &step) {
        splash.showMessage(step, Qt::AlignBottom | Qt::AlignHCenter, Qt::white);
        QCoreApplication::processEvents();
    });
    if (data::DatabaseSetup::needsAdministrator(db)) {
        splash.close();
        shell::UserStore store(db);
        const QString codnet = shell::LaboratoryStore(db).load().value(QStringLiteral("CODNET")).toString();
        shell::FrmPrimeiroAcesso first(store, codnet, dialogs);
        return first.exec() == QDialog::Accepted;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    handleTerminationSignals();
    KestrovaApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrova17"));
    QApplication::setOrganizationName(QStringLiteral("Kestrova"));
    QApplication::setApplicationVersion(QStringLiteral(KESTROVA_VERSION));
    MessageBoxDialogs dialogs;
    app.setDialogs(&dialogs);

    SingleInstance instance(QStringLiteral("KESTROVA17"));
    if (!instance.isFirst()) {
        dialogs.inform(QStringLiteral("Você já tem uma cópia do kestrova17 em execução!"));
        return 0;
    }
    QApplication::setApplicationDisplayName(QStringLiteral("KESTROVA17"));
    installTranslations(app);
    common::style::apply(app);

    const shell::AppSettings settings;
    SplashScreen splash;
    splash.show();
    app.processEvents();

    data::Db db(settings.connection());
    try {
        if (!prepareDatabase(db, settings, dialogs, splash))
            return 0;
    } catch (const data::DbError &e) {
        // The login shows the same error and lets the user leave with "Sair".
        splash.close();
        dialogs.error(e.text());
    }

    // Each subsystem adds its screens; the menu opens them by name.
    session::ScreenRegistry screens;
    shell::registerShellScreens(screens, settings);
    reports::registerReportsScreens(screens);
    catalog::registerCatalogScreens(screens);
    reception::registerReceptionScreens(screens);
    results::registerResultsScreens(screens);
    office::registerOfficeScreens(screens);
    exchange::registerExchangeScreens(screens, settings.rootFolder());
    network::registerNetworkScreens(screens);

    session::Session session(db, dialogs);
    session.setScreens(&screens);
    shell::FrmPrinc main(session, screens, settings);
    QObject::connect(&main, &shell::FrmPrinc::loginShown, &splash, &QWidget::close);
    QObject::connect(&main, &shell::FrmPrinc::programEndRequested, &app, [] { QCoreApplication::exit(0); });
    // Borderless and covering the screen, also where no window manager maximises it.
    main.setWindowFlag(Qt::FramelessWindowHint);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    const int rc = app.exec();
    db.close();
    return rc;
}

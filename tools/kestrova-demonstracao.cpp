// kestrova-demonstracao: fills the database the program would open (the same kestrova.ini,
// so it is built next to the program) with the demonstration laboratory's catalog. The
// database is created first when it does not exist yet; one that already has exams is
// left as it is.
#include "catalog/DemoCatalog.h"
#include "common/UserError.h"
#include "data/Db.h"
#include "shell/AppSettings.h"
#include "shell/StartupService.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrova17"));
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrova"));
    QTextStream out(stdout), err(stderr);

    const shell::AppSettings settings;
    data::Db db(settings.connection());
    try {
        shell::StartupService::prepareDatabase(db, settings.rootFolder());
        const int exams = catalog::DemoCatalog::load(db);
        out << QStringLiteral("Laboratório de demonstração carregado em %1: %2 exames, com seus laudos, grupos, "
                              "tabelas de preço, convênios, profissionais e empresa.")
                   .arg(QDir::toNativeSeparators(db.settings().database))
                   .arg(exams)
            << Qt::endl;
    } catch (const common::UserError &e) {
        err << e.text() << Qt::endl;
        db.close();
        return 1;
    }
    db.close();
    return 0;
}

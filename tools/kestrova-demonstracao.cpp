// kestrova-demonstracao: fills the database the program would open (the same kestrova.ini,
// so it is built next to the program) with the demonstration laboratory's catalog and
// today's work. The database is created first when it does not exist yet; one that already
// has exams of its own is left as it is, and a day already registered is not registered again.
#include "common/Formats.h"
#include "common/UserError.h"
#include "demo/DemoLaboratory.h"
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
        const QDate today = QDate::currentDate();
        const demo::DemoLaboratory::Outcome outcome = demo::DemoLaboratory::create(db, today);
        const QString where = QDir::toNativeSeparators(db.settings().database);
        if (outcome.exams > 0)
            out << QStringLiteral("Laboratório de demonstração carregado em %1: %2 exames, com seus laudos, grupos, "
                                  "tabelas de preço, convênios, profissionais e empresa.")
                       .arg(where)
                       .arg(outcome.exams)
                << Qt::endl;
        if (outcome.requisitions > 0)
            out << QStringLiteral("Dia de trabalho de %1: %2 requisições registradas, com resultados lançados, uma "
                                  "liberada e paga, uma pendente.")
                       .arg(common::formatDate(today))
                       .arg(outcome.requisitions)
                << Qt::endl;
        else
            out << QStringLiteral("O dia de trabalho de %1 já estava registrado em %2.").arg(common::formatDate(today), where)
                << Qt::endl;
    } catch (const common::UserError &e) {
        err << e.text() << Qt::endl;
        db.close();
        return 1;
    }
    db.close();
    return 0;
}

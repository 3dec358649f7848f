// Screenshots of the demonstration day as a newcomer sees it: the workbench and the work
// maps screen with today's requisitions. Run by hand under Xvfb: shot_maps <folder>.
#include "Screenshots.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "demo/DemoLaboratory.h"
#include "results/ui/FrmMapa.h"
#include "results/ui/FrmResultdia.h"

#include "common/ui/DateField.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString folder = screenshotFolder(argc, argv);
    TestDatabase database;
    data::Db &db = database.db();
    demo::DemoLaboratory::create(db, QDate::currentDate());
    db.exec(QStringLiteral("insert into senhas (usuario, nome, resultado, mapas) values ('TEC', 'TEC', 'S', 'S')"));
    ScriptedDialogs dialogs;
    session::Session session(db, dialogs);
    session.setUser(QStringLiteral("TEC"), QStringLiteral("TEC"));
    session.loadLaboratory();
    session.loadRights();

    results::FrmResultdia bench(session);
    bench.show();
    bench.search();
    saveScreenshot(bench, folder, QStringLiteral("FrmResultdia-demonstracao"));
    // The exam choice of the released requisition beside the list, on a small screen.
    bench.resize(1024, 600);
    bench.findChild<QTableView *>(QStringLiteral("grid"))->selectRow(0);
    dialogs.answer(false);
    bench.print();
    saveScreenshot(bench, folder, QStringLiteral("FrmResultdia-selecione-impressao"));
    bench.hide();

    results::FrmMapa maps(session);
    maps.show();
    maps.findChild<DateField *>(QStringLiteral("edData"))->setDate(QDate::currentDate());
    auto *day = maps.findChild<QTableView *>(QStringLiteral("gridDia"));
    day->selectRow(1);
    maps.findChild<QPushButton *>(QStringLiteral("btnPorSecao"))->click();
    saveScreenshot(maps, folder, QStringLiteral("FrmMapa-demonstracao"));
    return 0;
}

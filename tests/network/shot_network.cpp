// Pictures of the Internet and collection-post screens, for looking at their layout; not
// a test.
//     build/tests/network/shot_network [folder]   (under Xvfb with a window manager)
// Besides each screen's own picture, <name>-tela-<w>x<h>.png shows the whole display, so
// that the window's frame and its place on the display can be checked.

#include "Screenshots.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "network/ui/FrmInternet.h"
#include "network/ui/FrmTrabPosto.h"
#include "session/Session.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

void saveWithDisplay(QWidget &screen, const QString &folder, const QString &name)
{
    saveScreenshot(screen, folder, name);
    QApplication::processEvents();
    const QSize size = QGuiApplication::primaryScreen()->size();
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(folder).filePath(u"%1-tela-%2x%3.png"_s.arg(name).arg(size.width()).arg(size.height())));
    screen.hide();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString folder = screenshotFolder(argc, argv);
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};
    data::Db &db = database.db();
    db.exec(u"update laborato set codnet = 'AB12', estacao = 'CENTRAL'"_s);
    session.loadLaboratory();
    db.exec(u"insert into paciente (codigo_int, nome, liberado, d_cadastro, no_medico) values "
            "('001-0000012345', 'MARIA DA CONCEIÇÃO DOS SANTOS OLIVEIRA', 'S', '2026-12-13', 'DRA. LÚCIA FERREIRA')"_s);
    db.exec(u"insert into paciente (codigo_int, nome, liberado, d_cadastro, no_medico) values "
            "('001-0000012346', 'JOÃO PEDRO ARAÚJO', 'S', '2026-12-13', 'DR. CARLOS MENDES')"_s);

    network::FrmInternet internet(session);
    saveWithDisplay(internet, folder, u"FrmInternet"_s);
    network::FrmTrabPosto posts(session);
    posts.findChild<QPushButton *>(u"btnEnviarPosto"_s)->click();
    saveWithDisplay(posts, folder, u"FrmTrabPosto"_s);
    return 0;
}

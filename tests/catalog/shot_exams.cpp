// Saves pictures of the catalog's screens over the demonstration catalog, at 1366x768 and
// 1024x600, for looking at the layout (run by hand, under Xvfb or offscreen):
//   shot_exams <folder>
#include "Screenshots.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "catalog/DemoCatalog.h"
#include "catalog/ui/FrmExames.h"
#include "catalog/ui/FrmExamesGrupo.h"
#include "catalog/ui/FrmExamesGrupoVisual.h"
#include "catalog/ui/FrmExamesVisual.h"
#include "catalog/ui/FrmLaudosLongos.h"
#include "catalog/ui/FrmPegaExame.h"
#include "catalog/ui/Frmlaudos.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

namespace {

// Takes two pictures of one screen, at 1366x768 and then 1024x600, each saved in folder as
// name-WIDTHxHEIGHT.png, for example frmexames-1024x600.png; a file that cannot be written stops
// the run with qFatal. Each saved path is logged with the screen's minimum size hint, so a layout
// that needs more room than the picture gives shows up in the log.
void save(QDialog &screen, const QString &folder, const QString &name)
{
    for (const QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
        screen.resize(size);
        screen.show();
        // Runs the pending resize, layout and paint events so that grab() captures the screen at
        // the new size rather than as it was before.
        QApplication::processEvents();
        const QString path = QDir(folder).filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
        if (!screen.grab().save(path))
            qFatal("could not write %s", qPrintable(path));
        qInfo("%s (mínimo %dx%d)", qPrintable(path), screen.minimumSizeHint().width(), screen.minimumSizeHint().height());
    }
    // Hidden afterwards so that each screen is pictured on its own.
    screen.hide();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString folder = screenshotFolder(argc, argv);

    // Every screen below reads the demonstration catalog through this session, so the data is
    // loaded and the user is set before the first screen is constructed.
    TestDatabase fixture;
    catalog::DemoCatalog::load(fixture.db());
    ScriptedDialogs dialogs;
    session::Session session(fixture.db(), dialogs);
    session.loadLaboratory();
    session.setUser(QStringLiteral("ADMIN"), QStringLiteral("ADMINISTRADOR"));

    catalog::FrmExamesVisual list(session);
    save(list, folder, QStringLiteral("frmexamesvisual"));
    // The second picture of the list is taken after its btnImprimir is clicked, so it captures
    // whatever state that click leaves the screen in.
    list.findChild<QPushButton *>(QStringLiteral("btnImprimir"))->click();
    save(list, folder, QStringLiteral("frmexamesvisual-imprimir"));
    catalog::FrmExames form(session, QStringLiteral("HEMO"));
    save(form, folder, QStringLiteral("frmexames"));
    catalog::Frmlaudos laudos(session, QStringLiteral("Frmlaudos2"), QStringLiteral("HEMO"));
    save(laudos, folder, QStringLiteral("frmlaudos"));
    catalog::Frmlaudos lipids(session, QStringLiteral("Frmlaudos2"), QStringLiteral("COL"));
    save(lipids, folder, QStringLiteral("frmlaudos-col"));
    catalog::FrmLaudosLongos longos(session, QStringLiteral("EPF"));
    save(longos, folder, QStringLiteral("frmlaudoslongos"));
    catalog::FrmExamesGrupoVisual groups(session);
    save(groups, folder, QStringLiteral("frmexamesgrupovisual"));
    groups.findChild<QPushButton *>(QStringLiteral("btnNovoGrupo"))->click();
    save(groups, folder, QStringLiteral("frmexamesgrupovisual-novo"));
    catalog::FrmExamesGrupo group(session, QStringLiteral("PRÉ-NATAL"));
    save(group, folder, QStringLiteral("frmexamesgrupo"));
    catalog::FrmPegaExame picker(session, QStringLiteral("FrmPegaExame2"), {});
    save(picker, folder, QStringLiteral("frmpegaexame"));
    return 0;
}

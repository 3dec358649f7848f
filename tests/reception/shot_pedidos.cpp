// Saves pictures of the ordering screen at the size of the display it runs on (run under
// Xvfb at 1366x768 and at 1024x600):   shot_pedidos <folder>
// The screen over the demonstration catalog with a few exams, then with its box
// "Dados adicionais sobre o exame" open; the minimum size is printed.
#include "ReceptionFixture.h"
#include "Screenshots.h"

#include "reception/OrderingService.h"
#include "reception/ui/FrmPedidos.h"

#include "catalog/DemoCatalog.h"
#include "common/ui/AppStyle.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTableView>

namespace {

void save(QWidget &widget, const QString &folder, const QString &name)
{
    saveScreenshot(widget, folder, name, ShotSize::Display);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    common::style::apply(app);
    const QString folder = screenshotFolder(argc, argv);

    ReceptionFixture f;
    catalog::DemoCatalog::load(f.db());
    f.db().exec(u"update exame set alvaro = 'SIM', tubo = 'URI' where c_exame = 'EAS'"_qs);
    const QString code = u"001-0000000001"_qs;
    f.addRequisition(code, u"0001100001"_qs, QDate(2026, 3, 2),
                     {{u"NOME"_qs, u"MARIA DA CONCEIÇÃO SILVA"_qs}, {u"C_CONV"_qs, u"002"_qs}, {u"IDADE"_qs, u"45 A"_qs},
                      {u"SEXO"_qs, u"F"_qs}});
    reception::OrderingService service(f.session);
    for (const char *exam : {"HEMO", "GLI", "COL", "URE", "CRE", "TSH", "EAS"})
        service.addExam(code, QString::fromLatin1(exam));

    reception::FrmPedidos screen(f.session, u"FrmPedidos"_qs, code);
    save(screen, folder, u"frmpedidos"_qs);
    screen.novoExame();
    auto *grid = screen.findChild<QTableView *>(u"gridExames"_qs);
    emit grid->doubleClicked(grid->model()->index(grid->model()->rowCount() - 1, 0));
    save(screen, folder, u"frmpedidos-adicionais"_qs);
    return 0;
}

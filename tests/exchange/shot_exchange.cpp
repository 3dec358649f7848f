// Pictures of the exchange screens, for looking at their layout; not a test.
//     build/tests/exchange/shot_exchange [folder]   (under Xvfb)

#include "ExchangeFixture.h"
#include "Screenshots.h"

#include "exchange/ui/FrmApoioLab.h"
#include "exchange/ui/FrmInterface.h"

#include <QApplication>
#include <QPushButton>

// Two orders with accented patient names fill the lists the screens show.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString folder = screenshotFolder(argc, argv);
    ExchangeFixture f;
    f.order(u"001-0000012345"_qs, u"JOÃO DA CONCEIÇÃO"_qs, {u"GLI"_qs, u"HEM"_qs});
    f.order(u"001-0000012346"_qs, u"MARIA JOSÉ ARAÚJO"_qs, {u"GLI"_qs});
    exchange::FrmApoioLab apoio(f.session, f.root.path());
    // The answer is set before the click, so the confirmation the button raises is answered "Sim"
    // and the screen is pictured after the São Camilo export has run.
    f.dialogs.answer(true);
    // The button is found by its exact caption; if none carries it, nothing is clicked and the
    // picture shows the screen before any export.
    for (QPushButton *b : apoio.findChildren<QPushButton *>())
        if (b->text() == u"Criar Novo XML S. Camilo")
            b->click();
    saveScreenshot(apoio, folder, u"FrmApoioLab"_qs);
    exchange::FrmInterface interface(f.session, f.root.path());
    saveScreenshot(interface, folder, u"FrmInterface"_qs);
    return 0;
}

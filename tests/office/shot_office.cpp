// Saves pictures of the cash book at the size of the display it runs on, for looking at
// the layout (run under Xvfb at 1024x600 and at 1920x1080):
//   shot_office <folder>
#include "Screenshots.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "common/ui/AppStyle.h"
#include "common/ui/DateField.h"
#include "office/ui/FrmCaixa.h"
#include "session/Session.h"

#include <QApplication>
#include <QPushButton>

int main(int argc, char *argv[])
{
    // The application object must exist before the style is applied or any widget is built.
    QApplication app(argc, argv);
    common::style::apply(app);
    const QString folder = screenshotFolder(argc, argv);

    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session(database.db(), dialogs);
    // The user row is inserted before loadRights, so the cash book rights it grants are the ones
    // read.
    database.db().exec(u"insert into senhas (usuario, nome, caixa, excluir_caixa) values ('ANA', 'ANA', 'S', 'S')"_qs);
    session.setUser(u"ANA"_qs, u"ANA"_qs);
    session.loadLaboratory();
    session.loadRights();
    const char *names[] = {"MARIA DA CONCEIÇÃO SILVA", "JOSÉ ANTÔNIO PEREIRA", "ANA BEATRIZ LIMA", "JOÃO CARLOS SOUZA",
                           "FRANCISCA DAS CHAGAS OLIVEIRA"};
    const char *forms[] = {"DI", "CA", "CV", "PR", "CH", "NP", "ca", "PD"};
    // Sixty entries spread over 1 to 10 December (i % 10), e.g. i = 0 gives doc 001-0000000001 and
    // credit 35.5, i = 59 gives credit 35.5 + 722.75 = 758.25; forms cycle through eight codes,
    // data_pre is set only when i % 8 == 3 and faturado is S only when i % 8 == 2.
    for (int i = 0; i < 60; ++i)
        database.db().exec(u"insert into caixa (data, doc, historico, credito, debito, forma, data_pre, faturado) "
                           "values (:d, :doc, :h, :c, 0, :f, :p, :fat)"_qs,
                           {{u"d"_qs, QDate(2026, 12, 1 + i % 10)},
                            {u"doc"_qs, u"001-%1"_qs.arg(i + 1, 10, 10, QLatin1Char('0'))},
                            {u"h"_qs, QString::fromUtf8(names[i % 5])},
                            {u"c"_qs, 35.5 + i * 12.25},
                            {u"f"_qs, QString::fromLatin1(forms[i % 8])},
                            {u"p"_qs, i % 8 == 3 ? QVariant(QDate(2027, 1, 10)) : QVariant()},
                            {u"fat"_qs, i % 8 == 2 ? u"S"_qs : u"N"_qs}});
    // A single debit of 50 on the fifth, so the screen also shows an outflow among the credits.
    database.db().exec(u"insert into caixa (data, doc, historico, credito, debito, forma, faturado) "
                       "values ('2026-12-05', 'SANGRIA', 'RETIRADA PARA O BANCO', 0, 50, 'CX', 'N')"_qs);

    office::FrmCaixa screen(session);
    // The range spans all ten seeded days, so every entry is loaded when btnVerificar is clicked.
    screen.findChild<DateField *>(u"edDataInicial"_qs)->setText(u"01/12/2026"_qs);
    screen.findChild<DateField *>(u"edDataFinal"_qs)->setText(u"10/12/2026"_qs);
    screen.findChild<QPushButton *>(u"btnVerificar"_qs)->click();
    saveScreenshot(screen, folder, u"FrmCaixa"_qs);
    // The second picture is taken after btnLancamento is clicked.
    screen.findChild<QPushButton *>(u"btnLancamento"_qs)->click();
    saveScreenshot(screen, folder, u"FrmCaixa-lancamento"_qs);
    // The event loop is never run; pictures are taken straight from the widgets.
    return 0;
}

// Saves pictures of the quote and appointment screens at the size of the display it runs
// on, for looking at the layout (run under Xvfb at 1024x600 and at 1920x1080):
//   shot_quotes <folder>
#include "Screenshots.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "catalog/DemoCatalog.h"
#include "common/ui/AppStyle.h"
#include "office/AppointmentService.h"
#include "office/QuoteService.h"
#include "office/ui/FrmAgenda.h"
#include "office/ui/FrmAgendaEdit.h"
#include "office/ui/FrmAgendaP.h"
#include "office/ui/FrmAgendaVisual.h"
#include "office/ui/FrmOrcamVisual.h"
#include "office/ui/FrmOrcamento.h"
#include "session/Session.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    common::style::apply(app);
    const QString folder = screenshotFolder(argc, argv);

    TestDatabase database;
    data::Db &db = database.db();
    ScriptedDialogs dialogs;
    session::Session session(db, dialogs);
    // The user row must exist before setUser and loadRights so its orcamento right is loaded.
    db.exec(u"insert into senhas (usuario, nome, orcamento) values ('ANA', 'ANA', 'S')"_qs);
    session.setUser(u"ANA"_qs, u"ANA"_qs);
    session.loadLaboratory();
    session.loadRights();
    catalog::DemoCatalog::load(db);
    // Takes the first plan by nome_ordem; it exists only because the demo catalog was loaded on
    // the line before.
    const QString conv = db.query(u"select first 1 c_conv from convenio order by nome_ordem"_qs).text(0, u"C_CONV"_qs);

    office::QuoteService quotes(session);
    qint64 shown = -1;
    // Three quotes, each with the first six exams by code; only the first quote's number is kept
    // for the editing screen.
    for (const char *nome : {"MARIA DA CONCEIÇÃO SILVA", "JOSÉ ANTÔNIO PEREIRA", "ANA BEATRIZ LIMA"}) {
        const qint64 n = quotes.create(QString::fromUtf8(nome), conv);
        const data::Rows exams = db.query(u"select first 6 c_exame from exame order by c_exame"_qs);
        for (int i = 0; i < exams.size(); ++i)
            quotes.addExam(n, exams.text(i, u"C_EXAME"_qs));
        // shown is negative only on the first pass, so later quotes leave it unchanged.
        shown = shown < 0 ? n : shown;
    }
    const char *registered[] = {"ADRIANA MARQUES", "BRUNO HENRIQUE COSTA", "CLÁUDIA REGINA DIAS", "DANIEL FERREIRA"};
    // Eight patients with four names in turn; the PACIENTE value takes a two-digit suffix from i %
    // 4 + 1, so i = 0 and i = 4 both get 0001001000001 and every number belongs to two rows.
    for (int i = 0; i < 8; ++i)
        db.exec(u"insert into paciente (codigo_int, c_paciente, paciente, nome, data_nasc) values (:c, :n, :p, :nome, :d)"_qs,
                {{u"c"_qs, u"001-%1"_qs.arg(i + 1, 10, 10, QLatin1Char('0'))},
                 {u"n"_qs, u"%1"_qs.arg(i + 1, 10, 10, QLatin1Char('0'))},
                 {u"p"_qs, u"00010010000%1"_qs.arg(i % 4 + 1, 2, 10, QLatin1Char('0'))},
                 {u"nome"_qs, QString::fromUtf8(registered[i % 4])},
                 {u"d"_qs, QDate(1960 + i % 4, 1, 20)}});
    office::AppointmentService agenda(session);
    const char *people[] = {"RODRIGO ALVES", "TERESA LIMA", "BEATRIZ SOUZA", "CARLOS EDUARDO NUNES"};
    qint64 first = -1;
    // Twelve appointments on 2 to 13 March 2026, sexes alternating and phone endings 10 to 21;
    // first keeps the first id for the edit screen.
    for (int i = 0; i < 12; ++i) {
        const qint64 id = agenda.insert({{u"DATA_AGENDA"_qs, QDate(2026, 3, 2 + i)},
                                         {u"NOME"_qs, QString::fromUtf8(people[i % 4])},
                                         {u"SEXO"_qs, i % 2 ? u"F"_qs : u"M"_qs},
                                         {u"DATA_NASC"_qs, QDate(1970 + i, 5, 10)},
                                         {u"FONE"_qs, u"(011)98888-11%1"_qs.arg(10 + i)},
                                         {u"EXAMES"_qs, u"HEMOGRAMA, GLICOSE, COLESTEROL TOTAL E FRAÇÕES"_qs}});
        first = first < 0 ? id : first;
    }

    office::FrmOrcamVisual list(session);
    saveScreenshot(list, folder, u"FrmOrcamVisual"_qs);
    // Opens the first quote with its exams, applies a 10 percent discount and recalculates before
    // the picture, so the totals show the discount.
    office::FrmOrcamento quote(session, shown);
    quote.openExams();
    quote.findChild<QRadioButton *>(u"rbPercentual"_qs)->setChecked(true);
    quote.findChild<QLineEdit *>(u"edDesconto"_qs)->setText(u"10"_qs);
    quote.calculate();
    saveScreenshot(quote, folder, u"FrmOrcamento"_qs);
    // Starts a new exam and types a code, capturing the screen in its add-exam state.
    quote.newExam();
    quote.findChild<QLineEdit *>(u"edCodigo"_qs)->setText(u"GLI"_qs);
    saveScreenshot(quote, folder, u"FrmOrcamento-novo-exame"_qs);
    // A number of -1 opens the screen with no quote loaded.
    office::FrmOrcamento fresh(session, -1);
    saveScreenshot(fresh, folder, u"FrmOrcamento-novo"_qs);

    office::FrmAgendaVisual appointments(session);
    saveScreenshot(appointments, folder, u"FrmAgendaVisual"_qs);
    // FrmAgenda is built once with true and once with false, each saved under its own name.
    office::FrmAgenda picker(session, true, nullptr);
    saveScreenshot(picker, folder, u"FrmAgenda-pacientes"_qs);
    office::FrmAgenda blank(session, false, nullptr);
    saveScreenshot(blank, folder, u"FrmAgenda"_qs);
    // The edit screen opens on the first appointment booked above.
    office::FrmAgendaEdit edit(session, first);
    saveScreenshot(edit, folder, u"FrmAgendaEdit"_qs);
    office::FrmAgendaP period(session);
    saveScreenshot(period, folder, u"FrmAgendaP"_qs);
    return 0;
}

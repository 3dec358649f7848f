/*
 * Drives the quote screens (FrmOrcamento, FrmOrcamVisual) and the appointment screens (FrmAgenda,
 * FrmAgendaEdit, FrmAgendaVisual, FrmAgendaP) through their named widgets. Each test uses a fresh
 * Fixture built on ReceptionFixture, which adds the ORCAMENTO right, a price plan, an exam and a
 * person with two requisitions. QuoteService and AppointmentService seed rows directly, and their
 * static accessors give the expected message texts. Results are checked through widget texts, the
 * recorded dialogs and row counts in pacorcam, orcam, agenda and logs. checkFits applies one
 * layout check to every screen at 1024 x 600.
 */
#include "../reception/ReceptionFixture.h"
#include "ScreenTestHelpers.h"

#include "office/AppointmentService.h"
#include "office/QuoteService.h"
#include "office/ui/AppointmentForm.h"
#include "office/ui/FrmAgenda.h"
#include "office/ui/FrmAgendaEdit.h"
#include "office/ui/FrmAgendaP.h"
#include "office/ui/FrmAgendaVisual.h"
#include "office/ui/FrmOrcamVisual.h"
#include "office/ui/FrmOrcamento.h"
#include "office/ui/OfficeScreens.h"

#include "catalog/ui/CatalogScreens.h"
#include "common/ui/DateField.h"
#include "common/ui/ListScreen.h"
#include "session/ui/ScreenRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace office;

namespace {

// A laboratory whose user holds ORCAMENTO; plan 01 at 0,5 per US on AMB92, exam GLI
// at 400 US (200,00 on the plan) and a person with two requisitions.
struct Fixture : ReceptionFixture
{
    // Rights are reloaded after the update so the session sees the new ORCAMENTO right.
    Fixture()
    {
        db().exec(u"update senhas set orcamento = 'S' where usuario = 'ANA'"_qs);
        session.loadRights();
        // The plan prices at v_us 0,5 per unit on table AMB92, so exam GLI at 400 units costs 400
        // x 0,5 = 200,00.
        db().exec(u"insert into convenio (c_conv, nome, c_tab, v_us) values ('01', 'PLANO', 'AMB92', 0.5)"_qs);
        db().exec(u"insert into exame (c_exame, nome, ativo, prazo, tab1, ch1) values ('GLI', 'GLICOSE', 'S', 2, 'AMB92', 400)"_qs);
        // Both requisitions share the person code 0001001000001, which the appointment picker
        // expects to show as a single line.
        addRequisition(u"001-0000000001"_qs, u"0001001000001"_qs, QDate(2026, 1, 2),
                       {{u"SEXO"_qs, u"F"_qs}, {u"FONE"_qs, u"(011)99999-0000"_qs}});
        addRequisition(u"001-0000000002"_qs, u"0001001000001"_qs, QDate(2026, 2, 2), {{u"SEXO"_qs, u"F"_qs}});
    }
};

// Every named control inside the window and not squeezed below what it needs.
void checkFits(QDialog &screen)
{
    // The screen's minimum size must fit 1024 by 560, leaving 40 pixels of the 600 for the title
    // and task bars.
    QVERIFY2(screen.minimumSizeHint().width() <= 1024, qPrintable(screen.objectName()));
    QVERIFY2(screen.minimumSizeHint().height() <= 600 - 40, qPrintable(screen.objectName())); // title and task bars
    // The screen is checked at exactly the available area, 1024 x 560.
    screen.resize(1024, 560);
    screen.show();
    QApplication::processEvents();
    for (QWidget *w : screen.findChildren<QWidget *>()) {
        // Hidden widgets, unnamed ones and Qt's own qt_ children are skipped; only named, visible
        // controls are checked.
        if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"_qs))
            continue;
        const QRect inWindow(w->mapTo(&screen, QPoint(0, 0)), w->size());
        // Each failure message names both the screen and the widget, since one test checks several
        // screens.
        QVERIFY2(screen.rect().contains(inWindow), qPrintable(screen.objectName() + u' ' + w->objectName()));
        // Tables and plain text edits scroll and are exempt from the minimum-width rule.
        QVERIFY2(w->width() >= w->minimumSizeHint().width() || qobject_cast<QTableView *>(w)
                     || qobject_cast<QPlainTextEdit *>(w),
                 qPrintable(screen.objectName() + u' ' + w->objectName()));
    }
    // The screen is hidden again after its check.
    screen.hide();
}

} // namespace

class TestQuoteAgendaScreens : public QObject
{
    Q_OBJECT
private slots:
    void menuNamesRegistered()
    {
        // Office and catalog registrations go into one registry, so each listed menu name passes
        // if either function registers it.
        session::ScreenRegistry registry;
        registerOfficeScreens(registry);
        catalog::registerCatalogScreens(registry);
        for (const char *name : {"FrmOrcamVisual", "FrmAgendaVisual", "FrmPegaExame1"})
            QVERIFY2(registry.contains(QString::fromLatin1(name)), name);
    }

    // A quote typed on the screen: the header stored with its number, an exam typed in
    // lower case, "Calcular" in "Percentual" twice (the field shows the amount, which the
    // second press reads as a percentage).
    void quoteFromTheScreen()
    {
        Fixture f;
        // Setting codigos.orcam to 7 makes the new quote number 7, seen in edControle and in
        // pacorcam.c_paciente below.
        f.db().exec(u"update codigos set orcam = 7"_qs);
        // -1 opens the screen with no stored quote; the header is typed and stored with
        // btnGravarCadastro.
        FrmOrcamento screen(f.session, -1);
        screen.show();
        // The exam panel stays hidden until a header is stored.
        QVERIFY(!child<QWidget>(&screen, "pnlExames")->isVisible());
        child<QLineEdit>(&screen, "edNome")->setText(u"MARIA"_qs);
        child<QPushButton>(&screen, "btnGravarCadastro")->click();
        // A name with no plan chosen is refused with invalidHeader.
        QCOMPARE(f.dialogs.texts(), QStringList{QuoteService::invalidHeader()});
        child<QComboBox>(&screen, "cbConvenio")->setCurrentIndex(1); // the first item is the empty choice
        child<QPushButton>(&screen, "btnGravarCadastro")->click();
        // Once stored, the header shows number 7, the exam panel opens and the name can no longer
        // be edited.
        QCOMPARE(child<QLineEdit>(&screen, "edControle")->text(), u"7"_qs);
        QVERIFY(child<QWidget>(&screen, "pnlExames")->isVisible());
        QVERIFY(!child<QLineEdit>(&screen, "edNome")->isEnabled());

        screen.newExam();
        // Printing stays disabled until a discount has been calculated, as checked at the end.
        QVERIFY(!child<QPushButton>(&screen, "btnImprimir")->isEnabled());
        // The lower-case code "gli" is expected to find the exam GLICOSE.
        child<QLineEdit>(&screen, "edCodigo")->setText(u"gli"_qs);
        QCOMPARE(child<QLineEdit>(&screen, "edDescricao")->text(), u"GLICOSE"_qs);
        child<QPushButton>(&screen, "btnGravar")->click();
        QCOMPARE(child<QTableView>(&screen, "gridExames")->model()->rowCount(), 1);
        // One exam at 400 units x 0,5 gives 200,00.
        QCOMPARE(child<QLineEdit>(&screen, "edTotal")->text(), u"200,00"_qs);

        child<QRadioButton>(&screen, "rbPercentual")->setChecked(true);
        child<QLineEdit>(&screen, "edDesconto")->setText(u"10"_qs);
        // 10% of 200,00 is 20,00, which replaces the typed 10 in the field, leaving 180,00.
        child<QPushButton>(&screen, "btnCalcular")->click();
        QCOMPARE(child<QLineEdit>(&screen, "edDesconto")->text(), u"20,00"_qs);
        QCOMPARE(child<QLineEdit>(&screen, "edSaldo")->text(), u"180,00"_qs);
        // The second press reads the 20 as a percentage: 20% of 200,00 is 40,00, leaving 160,00,
        // and 40 is stored as the quote's discount.
        child<QPushButton>(&screen, "btnCalcular")->click();
        QCOMPARE(child<QLineEdit>(&screen, "edDesconto")->text(), u"40,00"_qs);
        QCOMPARE(child<QLineEdit>(&screen, "edSaldo")->text(), u"160,00"_qs);
        QCOMPARE(f.db().scalar(u"select desconto from pacorcam where c_paciente = 7"_qs).toDouble(), 40.0);
        // Each "Calcular" offers the print; "Não" prints nothing.
        QCOMPARE(f.dialogs.texts().count(QuoteService::printQuestion()), 2);
        QVERIFY(f.dialogs.previews.isEmpty());
        QVERIFY(child<QPushButton>(&screen, "btnImprimir")->isEnabled());
    }

    // A code that matches no exam is refused when the field is left, and emptied.
    void unknownCodeRefusedOnLeaving()
    {
        Fixture f;
        // create returns the new quote's number, which opens the screen on that stored quote.
        const qint64 n = QuoteService(f.session).create(u"MARIA"_qs, u"01"_qs);
        FrmOrcamento screen(f.session, n);
        screen.show();
        screen.openExams();
        screen.newExam();
        auto *code = child<QLineEdit>(&screen, "edCodigo");
        code->setText(u"ZZZ"_qs);
        // setText alone does not emit editingFinished, so the signal is emitted to act as leaving
        // the field.
        emit code->editingFinished();
        QCOMPARE(f.dialogs.texts(), QStringList{QuoteService::unknownExam()});
        QCOMPARE(code->text(), QString());
        // With the code emptied, adding the exam stores nothing in orcam.
        screen.addExam();
        QCOMPARE(f.count(u"select count(*) from orcam"_qs), qint64(0));
    }

    // "Sair" stores a started appointment; after "Sim" with no person chosen there is
    // none, and nothing is stored.
    void leavingTheNewAppointment_data()
    {
        QTest::addColumn<bool>("knownPerson");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("paciente");
        // Typing a name and answering "Não" stores the appointment with no person; "Sim" with a
        // chosen person stores its code, 0001001000001, in paciente.
        QTest::newRow("Não: the typed appointment stored") << false << false << qint64(1) << QString();
        QTest::newRow("Sim and a person chosen: stored with RGLAB") << true << true << qint64(1) << u"0001001000001"_qs;
        QTest::newRow("Sim and no person chosen: nothing stored") << true << false << qint64(0) << QString();
    }
    void leavingTheNewAppointment()
    {
        QFETCH(bool, knownPerson);
        QFETCH(bool, choose);
        QFETCH(qint64, stored);
        QFETCH(QString, paciente);
        Fixture f;
        // The second argument selects the person-choosing mode, used when knownPerson is true.
        FrmAgenda screen(f.session, knownPerson, nullptr);
        screen.show();
        // Lets pending events run after the screen is shown, before the people list is read.
        QApplication::processEvents();
        if (knownPerson) {
            // One line for the person of two requisitions.
            QCOMPARE(screen.people().rows().size(), 1);
            if (choose)
                screen.choosePerson(0);
        } else {
            child<QLineEdit>(&screen, "edNOME")->setText(u"PEDRO"_qs);
        }
        // Every case sets the same appointment date, 10 March 2026, before "Sair".
        child<DateField>(&screen, "edDATA_AGENDA")->setDate(QDate(2026, 3, 10));
        child<QPushButton>(&screen, "btnSair")->click();
        QCOMPARE(f.count(u"select count(*) from agenda"_qs), stored);
        if (stored)
            QCOMPARE(f.db().scalar(u"select coalesce(paciente, '') from agenda"_qs).toString(), paciente);
    }

    // A typed day that is no date is refused by name on both screens and nothing is
    // stored; a blank appointment date is still stored as typed.
    void impossibleDateRefused_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString agenda = AppointmentService::invalidAppointmentDate();
        const QString birth = AppointmentService::invalidBirth();
        // 32/13/2026 and 31/02/2020 are no real dates; a blank appointment date is accepted and
        // stored with no message.
        QTest::newRow("new: 32/13/2026 scheduled") << false << u"edDATA_AGENDA"_qs << u"32/13/2026"_qs << agenda;
        QTest::newRow("new: 31/02 born") << false << u"edDATA_NASC"_qs << u"31/02/2020"_qs << birth;
        QTest::newRow("edit: 32/13/2026 scheduled") << true << u"edDATA_AGENDA"_qs << u"32/13/2026"_qs << agenda;
        QTest::newRow("new: blank scheduled date stored") << false << u"edDATA_AGENDA"_qs << QString() << QString();
    }
    void impossibleDateRefused()
    {
        QFETCH(bool, editing);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Fixture f;
        AppointmentService service(f.session);
        const QDate kept(2026, 3, 2);
        // Only the edit case needs a stored appointment, named PAULO and dated 2 March 2026; the
        // new case passes 0.
        const qint64 id = editing ? service.insert({{u"NOME"_qs, u"PAULO"_qs}, {u"DATA_AGENDA"_qs, kept}}) : 0;
        // Both screen types are held as QDialog so the same typing and checks apply to either.
        std::unique_ptr<QDialog> screen;
        if (editing)
            screen = std::make_unique<FrmAgendaEdit>(f.session, id);
        else
            screen = std::make_unique<FrmAgenda>(f.session, false, nullptr);
        child<QLineEdit>(screen.get(), "edNOME")->setText(u"PEDRO"_qs);
        child<QLineEdit>(screen.get(), "edSEXO")->setText(u"M"_qs);
        child<DateField>(screen.get(), qPrintable(field))->setText(typed);
        child<QPushButton>(screen.get(), "btnGravar")->click();
        QCOMPARE(f.dialogs.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        const qint64 rows = f.count(u"select count(*) from agenda"_qs);
        // In edit mode the single row must keep the name PAULO, so the typed PEDRO was not stored.
        if (editing) {
            QCOMPARE(rows, qint64(1));
            QCOMPARE(service.read(id).text(0, u"NOME"_qs), u"PAULO"_qs);
        } else {
            // A new appointment is stored only when no message was expected.
            QCOMPARE(rows, qint64(message.isEmpty() ? 1 : 0));
        }
    }

    // Leaving the birth date computes the age; a blank date and an empty sex are refused.
    void fieldChecks_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("idade");
        QTest::addColumn<QString>("message");
        // Dates are computed from today so the age cases stay true whenever the test runs.
        const QDate yearAgo = QDate::currentDate().addYears(-1);
        QTest::newRow("exactly a year ago: 1 A") << yearAgo.toString(u"dd/MM/yyyy"_qs) << u"1 A"_qs << QString();
        // A birth date one day short of a full year gives 11 months, "11 M"; exactly a year gives
        // "1 A".
        QTest::newRow("a year ago tomorrow: 11 M") << yearAgo.addDays(1).toString(u"dd/MM/yyyy"_qs) << u"11 M"_qs << QString();
        QTest::newRow("blank date refused") << QString() << QString() << AppointmentService::invalidBirth();
    }
    void fieldChecks()
    {
        QFETCH(QString, birth);
        QFETCH(QString, idade);
        QFETCH(QString, message);
        Fixture f;
        FrmAgenda screen(f.session, false, nullptr);
        child<DateField>(&screen, "edDATA_NASC")->setText(birth);
        // checkBirth is called directly, as leaving the birth field would, so the test does not
        // depend on focus changes.
        screen.form().checkBirth();
        QCOMPARE(child<QLineEdit>(&screen, "edIDADE")->text(), idade);
        QCOMPARE(f.dialogs.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        // The sex field is never filled here, so checkSex fails in every case and its message is
        // the last recorded.
        QVERIFY(!screen.form().checkSex());
        QCOMPARE(f.dialogs.texts().last(), AppointmentService::sexRequired());
    }

    // The edit screen needs a name and a sex, stores with the user and stays open.
    void editingAnAppointment()
    {
        Fixture f;
        AppointmentService service(f.session);
        // The appointment is stored with no sex, so the first "Gravar" must be refused as
        // incomplete.
        const qint64 id = service.insert({{u"NOME"_qs, u"PAULO"_qs}, {u"DATA_AGENDA"_qs, QDate(2026, 3, 2)}});
        FrmAgendaEdit screen(f.session, id);
        int saved = 0;
        // Counts the saved signal, expected once, after the valid second "Gravar".
        connect(&screen, &FrmAgendaEdit::saved, this, [&] { ++saved; });
        child<QPushButton>(&screen, "btnGravar")->click();
        QCOMPARE(f.dialogs.texts(), QStringList{AppointmentService::incomplete()});
        child<QLineEdit>(&screen, "edSEXO")->setText(u"M"_qs);
        // The digits 011333344445 are expected back formatted as (011)33334-4445.
        child<QLineEdit>(&screen, "edFONE")->setText(u"011333344445"_qs);
        child<QPushButton>(&screen, "btnGravar")->click();
        QCOMPARE(saved, 1);
        const data::Rows row = service.read(id);
        QCOMPARE(row.text(0, u"SEXO"_qs), u"M"_qs);
        // NO_USUARIO must hold ANA, the user of the fixture's session.
        QCOMPARE(row.text(0, u"NO_USUARIO"_qs), u"ANA"_qs);
        QCOMPARE(row.text(0, u"FONE"_qs), u"(011)33334-4445"_qs);
        QCOMPARE(row.value(0, u"DATA_AGENDA"_qs).toDate(), QDate(2026, 3, 2));
    }

    // "Excluir" of both lists asks the question naming the row; only "Sim" deletes.
    void deleteFromTheLists_data()
    {
        QTest::addColumn<bool>("quotes");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<qint64>("left");
        const QString quote = QuoteService::deleteQuestion(u"MARIA"_qs);
        const QString appointment = AppointmentService::deleteQuestion(u"PAULO"_qs);
        // The seeded quote has one header and one exam, so "Não" leaves 2 rows; an appointment
        // leaves 1 row.
        QTest::newRow("quote, Sim: header and exams gone") << true << true << quote << qint64(0);
        QTest::newRow("quote, Não: kept") << true << false << quote << qint64(2);
        // Only a deleted appointment adds the log row 'Exclusão de agenda.'; quotes and "Não" add
        // none.
        QTest::newRow("appointment, Sim: gone with its log row") << false << true << appointment << qint64(0);
        QTest::newRow("appointment, Não: kept") << false << false << appointment << qint64(1);
    }
    void deleteFromTheLists()
    {
        QFETCH(bool, quotes);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(qint64, left);
        Fixture f;
        const qint64 n = QuoteService(f.session).create(u"MARIA"_qs, u"01"_qs);
        QuoteService(f.session).addExam(n, u"GLI"_qs);
        AppointmentService(f.session).insert({{u"NOME"_qs, u"PAULO"_qs}, {u"DATA_AGENDA"_qs, QDate(2026, 3, 2)}});
        std::unique_ptr<QDialog> screen;
        if (quotes)
            screen = std::make_unique<FrmOrcamVisual>(f.session);
        else
            screen = std::make_unique<FrmAgendaVisual>(f.session);
        screen->show();
        QApplication::processEvents();
        auto *grid = child<QTableView>(screen.get(), quotes ? "gridOrcamentos" : "gridAgenda");
        QCOMPARE(grid->model()->rowCount(), 1);
        grid->selectRow(0);
        // The answer is queued before the click because the question is asked during it.
        f.dialogs.answer(yes);
        child<QPushButton>(screen.get(), "btnExcluir")->click();
        QCOMPARE(f.dialogs.texts(), QStringList{question});
        // Quote rows are the header rows in pacorcam plus the exam rows in orcam.
        const qint64 rows = quotes ? f.count(u"select count(*) from pacorcam"_qs) + f.count(u"select count(*) from orcam"_qs)
                                   : f.count(u"select count(*) from agenda"_qs);
        QCOMPARE(rows, left);
        QCOMPARE(f.count(u"select count(*) from logs where atividade = 'Exclusão de agenda.'"_qs),
                 qint64(!quotes && yes ? 1 : 0));
        // The grid must be refreshed: one row while something is left, none after the deletion.
        QCOMPARE(grid->model()->rowCount(), int(left > 0));
    }

    // Each screen usable at 1024 x 600.
    void fitsTheSmallDisplay()
    {
        Fixture f;
        // A stored quote and appointment give the list and edit screens data to show while they
        // are measured.
        const qint64 n = QuoteService(f.session).create(u"MARIA"_qs, u"01"_qs);
        const qint64 id = AppointmentService(f.session).insert({{u"NOME"_qs, u"PAULO"_qs}});
        FrmOrcamVisual quotes(f.session);
        checkFits(quotes);
        FrmOrcamento quote(f.session, n);
        // The exam panel is opened so its controls are checked as well.
        quote.openExams();
        checkFits(quote);
        FrmAgendaVisual agenda(f.session);
        checkFits(agenda);
        // FrmAgenda is checked in both modes, with the person picker (true) and without (false).
        FrmAgenda picker(f.session, true, nullptr);
        checkFits(picker);
        FrmAgenda appointment(f.session, false, nullptr);
        checkFits(appointment);
        FrmAgendaEdit edit(f.session, id);
        checkFits(edit);
        FrmAgendaP period(f.session);
        checkFits(period);
    }
};

// QTEST_MAIN supplies main and runs each private slot; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestQuoteAgendaScreens)
#include "tst_quoteagendascreens.moc"

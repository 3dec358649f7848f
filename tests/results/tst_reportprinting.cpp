/*
 * Tests ReportPrinting against a real database that the Lab fixture seeds with a user, two
 * signatures, laboratory settings, requisitions (paciente rows) and exams (a resultdia row plus
 * result lines). Each test drives ReportPrinting with answers queued on ScriptedDialogs. It then
 * checks three things: the texts the dialogs recorded, the PrintJobs captured as previews, and the
 * marks left in paciente (IMPRESSO, LIBERADO) and in logs. Answers must be queued with
 * dialogs.answer before the call that asks, in the order the questions come. Data-driven slots
 * pair a _data slot with a test slot that fetches its columns by name.
 */
#include "ErrorText.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "results/ReportPrinting.h"

#include "common/UserError.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QFileInfo>
#include <QTest>

using namespace results;

namespace {

// Requisition used by most tests. addRequisition derives the patient from its tail: right(5)
// "00001" gives paciente "000100001", and right(2) "01" gives the name "PACIENTE 01", which is why
// allOrChoose is built with that name.
const QString kReq = u"001-0000000001"_qs;
// Every requisition and exam row is dated kDay, so the day queries and printDay on kDay see all of
// them.
const QDate kDay(2026, 3, 2);

// A laboratory with requisitions of kDay, a logged-in user and an active signature.
struct Lab
{
    // Members are initialised in declaration order, so database and dialogs must stay above
    // session, which is built from both.
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};

    Lab()
    {
        // The user row exists before setUser and the two loads below, so the session picks it up
        // when it loads.
        db().exec(u"insert into senhas (usuario, nome, resultado, lib_resultado) values ('ANA', 'ANA', 'S', 'S')"_qs);
        // Only this signature is active; tests expecting one FrAssina row with DESCRICAO "DRA.
        // HELENA" rely on the inactive one below being left out.
        db().exec(u"insert into assinatura (descricao, arquivo, ativo) values ('DRA. HELENA', '', 'S')"_qs);
        db().exec(u"insert into assinatura (descricao, arquivo, ativo) values ('DR. OUTRO', '', 'N')"_qs);
        // Defaults for every test: CADASTRO order and usar_assinatura '.', which the tests treat
        // as unsigned ('X' turns signing on).
        db().exec(u"update laborato set ordem = 'CADASTRO', usar_assinatura = '.'"_qs);
        session.setUser(u"ANA"_qs, u"ANA"_qs);
        session.loadLaboratory();
        session.loadRights();
    }
    data::Db &db() { return database.db(); }

    // lancado defaults to "X"; printDay treats "P" as not launched. email defaults to a null
    // QVariant, i.e. no address.
    void addRequisition(const QString &code, const QVariant &liberado, const QVariant &pago,
                        const QVariant &lancado = u"X"_qs, const QVariant &email = {})
    {
        db().exec(u"insert into paciente (codigo_int, paciente, nome, d_cadastro, liberado, pago, lancado, email) "
                  u"values (:c, :p, :n, :d, :l, :pg, :la, :e)"_qs,
                  {{u"c"_qs, code}, {u"p"_qs, u"0001"_qs + code.right(5)}, {u"n"_qs, u"PACIENTE "_qs + code.right(2)},
                   {u"d"_qs, kDay}, {u"l"_qs, liberado}, {u"pg"_qs, pago}, {u"la"_qs, lancado}, {u"e"_qs, email}});
    }
    // One exam with two result lines; ordem "1" prints on a page of its own.
    void addExam(const QString &code, const QString &exam, const QVariant &dep, const QString &ordem = u"0"_qs)
    {
        db().exec(u"insert into resultdia (codigo_int, c_exame, descricao, data, dep) values (:c, :e, :e, :d, :dep)"_qs,
                  {{u"c"_qs, code}, {u"e"_qs, exam}, {u"d"_qs, kDay}, {u"dep"_qs, dep}});
        // Two lines, controle 1 and 2, each with result '5'. bloodCard later rewrites them by
        // controle.
        for (int line = 1; line <= 2; ++line)
            db().exec(u"insert into result (codigo_int, c_exame, controle, resultado, ordem) values (:c, :e, :l, '5', :o)"_qs,
                      {{u"c"_qs, code}, {u"e"_qs, exam}, {u"l"_qs, line}, {u"o"_qs, ordem}});
    }
    // The column name is spliced into the SQL text, so only literal column names from the tests
    // belong here. An unset column compares equal to QString() in the checks.
    QString req(const QString &code, const char *column)
    {
        return data::Rows::textOf(db().scalar(
            u"select %1 from paciente where codigo_int = :c"_qs.arg(QString::fromLatin1(column)), {{u"c"_qs, code}}));
    }
    // Counts every logs row; refusal cases expect 0, and a print that reaches the question expects
    // 1.
    int logRows() { return db().scalar(u"select count(*) from logs"_qs).toInt(); }
    // The exams of the rows in their order, each once.
    static QStringList examsOf(const data::Rows &rows)
    {
        QStringList exams;
        for (int r = 0; r < rows.size(); ++r)
            if (exams.isEmpty() || exams.last() != rows.text(r, u"C_EXAME"_qs))
                exams << rows.text(r, u"C_EXAME"_qs);
        return exams;
    }
};

// A list state as after searching a day: one row listed, date entered, the requisition selected.
// Tests overwrite single fields to reach each refusal.
ReportPrinting::ListState listed(const QString &code = kReq)
{
    ReportPrinting::ListState list;
    list.loaded = true;
    list.rows = 1;
    list.dateEntered = true;
    list.code = code;
    return list;
}

} // namespace

// Printing reports on a real database: the refusals in the order the staff meet them, what
// each print hands the preview, and the printed and released marks it leaves.
class TestReportPrinting : public QObject
{
    Q_OBJECT
private slots:
    // Each row fixes one requisition's LIBERADO and PAGO, the signature setting and the list
    // state. It gives the exact dialog texts in order, the outcome, the IMPRESSO mark and the log
    // count.
    void refusalsInOrder_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("dateEntered");
        QTest::addColumn<QVariant>("liberado");
        QTest::addColumn<QVariant>("pago");
        QTest::addColumn<bool>("signedReports");
        QTest::addColumn<bool>("yes");              // answer to "imprimir de uma vez"
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("outcome");           // ReportPrinting::Outcome
        QTest::addColumn<QString>("impresso");
        QTest::addColumn<int>("logRows");
        // Built with "PACIENTE 01", the name addRequisition gives kReq.
        const QString all = ReportPrinting::allOrChoose(u"PACIENTE 01"_qs);
        const QString signedBy = ReportPrinting::signedBy(u"DRA. HELENA"_qs);
        const int stopped = int(ReportPrinting::Outcome::Stopped);
        const QVariant sim(u"SIM"_qs), nao(u"NÃO"_qs), s(u"S"_qs);
        QTest::newRow("no day searched yet") << false << 0 << true << s << sim << false << true
                                             << QStringList{ReportPrinting::noListYet()} << stopped << QString() << 0;
        QTest::newRow("a day without requisitions") << true << 0 << true << s << sim << false << true
                                                    << QStringList{ReportPrinting::emptyList()} << stopped << QString() << 0;
        // A null LIBERADO is refused like "N"; PAGO is "SIM", so only the release check fails.
        QTest::newRow("LIBERADO empty is not released") << true << 1 << true << QVariant() << sim << true << true
                                                        << QStringList{ReportPrinting::notReleased()} << stopped << QString() << 0;
        QTest::newRow("LIBERADO N is blocked") << true << 1 << true << QVariant(u"N"_qs) << sim << false << true
                                               << QStringList{ReportPrinting::notReleased()} << stopped << QString() << 0;
        QTest::newRow("LIBERADO other than S is not printed") << true << 1 << true << QVariant(u"L"_qs) << sim << false << true
                                                          << QStringList{ReportPrinting::notReleased()} << stopped << QString() << 0;
        // Both unreleased and unpaid, yet only notReleased is shown: the release check comes
        // before the payment check.
        QTest::newRow("not released is told before not paid") << true << 1 << true << QVariant(u"N"_qs) << nao << true << true
                                                              << QStringList{ReportPrinting::notReleased()} << stopped << QString() << 0;
        // With signing on, the signature notice is shown before the payment refusal.
        QTest::newRow("signed: not paid after the signature notice") << true << 1 << true << s << nao << true << true
                                                                     << QStringList{signedBy, ReportPrinting::notPaid()} << stopped << QString() << 0;
        QTest::newRow("unsigned: PAGO empty is not paid") << true << 1 << true << s << QVariant() << false << true
                                                          << QStringList{ReportPrinting::notPaid()} << stopped << QString() << 0;
        // dateEntered false is refused with noPatient after the signature notice. The unpaid PAGO
        // is never reached, so the list check sits between the two.
        QTest::newRow("date erased: after the notice, before the payment") << true << 1 << false << s << nao << true << true
                                                                           << QStringList{signedBy, ReportPrinting::noPatient()} << stopped << QString() << 0;
        // The single answer "yes" leads to one preview, IMPRESSO 'S' and one log row.
        QTest::newRow("released and paid: printed, marked and logged") << true << 1 << true << s << sim << false << true
                                                                       << QStringList{all} << int(ReportPrinting::Outcome::Printed) << u"S"_qs << 1;
        QTest::newRow("signed: notice, question, printed") << true << 1 << true << s << sim << true << true
                                                           << QStringList{signedBy, all} << int(ReportPrinting::Outcome::Printed) << u"S"_qs << 1;
        // Answering No gives ChooseExams and leaves IMPRESSO unset, but the log row is already
        // written.
        QTest::newRow("No: the exam choice, nothing marked yet") << true << 1 << true << s << sim << false << false
                                                                 << QStringList{all} << int(ReportPrinting::Outcome::ChooseExams) << QString() << 1;
    }
    // An answer is queued in every case; refusal rows stop before asking, so it stays unused
    // there.
    void refusalsInOrder()
    {
        QFETCH(bool, loaded);
        QFETCH(int, rows);
        QFETCH(bool, dateEntered);
        QFETCH(QVariant, liberado);
        QFETCH(QVariant, pago);
        QFETCH(bool, signedReports);
        QFETCH(bool, yes);
        Lab lab;
        lab.addRequisition(kReq, liberado, pago);
        lab.addExam(kReq, u"GLI"_qs, u"X"_qs);
        // 'X' turns signed reports on, '.' turns them off.
        lab.db().exec(u"update laborato set usar_assinatura = :u"_qs, {{u"u"_qs, signedReports ? u"X"_qs : u"."_qs}});
        lab.dialogs.answer(yes);
        ReportPrinting::ListState list = listed();
        list.loaded = loaded;
        list.rows = rows;
        list.dateEntered = dateEntered;

        const auto result = ReportPrinting(lab.session).printRequisition(list);

        QFETCH(QStringList, messages);

        QCOMPARE(lab.dialogs.texts(), messages);
        QFETCH(int, outcome);
        QCOMPARE(int(result), outcome);
        // A preview exists exactly when the outcome is Printed.
        QCOMPARE(lab.dialogs.previews.size(), result == ReportPrinting::Outcome::Printed ? 1 : 0);
        QFETCH(QString, impresso);
        QCOMPARE(lab.req(kReq, "IMPRESSO"), impresso);
        QFETCH(int, logRows);
        QCOMPARE(lab.logRows(), logRows);
    }

    // What the one-requisition print hands the preview, unsigned and signed.
    void requisitionJob_data()
    {
        QTest::addColumn<bool>("signedReports");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariant>("email");
        QTest::addColumn<bool>("offerEmail");   // the preview's e-mail button
        const QVariant address(u"maria@exemplo.com.br"_qs);
        QTest::newRow("unsigned, with an e-mail address") << false << u"frlaudos.fr3"_qs << address << true;
        QTest::newRow("signed, with an e-mail address") << true << u"frlaudos_ass.fr3"_qs << address << true;
        QTest::newRow("no address: no e-mail button") << false << u"frlaudos.fr3"_qs << QVariant() << false;
        // An address of blanks only counts as no address.
        QTest::newRow("blanks only: no e-mail button") << true << u"frlaudos_ass.fr3"_qs << QVariant(u"   "_qs) << false;
    }
    void requisitionJob()
    {
        QFETCH(bool, signedReports);
        QFETCH(QVariant, email);
        QFETCH(bool, offerEmail);
        Lab lab;
        lab.addRequisition(kReq, u"S"_qs, u"SIM"_qs, u"X"_qs, email);
        lab.addExam(kReq, u"GLI"_qs, u"X"_qs);
        lab.db().exec(u"update laborato set usar_assinatura = :u"_qs, {{u"u"_qs, signedReports ? u"X"_qs : u"."_qs}});
        lab.dialogs.answer(true);
        ReportPrinting(lab.session).printRequisition(listed());
        QCOMPARE(lab.dialogs.previews.size(), 1);
        const reports::PrintJob &job = lab.dialogs.previews.first();
        QFETCH(QString, file);
        QCOMPARE(QFileInfo(job.templatePath).fileName(), file);
        QCOMPARE(QStringList(job.datasets.keys()), (QStringList{u"FrAssina"_qs, u"frxDBDataset2"_qs, u"labo1"_qs, u"labo3"_qs}));
        // FrAssina holds one row in the unsigned cases too.
        QCOMPARE(job.datasets.value(u"FrAssina"_qs).size(), 1);
        QCOMPARE(job.rangePictureDataset, u"frxDBDataset2"_qs);
        // For kReq this is "RESULTADOS001-0000000001.pdf".
        QCOMPARE(job.pdfFileName, u"RESULTADOS"_qs + kReq + u".pdf"_qs);
        QCOMPARE(job.offerEmail, offerEmail);
    }

    // Pending exams never reach a single requisition's report, whatever else is marked.
    void pendingExamsAbsent_data()
    {
        // The TSH exam's dep varies while GLI stays released. Both order settings are checked,
        // since each runs its own query.
        QTest::addColumn<QVariant>("dep");
        QTest::addColumn<bool>("printed");
        QTest::newRow("DEP P pending is left out") << QVariant(u"P"_qs) << false;
        QTest::newRow("DEP X released is printed") << QVariant(u"X"_qs) << true;
        QTest::newRow("DEP null is printed") << QVariant() << true;
        // A null QString inside a QVariant, the empty-text case beside the null QVariant above.
        QTest::newRow("DEP empty is printed") << QVariant(QString()) << true;
    }
    void pendingExamsAbsent()
    {
        QFETCH(QVariant, dep);
        QFETCH(bool, printed);
        Lab lab;
        lab.addRequisition(kReq, u"S"_qs, u"SIM"_qs);
        lab.addExam(kReq, u"GLI"_qs, u"X"_qs);
        lab.addExam(kReq, u"TSH"_qs, dep);
        for (const QString &ordem : {u"CADASTRO"_qs, u"ALFABETICA"_qs}) {
            const QStringList exams = Lab::examsOf(ReportPrinting(lab.session).requisitionRows(kReq, ordem));
            QCOMPARE(exams.contains(u"TSH"_qs), printed);
            QVERIFY(exams.contains(u"GLI"_qs));
        }
    }

    // The laboratory's order setting chooses the order of the exams; any other value is
    // refused by name before a query runs, on the requisition's print and on the day's.
    void orderSetting_data()
    {
        // Four exams are inserted as URE, GLI, HEMO, CRE; HEMO alone has ordem "1".
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<QStringList>("exams");
        QTest::addColumn<QString>("refusal");
        // Insertion order, unchanged.
        QTest::newRow("CADASTRO: as the exams were ordered") << u"CADASTRO"_qs << QStringList{u"URE"_qs, u"GLI"_qs, u"HEMO"_qs, u"CRE"_qs} << QString();
        // HEMO is first because of its ordem "1", then CRE, GLI, URE by code.
        QTest::newRow("ALFABETICA: own-page exams first, then by code") << u"ALFABETICA"_qs << QStringList{u"HEMO"_qs, u"CRE"_qs, u"GLI"_qs, u"URE"_qs} << QString();
        // The setting must match exactly: case, emptiness and accents all lead to unknownOrder.
        QTest::newRow("lower case is another value") << u"cadastro"_qs << QStringList() << ReportPrinting::unknownOrder(u"cadastro"_qs);
        QTest::newRow("empty setting") << QString() << QStringList() << ReportPrinting::unknownOrder(QString());
        QTest::newRow("ALFABÉTICA with the accent") << u"ALFABÉTICA"_qs << QStringList() << ReportPrinting::unknownOrder(u"ALFABÉTICA"_qs);
    }
    void orderSetting()
    {
        QFETCH(QString, ordem);
        QFETCH(QStringList, exams);
        QFETCH(QString, refusal);
        Lab lab;
        lab.addRequisition(kReq, u"S"_qs, u"SIM"_qs);
        lab.addExam(kReq, u"URE"_qs, u"X"_qs);
        lab.addExam(kReq, u"GLI"_qs, u"X"_qs);
        lab.addExam(kReq, u"HEMO"_qs, u"X"_qs, u"1"_qs);
        lab.addExam(kReq, u"CRE"_qs, u"X"_qs);
        lab.db().exec(u"update laborato set ordem = :o"_qs, {{u"o"_qs, ordem}});
        ReportPrinting printing(lab.session);
        // On a refusal, both row queries and the whole print throw the same text through errorOf.
        // No preview is shown and IMPRESSO stays unset.
        if (!refusal.isEmpty()) {
            QCOMPARE(errorOf([&] { printing.requisitionRows(kReq, ordem); }), refusal);
            QCOMPARE(errorOf([&] { printing.dayRows(kDay, false, ordem); }), refusal);
            // The answer is queued so the print would go ahead if the order were accepted.
            lab.dialogs.answer(true);
            QCOMPARE(errorOf([&] { printing.printRequisition(listed()); }), refusal);
            QCOMPARE(lab.dialogs.previews.size(), 0);
            QCOMPARE(lab.req(kReq, "IMPRESSO"), QString());
            return;
        }
        QCOMPARE(Lab::examsOf(printing.requisitionRows(kReq, ordem)), exams);
        // The day rows for this one requisition come back in the same exam order.
        QCOMPARE(Lab::examsOf(printing.dayRows(kDay, false, ordem)), exams);
    }

    // "Imprimir Todos" takes the launched, released, unprinted requisitions of the day and
    // marks them; one not released is skipped and unmarked, and printed by a later run.
    void printDayThenAfterRelease()
    {
        Lab lab;
        const QString ready = u"001-0000000001"_qs, blocked = u"001-0000000002"_qs, pending = u"001-0000000003"_qs,
                      done = u"001-0000000004"_qs;
        lab.addRequisition(ready, u"S"_qs, u"SIM"_qs);
        // The update has no where clause, but only ready exists at this point, so only ready has
        // an address.
        lab.db().exec(u"update paciente set email = 'maria@example.com'"_qs);
        lab.addRequisition(blocked, u"N"_qs, u"SIM"_qs);
        lab.addRequisition(pending, u"S"_qs, u"SIM"_qs, u"P"_qs);
        lab.addRequisition(done, u"S"_qs, u"SIM"_qs);
        lab.db().exec(u"update paciente set impresso = 'S' where codigo_int = :c"_qs, {{u"c"_qs, done}});
        for (const QString &code : {ready, blocked, pending, done})
            lab.addExam(code, u"GLI"_qs, u"X"_qs);
        ReportPrinting printing(lab.session);
        // Distinct CODIGO_INT values from the last preview's frxDBDataset4, in the order they
        // first appear.
        auto codesPrinted = [&] {
            QStringList codes;
            const data::Rows rows = lab.dialogs.previews.last().datasets.value(u"frxDBDataset4"_qs);
            for (int r = 0; r < rows.size(); ++r)
                if (!codes.contains(rows.text(r, u"CODIGO_INT"_qs)))
                    codes << rows.text(r, u"CODIGO_INT"_qs);
            return codes;
        };

        lab.dialogs.answer(true);
        // The first run prints ready only: blocked is unreleased, pending is unlaunched, done is
        // already printed.
        QVERIFY(printing.printDay(kDay, u"02/03/2026"_qs, listed()));
        QCOMPARE(lab.dialogs.texts(), QStringList{ReportPrinting::dayQuestion(u"02/03/2026"_qs)});
        QCOMPARE(codesPrinted(), QStringList{ready});
        QCOMPARE(QFileInfo(lab.dialogs.previews.last().templatePath).fileName(), u"frtodos.fr3"_qs);
        // Every patient's reports in one print: never offered for e-mail, whoever is selected.
        QVERIFY(!lab.dialogs.previews.last().offerEmail);
        QCOMPARE(lab.req(ready, "IMPRESSO"), u"S"_qs);
        QCOMPARE(lab.req(blocked, "IMPRESSO"), QString());
        QCOMPARE(lab.req(pending, "IMPRESSO"), QString());

        // Clears the recorded texts and previews so each run is checked on its own.
        lab.dialogs.clear();
        lab.dialogs.answer(true);
        // With ready now marked, nothing is left to print: the run returns false and tells
        // nothingReleasedThatDay.
        QVERIFY(!printing.printDay(kDay, u"02/03/2026"_qs, listed()));
        QCOMPARE(lab.dialogs.lastText(), ReportPrinting::nothingReleasedThatDay());

        // Releasing blocked and turning signing on makes the third run print it alone, with the
        // signed template.
        lab.db().exec(u"update paciente set liberado = 'S' where codigo_int = :c"_qs, {{u"c"_qs, blocked}});
        lab.db().exec(u"update laborato set usar_assinatura = 'X'"_qs);
        lab.dialogs.clear();
        lab.dialogs.answer(true);
        QVERIFY(printing.printDay(kDay, u"02/03/2026"_qs, listed()));
        QCOMPARE(codesPrinted(), QStringList{blocked});
        QCOMPARE(QFileInfo(lab.dialogs.previews.last().templatePath).fileName(), u"frtodos_ass.fr3"_qs);
        QCOMPARE(lab.req(blocked, "IMPRESSO"), u"S"_qs);
        // A day print leaves LIBERADO as it was, unlike a single print from the print screen.
        QCOMPARE(lab.req(blocked, "LIBERADO"), u"S"_qs);
    }

    // The print screen's release holds for one print: afterwards the requisition is blocked
    // and the next print is refused until it is released again.
    void printScreenBlocksAgain_data()
    {
        // The desk decides whether a printed requisition is blocked again. secondPreviews counts
        // the previews from a second print.
        QTest::addColumn<int>("desk");
        QTest::addColumn<QString>("liberadoAfter");
        QTest::addColumn<int>("secondPreviews");
        QTest::newRow("workbench: stays released") << int(PrintDesk::Workbench) << u"S"_qs << 1;
        QTest::newRow("print screen: blocked again") << int(PrintDesk::PrintScreen) << u"N"_qs << 0;
    }
    void printScreenBlocksAgain()
    {
        QFETCH(int, desk);
        Lab lab;
        lab.addRequisition(kReq, u"S"_qs, u"SIM"_qs);
        lab.addExam(kReq, u"GLI"_qs, u"X"_qs);
        // The same object prints twice, so the desk given here applies to both prints.
        ReportPrinting printing(lab.session, PrintDesk(desk));
        lab.dialogs.answer(true);
        printing.printRequisition(listed());
        QFETCH(QString, liberadoAfter);
        QCOMPARE(lab.req(kReq, "LIBERADO"), liberadoAfter);
        lab.dialogs.clear();
        lab.dialogs.answer(true);
        printing.printRequisition(listed());
        QFETCH(int, secondPreviews);
        // On the print screen the second print is refused because LIBERADO is now 'N', so no
        // preview is shown.
        QCOMPARE(lab.dialogs.previews.size(), secondPreviews);
    }

    // The exam choice: only the marked exams that are not pending, marked printed before the
    // preview; closing the choice on the print screen blocks the requisition again.
    void chosenExams()
    {
        Lab lab;
        lab.addRequisition(kReq, u"S"_qs, u"SIM"_qs);
        lab.addExam(kReq, u"GLI"_qs, u"X"_qs);
        lab.addExam(kReq, u"TSH"_qs, u"X"_qs);
        lab.addExam(kReq, u"T4L"_qs, u"P"_qs);
        // The marks are per requisition and exam. Toggling twice unmarks, so GLI ends unmarked and
        // TSH and T4L stay marked.
        ReportPrinting printing(lab.session, PrintDesk::PrintScreen);
        printing.toggleChosen(kReq, u"TSH"_qs);
        printing.toggleChosen(kReq, u"T4L"_qs); // marked, but pending
        printing.toggleChosen(kReq, u"GLI"_qs);
        printing.toggleChosen(kReq, u"GLI"_qs);
        printing.printChosen(kReq);
        QCOMPARE(lab.dialogs.previews.size(), 1);
        // T4L is left out for being pending, so TSH alone reaches the preview's resultado3
        // dataset.
        QCOMPARE(Lab::examsOf(lab.dialogs.previews.first().datasets.value(u"resultado3"_qs)), QStringList{u"TSH"_qs});
        QCOMPARE(lab.dialogs.previews.first().datasets.value(u"FrAssina"_qs).size(), 1);
        // IMPRESSO is set by the chosen print, and the print screen sets LIBERADO back to 'N'.
        QCOMPARE(lab.req(kReq, "IMPRESSO"), u"S"_qs);
        QCOMPARE(lab.req(kReq, "LIBERADO"), u"N"_qs);
        // Released again by hand, then closing the choice blocks it once more.
        lab.db().exec(u"update paciente set liberado = 'S'"_qs);
        printing.closeChoice(kReq);
        QCOMPARE(lab.req(kReq, "LIBERADO"), u"N"_qs);
    }

    // One exam from result entry: released requisition, an exam chosen and not pending.
    void examFromEntry_data()
    {
        // The screen decides which checks apply. message is the one text expected, a refusal or
        // the question; file is the template, empty when nothing prints.
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("liberado");
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("dep");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("file");
        const int byReq = int(EntryScreen::Requisition), byExam = int(EntryScreen::Exam);
        const QString ask = ReportPrinting::onlyThisReport();
        // Every row has PAGO "SIM"; only release, exam choice and dep vary.
        QTest::newRow("not released") << byReq << u"N"_qs << u"GLI"_qs << u"X"_qs << ReportPrinting::notReleased() << QString();
        // An empty exam code is refused with chooseExam.
        QTest::newRow("no exam chosen") << byReq << u"S"_qs << QString() << u"X"_qs << ReportPrinting::chooseExam() << QString();
        QTest::newRow("pending exam") << byReq << u"S"_qs << u"GLI"_qs << u"P"_qs << ReportPrinting::examPending() << QString();
        QTest::newRow("per requisition prints") << byReq << u"S"_qs << u"GLI"_qs << u"X"_qs << ask << u"frlaudo1.fr3"_qs;
        // Per exam, a pending dep is not checked, but release still is (next row).
        QTest::newRow("per exam: pending is not asked about") << byExam << u"S"_qs << u"GLI"_qs << u"P"_qs << ask << u"frlaudo1Ex.fr3"_qs;
        QTest::newRow("per exam: not released") << byExam << u"N"_qs << u"GLI"_qs << u"X"_qs << ReportPrinting::notReleased() << QString();
    }
    void examFromEntry()
    {
        QFETCH(int, screen);
        QFETCH(QString, file);
        Lab lab;
        QFETCH(QString, liberado);
        QFETCH(QString, dep);
        QFETCH(QString, exam);
        QFETCH(QString, message);
        lab.addRequisition(kReq, liberado, u"SIM"_qs);
        lab.addExam(kReq, u"GLI"_qs, dep);
        lab.dialogs.answer(true);
        ReportPrinting(lab.session).printExam(EntryScreen(screen), kReq, exam);
        // Exactly one dialog text per case: either the refusal or the onlyThisReport question.
        QCOMPARE(lab.dialogs.texts(), QStringList{message});
        QCOMPARE(lab.dialogs.previews.size(), file.isEmpty() ? 0 : 1);
        if (!file.isEmpty()) {
            QCOMPARE(QFileInfo(lab.dialogs.previews.first().templatePath).fileName(), file);
            // The signed variants print the signature in use.
            QCOMPARE(lab.dialogs.previews.first().datasets.value(u"FrAssina"_qs).text(0, u"DESCRICAO"_qs), u"DRA. HELENA"_qs);
        }
        // Printing one exam from result entry never sets IMPRESSO.
        QCOMPARE(lab.req(kReq, "IMPRESSO"), QString());
    }

    // After the report, a requisition with the exam "ABO" is offered its blood-type card.
    void bloodCardOffered_data()
    {
        // The ABO exam is added beside GLI; the card's question comes only after the report's
        // preview.
        QTest::addColumn<bool>("withAbo");
        QTest::addColumn<bool>("yes");          // answer to the card's question
        QTest::addColumn<QStringList>("previews"); // templates shown, in order
        QTest::newRow("ABO, Sim: report then card") << true << true << QStringList{u"frlaudos.fr3"_qs, u"cartaoabo.fr3"_qs};
        QTest::newRow("ABO, Não: the report only") << true << false << QStringList{u"frlaudos.fr3"_qs};
        QTest::newRow("no ABO: no question") << false << true << QStringList{u"frlaudos.fr3"_qs};
    }
    void bloodCardOffered()
    {
        QFETCH(bool, withAbo);
        QFETCH(bool, yes);
        QFETCH(QStringList, previews);
        Lab lab;
        lab.addRequisition(kReq, u"S"_qs, u"SIM"_qs);
        lab.addExam(kReq, u"GLI"_qs, u"X"_qs);
        if (withAbo)
            lab.addExam(kReq, u"ABO"_qs, u"X"_qs);
        // Answers are consumed in order: the first goes to the print question, the second to the
        // card question. Without ABO the second is never asked.
        lab.dialogs.answer(true);
        lab.dialogs.answer(yes);
        ReportPrinting(lab.session).printRequisition(listed());
        QStringList shown;
        for (const reports::PrintJob &job : lab.dialogs.previews)
            shown << QFileInfo(job.templatePath).fileName();
        QCOMPARE(shown, previews);
        QCOMPARE(lab.dialogs.texts().contains(ReportPrinting::bloodCardQuestion()), withAbo);
        // The report is marked printed whatever the answer about the card.
        QCOMPARE(lab.req(kReq, "IMPRESSO"), u"S"_qs);
    }

    // The blood-type card's text: each line's result after a blank, in line order.
    void bloodCard()
    {
        Lab lab;
        lab.addRequisition(kReq, u"S"_qs, u"SIM"_qs);
        lab.addExam(kReq, u"ABO"_qs, u"X"_qs);
        // controle 1 becomes "A" and controle 2 becomes "POSITIVO", so the expected text shows
        // line order.
        lab.db().exec(u"update result set resultado = 'A' where controle = 1"_qs);
        lab.db().exec(u"update result set resultado = 'POSITIVO' where controle = 2"_qs);
        ReportPrinting(lab.session).printBloodCard(kReq);
        QCOMPARE(lab.dialogs.previews.size(), 1);
        // Each result is preceded by one blank, so "A" and "POSITIVO" give " A POSITIVO".
        QCOMPARE(lab.dialogs.previews.first().variables.value(u"vexames"_qs).toString(), u" A POSITIVO"_qs);
        QCOMPARE(QStringList(lab.dialogs.previews.first().datasets.keys()), (QStringList{u"frxDBDataset7"_qs, u"frxDBDataset8"_qs}));
    }
};

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestReportPrinting)
#include "tst_reportprinting.moc"

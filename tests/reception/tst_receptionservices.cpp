/*
 * Exercises the reception's write services against a real database prepared by ReceptionFixture.
 * Each test seeds requisitions, exams, cash entries or catalog rows, runs one service call while
 * catching its error text, and then checks both the Portuguese message and the rows left behind.
 * In refusal and provoked-failure rows (breakTable) the checks also demand unchanged counts, so
 * those error paths double as rollback checks. Services are built per call from the fixture's
 * session, which carries the user and rights; one test removes a single right in senhas and
 * reloads rights before acting. The last test runs two threads on separate connections and checks
 * that their concurrent registrations all receive distinct codes.
 */
#include "ReceptionFixture.h"

#include "reception/CaixaService.h"
#include "reception/OrderingService.h"
#include "reception/PaymentService.h"
#include "reception/QuickCatalogEntry.h"
#include "reception/RegistrationService.h"
#include "reception/RepetitionService.h"
#include "reception/RequisitionDeletion.h"

#include "common/UserError.h"
#include "data/RequisitionWrite.h"

#include <QDir>
#include <QSet>
#include <QTest>

#include <thread>

using namespace reception;

namespace {
} // namespace

// The reception's writes on a real database: numbering, repetition, payment, saving, deletion.
class TestReceptionServices : public QObject
{
    Q_OBJECT
private slots:
    // Each row picks the chosen requisition's post, the post of the patient's newest visit, an
    // optional table whose inserts are made to fail, and either the expected new code or a
    // fragment of the expected error.
    void repetition_data()
    {
        QTest::addColumn<QString>("chosenPost");
        QTest::addColumn<QString>("newestPost"); // where the patient's newest visit was made
        QTest::addColumn<QString>("broken");     // table whose insert fails mid-way
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<QString>("error");
        // The test sets every post's counter to 41, so the one number handed out is 42, giving
        // 001-0000000042.
        QTest::newRow("new code from the chosen requisition's post counter")
            << u"001"_qs << u"001"_qs << QString() << u"001-0000000042"_qs << QString();
        // The newest visit at post 002 supplies the patient data, but the code and LAB still come
        // from the chosen requisition's post 001.
        QTest::newRow("newest visit at another post: the new one belongs to the chosen post")
            << u"001"_qs << u"002"_qs << QString() << u"001-0000000042"_qs << QString();
        // Post 999 has no posto row, so the repetition is refused and no requisition, exam or
        // counter change may remain.
        QTest::newRow("post without a row refused, nothing written")
            << u"999"_qs << u"001"_qs << QString() << QString() << u"não está cadastrado"_qs;
        // Breaking inserts into result makes the copy of the result lines fail; the counter must
        // then still read 41, so the number is not consumed.
        QTest::newRow("failing result line gives everything back, the post number too")
            << u"001"_qs << u"001"_qs << u"result"_qs << QString() << u"falha provocada"_qs;
    }
    // Four requisitions are seeded: the chosen one, the same patient's newest, an older one, and
    // another patient's later one. Only the chosen requisition's exams and the newest visit's data
    // may be copied.
    void repetition()
    {
        QFETCH(QString, chosenPost);
        QFETCH(QString, newestPost);
        QFETCH(QString, broken);
        QFETCH(QString, newCode);
        QFETCH(QString, error);
        ReceptionFixture f;
        // The expected number 0000000042 depends on this value being incremented exactly once.
        f.db().exec(u"update posto set co_pacient = 41"_qs);
        const QString chosen = chosenPost + u"-0000000007"_qs;
        // The chosen visit is older than the patient's newest, whose data the repetition takes.
        f.addRequisition(chosen, u"0001X00005"_qs, QDate(2024, 1, 10),
                         {{u"ENDERECO"_qs, u"RUA VELHA"_qs}, {u"SENHA"_qs, u"OLD111"_qs}, {u"PAGO"_qs, u"SIM"_qs}});
        f.addRequisition(newestPost + u"-0000000020"_qs, u"0001X00005"_qs, QDate(2024, 6, 1),
                         {{u"ENDERECO"_qs, u"RUA NOVA"_qs}, {u"SENHA"_qs, u"NEW222"_qs}});
        // An even older visit with a third address shows that the newest date is picked, not the
        // first row found.
        f.addRequisition(u"001-0000000003"_qs, u"0001X00005"_qs, QDate(2023, 1, 1),
                         {{u"ENDERECO"_qs, u"RUA ANTIGA"_qs}});
        f.addRequisition(u"001-0000000030"_qs, u"0001X00099"_qs, QDate(2025, 1, 1)); // someone else
        // Two exams with 1 and 3 result lines; the copy must reproduce them as 4 lines.
        f.addExam(chosen, u"GLI"_qs, 1);
        f.addExam(chosen, u"HEM"_qs, 3);
        if (!broken.isEmpty())
            f.breakTable(broken, u"insert"_qs);
        // Counted after all seeding, so an error row can demand that not one requisition was
        // added.
        const qint64 requisitions = f.count(u"select count(*) from paciente"_qs);

        QString code;
        // On success got must be empty and code holds the new requisition; on failure code stays
        // empty.
        const QString got = errorOf([&] { code = RepetitionService(f.session).repeat(chosen, QDate(2025, 3, 5)); });
        if (!error.isEmpty()) {
            QVERIFY2(got.contains(error), qPrintable(got));
            QCOMPARE(f.count(u"select count(*) from paciente"_qs), requisitions);
            // Only the chosen requisition's own 2 exam rows remain; no partial copy survives.
            QCOMPARE(f.count(u"select count(*) from resultdia"_qs), 2);
            // The counter back at 41 shows the failed number was rolled back with the rest of the
            // write.
            QCOMPARE(f.count(u"select co_pacient from posto where co_posto = '001'"_qs), 41);
            return;
        }
        QCOMPARE(got, QString());
        QCOMPARE(code, newCode);
        // Exactly one number consumed: 41 became 42.
        QCOMPARE(f.count(u"select co_pacient from posto where co_posto = '001'"_qs), 42);
        const Record r = RequisitionStore(f.db()).read(code);
        QCOMPARE(r.value(u"PACIENTE"_qs).toString(), u"0001X00005"_qs);
        // Password and address come from the 2024-06-01 visit, not from the chosen 2024-01-10 one.
        QCOMPARE(r.value(u"SENHA"_qs).toString(), u"NEW222"_qs);
        QCOMPARE(r.value(u"ENDERECO"_qs).toString(), u"RUA NOVA"_qs);
        QCOMPARE(r.value(u"C_PACIENTE"_qs).toString(), u"0000000042"_qs);
        // LAB is the chosen post even in the row where the newest visit was made at 002.
        QCOMPARE(r.value(u"LAB"_qs).toString(), chosenPost);
        QCOMPARE(r.value(u"D_CADASTRO"_qs).toDate(), QDate(2025, 3, 5));
        // Age text reckoned at the new entry date 2025-03-05.
        QCOMPARE(r.value(u"IDADE"_qs).toString(), u"44 A"_qs);
        // The user is the session's, not the one stored on the copied requisition.
        QCOMPARE(r.value(u"NO_USUARIO"_qs).toString(), u"ANA"_qs);
        // Send flag reset to NÃO, deposit zeroed and PAGO null although the chosen requisition had
        // PAGO SIM: payment state is not carried over.
        QCOMPARE(r.value(u"ENVALVARO"_qs).toString(), u"NÃO"_qs);
        QCOMPARE(r.value(u"SINAL"_qs).toDouble(), 0.0);
        QCOMPARE(r.value(u"PAGO"_qs), QVariant());
        // The chosen requisition's exams, without results; their lines keep their numbers.
        const data::Rows exams = f.db().query(
            u"select c_exame, valor, dep, net, data from resultdia where codigo_int = :c order by id"_qs, {{u"c"_qs, code}});
        // Two exam rows in insertion order by id, so row 1 is HEM.
        QCOMPARE(exams.size(), 2);
        QCOMPARE(exams.text(1, u"C_EXAME"_qs), u"HEM"_qs);
        // The exam value is carried over while DEP and NET come out null, and the exam date
        // becomes the repetition date.
        QCOMPARE(exams.value(1, u"VALOR"_qs).toDouble(), 12.5);
        QCOMPARE(exams.value(1, u"DEP"_qs), QVariant());
        QCOMPARE(exams.value(1, u"NET"_qs), QVariant());
        QCOMPARE(exams.value(1, u"DATA"_qs).toDate(), QDate(2025, 3, 5));
        const data::Rows lines = f.db().query(
            u"select c_exame, controle, resultado, unidade from result where codigo_int = :c order by c_exame, controle"_qs,
            {{u"c"_qs, code}});
        // 4 lines = 1 control line of GLI plus 3 of HEM, ordered by exam then control, so the last
        // is HEM3.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.text(0, u"C_EXAME"_qs) + lines.text(0, u"CONTROLE"_qs), u"GLI1"_qs);
        QCOMPARE(lines.text(3, u"C_EXAME"_qs) + lines.text(3, u"CONTROLE"_qs), u"HEM3"_qs);
        // Results are blanked but the unit stays.
        QCOMPARE(lines.value(3, u"RESULTADO"_qs), QVariant());
        QCOMPARE(lines.text(3, u"UNIDADE"_qs), u"mg/dL"_qs);
    }

    // Another workstation holds the post's counter (its own registration still open): one
    // lock timeout ends the wait with a Portuguese message and nothing written; once it
    // is done, the repetition goes through.
    void repetitionWhileThePostCounterIsHeld()
    {
        ReceptionFixture f;
        f.addRequisition(u"001-0000000007"_qs, u"0001X00005"_qs, QDate(2024, 1, 10));
        const qint64 requisitions = f.count(u"select count(*) from paciente"_qs);
        // A second connection opens a transaction and updates post 001's counter to itself, taking
        // the row lock without changing the value, as another workstation mid-registration would.
        auto holder = f.database.connectAgain();
        auto held = std::make_unique<data::Transaction>(*holder);
        held->exec(u"update posto set co_pacient = co_pacient where co_posto = '001'"_qs);
        // A one-second lock timeout makes the blocked update give up quickly instead of waiting
        // for the holder.
        f.db().setLockTimeout(1);
        // lockWaits is read before and after the call to prove the service waited exactly once and
        // did not retry.
        const qint64 waitsBefore = TestDatabase::lockWaits(f.db());

        const QString got = errorOf([&] { RepetitionService(f.session).repeat(u"001-0000000007"_qs, QDate(2025, 3, 5)); });
        QVERIFY2(got.startsWith(u"Outra estação de trabalho"_qs) && got.contains(u"tente novamente"_qs), qPrintable(got));
        QCOMPARE(TestDatabase::lockWaits(f.db()) - waitsBefore, 1);
        // The timed-out repetition leaves the requisition count unchanged.
        QCOMPARE(f.count(u"select count(*) from paciente"_qs), requisitions);

        // Destroying the Transaction object releases the held row, after which the same repetition
        // succeeds and adds exactly one requisition.
        held.reset();
        QCOMPARE(errorOf([&] { RepetitionService(f.session).repeat(u"001-0000000007"_qs, QDate(2025, 3, 5)); }), QString());
        QCOMPARE(f.count(u"select count(*) from paciente"_qs), requisitions + 1);
    }

    void repetitionWithoutPatientNumber()
    {
        ReceptionFixture f;
        // A requisition whose PACIENTE is null, so no other visits of the patient can be looked up
        // and the data comes from this requisition alone.
        f.addRequisition(u"001-0000000001"_qs, QString(), QDate(2025, 1, 1),
                         {{u"NOME"_qs, u"SEM RGLAB"_qs}, {u"PACIENTE"_qs, QVariant()}});
        // A post counter behind the stored requisitions is refused in Portuguese.
        QVERIFY(errorOf([&] { RepetitionService(f.session).repeat(u"001-0000000001"_qs); })
                    .startsWith(u"A requisição 001-0000000001 já existe"_qs));
        // The counter started at 0, so the next number, 1, collides with the stored
        // 001-0000000001; the refusal leaves the counter at 0.
        QCOMPARE(f.count(u"select co_pacient from posto"_qs), 0);
        // With the counter at 1 the next number is 2, which is free.
        f.db().exec(u"update posto set co_pacient = 1"_qs);
        QString code;
        QCOMPARE(errorOf([&] { code = RepetitionService(f.session).repeat(u"001-0000000001"_qs, QDate(2025, 3, 5)); }),
                 QString());
        // The name is copied from the chosen requisition even without a patient number.
        QCOMPARE(RequisitionStore(f.db()).read(code).value(u"NOME"_qs).toString(), u"SEM RGLAB"_qs);
    }

    // Rows vary the FATURAMENTO right, the FATURADO flag and a sequence of confirm/cancel actions,
    // then give the expected PAGO, count of cash entries for the document and their FORMA.
    void payment_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("faturado");
        QTest::addColumn<QString>("actions"); // C confirm, X cancel
        QTest::addColumn<QString>("pago");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("error");
        // FATURADO N writes FORMA DI, S writes CV, and an empty FATURADO leaves FORMA empty.
        QTest::newRow("private requisition confirmed") << true << u"N"_qs << u"C"_qs << u"SIM"_qs << 1 << u"DI"_qs << QString();
        // A second confirmation replaces the entry instead of adding one.
        QTest::newRow("confirmed twice leaves one cash entry") << true << u"N"_qs << u"CC"_qs << u"SIM"_qs << 1 << u"DI"_qs << QString();
        QTest::newRow("billed to the plan") << true << u"S"_qs << u"C"_qs << u"SIM"_qs << 1 << u"CV"_qs << QString();
        QTest::newRow("neither billed nor private") << true << QString() << u"C"_qs << u"SIM"_qs << 1 << QString() << QString();
        // Cancelling after confirming sets PAGO to NÃO but keeps the entry the confirmation wrote.
        QTest::newRow("cancelled keeps the cash entry") << true << u"N"_qs << u"CX"_qs << u"NÃO"_qs << 1 << u"DI"_qs << QString();
        // Without the right, both confirm and cancel leave the seeded XX entry untouched and PAGO
        // empty.
        QTest::newRow("without FATURAMENTO refused") << false << u"N"_qs << u"C"_qs << QString() << 1 << u"XX"_qs
                                                     << PaymentService::refusal();
        QTest::newRow("cancel without FATURAMENTO refused") << false << u"N"_qs << u"X"_qs << QString() << 1 << u"XX"_qs
                                                            << PaymentService::refusal();
    }
    void payment()
    {
        QFETCH(bool, right);
        QFETCH(QString, faturado);
        QFETCH(QString, actions);
        QFETCH(QString, pago);
        QFETCH(int, entries);
        QFETCH(QString, forma);
        QFETCH(QString, error);
        // The argument decides whether the fixture's user holds the FATURAMENTO right.
        ReceptionFixture f(right);
        const QString code = u"001-0000000001"_qs;
        f.addRequisition(code, u"0001X00001"_qs, QDate(2025, 2, 3), {{u"FATURADO"_qs, faturado}});
        // An entry left from before: the confirmation replaces it.
        f.db().exec(u"insert into caixa (doc, forma, credito) values (:c, 'XX', 1)"_qs, {{u"c"_qs, code}});
        QString got;
        // Only the last action's error is kept; in a row such as CX the earlier confirm must also
        // have succeeded for the checks below to hold.
        for (QChar action : actions)
            got = errorOf([&] {
                PaymentService payment(f.session);
                action == u'C' ? payment.confirm(code) : payment.cancel(code);
            });
        QCOMPARE(got, error);
        QCOMPARE(RequisitionStore(f.db()).read(code).value(u"PAGO"_qs).toString(), pago);
        const data::Rows cash = f.db().query(u"select * from caixa where doc = :c"_qs, {{u"c"_qs, code}});
        // entries is 1 in every row: a confirmation replaces the seeded entry, and a refusal
        // leaves it.
        QCOMPARE(cash.size(), entries);
        QCOMPARE(cash.text(0, u"FORMA"_qs), forma);
        if (error.isEmpty()) {
            // The cash entry is dated with the requisition's date 2025-02-03, not today's, with a
            // credit of 35.5 and no debit.
            QCOMPARE(cash.value(0, u"DATA"_qs).toDate(), QDate(2025, 2, 3));
            QCOMPARE(cash.value(0, u"CREDITO"_qs).toDouble(), 35.5);
            QCOMPARE(cash.value(0, u"DEBITO"_qs).toDouble(), 0.0);
            // The history holds the patient's name, and CODNET the 0001 that other tests also
            // expect from the session.
            QCOMPARE(cash.text(0, u"HISTORICO"_qs), u"MARIA DA SILVA"_qs);
            QCOMPARE(cash.text(0, u"CODNET"_qs), u"0001"_qs);
        }
    }

    // Maps each Flag value to the one column it must change and the value it writes: blocking
    // transport writes SIM, every other flag writes NÃO.
    void flags_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        using Flag = RequisitionStore::Flag;
        QTest::newRow("Liberar transporte") << int(Flag::TransportFree) << u"TRANSP"_qs << u"NÃO"_qs;
        QTest::newRow("Bloquear transporte") << int(Flag::TransportBlocked) << u"TRANSP"_qs << u"SIM"_qs;
        QTest::newRow("Liberar Alvaro") << int(Flag::SendAlvaro) << u"ENVALVARO"_qs << u"NÃO"_qs;
        QTest::newRow("Liberar DB") << int(Flag::SendDb) << u"ENVDB"_qs << u"NÃO"_qs;
        QTest::newRow("Liberar Camilo") << int(Flag::SendCamilo) << u"ENVCAMILO"_qs << u"NÃO"_qs;
        QTest::newRow("Liberar Pardini") << int(Flag::SendPardini) << u"ENVPARDINI"_qs << u"NÃO"_qs;
    }
    void flags()
    {
        QFETCH(int, flag);
        QFETCH(QString, column);
        QFETCH(QString, value);
        ReceptionFixture f;
        // Every flag column starts at X, a value no flag writes, so a change in any column is
        // visible.
        const Record sent{{u"TRANSP"_qs, u"X"_qs}, {u"ENVALVARO"_qs, u"X"_qs}, {u"ENVDB"_qs, u"X"_qs},
                          {u"ENVCAMILO"_qs, u"X"_qs}, {u"ENVPARDINI"_qs, u"X"_qs}};
        f.addRequisition(u"001-0000000001"_qs, u"0001X00001"_qs, QDate(2025, 1, 1), sent);
        f.addRequisition(u"001-0000000002"_qs, u"0001X00002"_qs, QDate(2025, 1, 1), sent);
        RequisitionStore(f.db()).setFlag(u"001-0000000001"_qs, RequisitionStore::Flag(flag));
        const Record changed = RequisitionStore(f.db()).read(u"001-0000000001"_qs);
        // Only the row's column may change; every other column must still read X.
        for (auto it = sent.cbegin(); it != sent.cend(); ++it)
            QCOMPARE(changed.value(it.key()).toString(), it.key() == column ? value : u"X"_qs);
        // Only the chosen requisition.
        QCOMPARE(RequisitionStore(f.db()).read(u"001-0000000002"_qs).value(column).toString(), u"X"_qs);
    }

    // Columns: whether the laboratory has no requisition yet, the sixDigits argument, the post's
    // CODPOSTO, and the patient code expected before and after a code is handed out.
    void newPerson_data()
    {
        QTest::addColumn<bool>("emptyLaboratory");
        QTest::addColumn<bool>("sixDigits");
        QTest::addColumn<int>("post"); // CODPOSTO of the chosen post
        QTest::addColumn<QString>("provisional");
        QTest::addColumn<QString>("completed");
        // With no requisition at all the provisional code is 0001 plus six digits, 000001; handing
        // out a code puts CODPOSTO 1 in the fifth place, giving 0001100001.
        QTest::newRow("first person ever: six digits, no X") << true << false << 1 << u"0001000001"_qs << u"0001100001"_qs;
        // Once a requisition exists the provisional code has an X after 0001 and five digits; the
        // X is replaced by CODPOSTO 3, giving 0001300001.
        QTest::newRow("later person: X and five digits") << false << false << 3 << u"0001X00001"_qs << u"0001300001"_qs;
        // sixDigits forces the six-digit form even though a requisition exists; CODPOSTO 2 then
        // gives 0001200001.
        QTest::newRow("Sem Cadastro: six digits") << false << true << 2 << u"0001000001"_qs << u"0001200001"_qs;
    }
    void newPerson()
    {
        QFETCH(bool, emptyLaboratory);
        QFETCH(bool, sixDigits);
        QFETCH(int, post);
        QFETCH(QString, provisional);
        QFETCH(QString, completed);
        ReceptionFixture f;
        // The stored patient number ends in 09999, yet the provisional codes end in 00001: the
        // number comes from the codigos counter, not from existing requisitions.
        if (!emptyLaboratory)
            f.addRequisition(u"001-0000000500"_qs, u"0001X09999"_qs, QDate(2020, 1, 1));
        // Sets CODPOSTO on every post row, so post 001 carries the row's value.
        f.db().exec(u"update posto set codposto = :n"_qs, {{u"n"_qs, post}});
        RegistrationService service(f.session);
        // A fixed date and time 9:07, so HORARIO can be compared as 09:07.
        const Record r = service.prepareNewPerson(sixDigits, QDate(2025, 3, 5), QTime(9, 7));
        QCOMPARE(r.value(u"PACIENTE"_qs).toString(), provisional);
        // Preparing one new person leaves codigos.codlab at 1.
        QCOMPARE(f.count(u"select codlab from codigos"_qs), 1);
        QCOMPARE(r.value(u"CODNET"_qs).toString(), u"0001"_qs);
        QCOMPARE(r.value(u"LABNET"_qs).toString(), u"LABORATORIO"_qs);
        QCOMPARE(r.value(u"HORARIO"_qs).toString(), u"09:07"_qs);
        // The password is not predictable here, so only its length of 6 is checked.
        QCOMPARE(r.value(u"SENHA"_qs).toString().size(), 6);
        // Each exit from "Posto" on a new row consumes a number; the code shows the last.
        const RegistrationService::Numbers first = service.handOutCode(u"001"_qs, provisional, true);
        const RegistrationService::Numbers second = service.handOutCode(u"001"_qs, provisional, true);
        // Each call consumes the next number of post 001: 1, then 2.
        QCOMPARE(first.code, u"001-0000000001"_qs);
        QCOMPARE(second.code, u"001-0000000002"_qs);
        QCOMPARE(second.number, u"0000000002"_qs);
        QCOMPARE(second.patientCode, completed);
        // With the last argument false the provisional patient code comes back unchanged.
        QCOMPARE(service.handOutCode(u"001"_qs, provisional, false).patientCode, provisional);
    }

    // Each row gives the registration kind, whether the requisition is new, the record as typed,
    // the expected error, and on success the expected FATURADO, EMPRESA_COD and kind of log row.
    void save_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<Record>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("faturado");
        QTest::addColumn<QString>("empresaCod");
        QTest::addColumn<QString>("logged"); // "now", "visit" or empty
        // Fills every field save requires, naming the plan, professional and post the test seeds;
        // the with lambda below overrides one field per row.
        const Record complete{{u"LAB"_qs, u"001"_qs},         {u"C_PACIENTE"_qs, u"0000000001"_qs},
                              {u"CODIGO_INT"_qs, u"001-0000000001"_qs}, {u"NOME"_qs, u"JOSÉ"_qs},
                              {u"SEXO"_qs, u"M"_qs},          {u"CRM"_qs, u"1234"_qs},
                              {u"C_CONV"_qs, u"002"_qs},      {u"D_CADASTRO"_qs, QDate(2025, 3, 5)},
                              {u"HORARIO"_qs, u"08:30"_qs},   {u"PACIENTE"_qs, u"0001100001"_qs}};
        auto with = [&](const QString &column, const QVariant &value) {
            Record r = complete;
            r.insert(column, value);
            return r;
        };
        // An Incluir log row is dated today; a Cadastro log row takes the visit's D_CADASTRO and
        // HORARIO.
        QTest::newRow("new person saved with a log row stamped now")
            << int(RegistrationKind::Incluir) << true << complete << QString() << u"S"_qs << QString() << u"now"_qs;
        QTest::newRow("known person logged at the visit's date and time")
            << int(RegistrationKind::Cadastro) << true << complete << QString() << u"S"_qs << QString() << u"visit"_qs;
        // The company is typed by name, and save stores the code 77 of the seeded company row.
        QTest::newRow("company named gives its code")
            << int(RegistrationKind::Incluir) << true << with(u"EMPRESA"_qs, u"ACME"_qs) << QString() << u"S"_qs
            << u"77"_qs << u"now"_qs;
        // Plan 999 and professional 999 are not seeded, so save refuses with the message the
        // service builds for that code.
        QTest::newRow("plan that does not exist refused")
            << int(RegistrationKind::Incluir) << true << with(u"C_CONV"_qs, u"999"_qs)
            << RegistrationService::unknownPlan(u"999"_qs) << QString() << QString() << QString();
        QTest::newRow("professional that does not exist refused")
            << int(RegistrationKind::Cadastro) << true << with(u"CRM"_qs, u"999"_qs)
            << RegistrationService::unknownProfessional(u"999"_qs) << QString() << QString() << QString();
        QTest::newRow("texts trimmed, e-mail in lower case")
            << int(RegistrationKind::Incluir) << true << with(u"EMAIL"_qs, u" Jose@Exemplo.com "_qs) << QString()
            << u"S"_qs << QString() << u"now"_qs;
        // A name of one space counts as missing, so trimming comes before the completeness check.
        QTest::newRow("missing name refused") << int(RegistrationKind::Incluir) << true << with(u"NOME"_qs, u" "_qs)
                                              << RegistrationService::incomplete() << QString() << QString() << QString();
        QTest::newRow("missing professional refused")
            << int(RegistrationKind::Cadastro) << true << with(u"CRM"_qs, QString()) << RegistrationService::incomplete()
            << QString() << QString() << QString();
        QTest::newRow("missing entry date refused")
            << int(RegistrationKind::Incluir) << true << with(u"D_CADASTRO"_qs, QDate())
            << RegistrationService::incomplete() << QString() << QString() << QString();
        // Editing an existing requisition of another post keeps the code 001-0000000001 although
        // LAB is 002, and writes no log row.
        QTest::newRow("editing another post keeps the code, no log row")
            << int(RegistrationKind::Editar) << false << with(u"LAB"_qs, u"002"_qs) << QString() << u"S"_qs << QString()
            << QString();
    }
    void save()
    {
        QFETCH(int, kind);
        QFETCH(bool, isNew);
        QFETCH(Record, typed);
        QFETCH(QString, error);
        QFETCH(QString, faturado);
        QFETCH(QString, empresaCod);
        QFETCH(QString, logged);
        ReceptionFixture f;
        // Catalog rows named by the complete record: plan 002 billed with FATURA S, professional
        // 1234 and company 77.
        f.db().exec(u"insert into convenio (c_conv, nome, fatura) values ('002', 'UNIMED', 'S')"_qs);
        f.db().exec(u"insert into medico (c_medi, nome) values ('1234', 'DRA ANA')"_qs);
        f.db().exec(u"insert into empresa (codigo, nome) values ('77', 'ACME')"_qs);
        if (!isNew)
            f.addRequisition(u"001-0000000001"_qs, u"0001100001"_qs, QDate(2025, 3, 5));
        Record record = typed;
        const QString got = errorOf([&] { RegistrationService(f.session).save(record, RegistrationKind(kind), isNew); });
        QCOMPARE(got, error);
        if (!error.isEmpty()) {
            // Every refusing row is a new registration, so paciente and logs must both stay empty.
            QCOMPARE(f.count(u"select count(*) from paciente"_qs), 0);
            QCOMPARE(f.count(u"select count(*) from logs"_qs), 0);
            return;
        }
        const data::Rows rows = f.db().query(u"select * from paciente"_qs);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.text(0, u"CODIGO_INT"_qs), u"001-0000000001"_qs);
        QCOMPARE(rows.text(0, u"LAB"_qs), typed.value(u"LAB"_qs).toString());
        // FATURADO S follows from plan 002's FATURA S.
        QCOMPARE(rows.text(0, u"FATURADO"_qs), faturado);
        QCOMPARE(rows.text(0, u"EMPRESA_COD"_qs), empresaCod);
        QCOMPARE(rows.text(0, u"NO_USUARIO"_qs), u"ANA"_qs);
        QCOMPARE(rows.value(0, u"ENTREGA"_qs).toDouble(), 0.0);
        // The names beside the codes are the catalog's.
        QCOMPARE(rows.text(0, u"NO_MEDICO"_qs), u"DRA ANA"_qs);
        QCOMPARE(rows.text(0, u"D_CONV"_qs), u"UNIMED"_qs);
        // For rows without EMAIL both sides are empty strings.
        QCOMPARE(rows.text(0, u"EMAIL"_qs), typed.value(u"EMAIL"_qs).toString().trimmed().toLower());
        const data::Rows log = f.db().query(u"select * from logs"_qs);
        QCOMPARE(log.size(), logged.isEmpty() ? 0 : 1);
        if (logged.isEmpty())
            return;
        QCOMPARE(log.text(0, u"ATIVIDADE"_qs), u"Inclusão do Paciente: JOSÉ"_qs);
        QCOMPARE(log.text(0, u"CODINT"_qs), u"001-0000000001"_qs);
        QCOMPARE(log.text(0, u"CODNET"_qs), u"0001"_qs);
        QCOMPARE(log.value(0, u"DATA"_qs).toDate(), logged == u"now"_qs ? QDate::currentDate() : QDate(2025, 3, 5));
        // Only a visit-dated row has a known time to compare; a row stamped now depends on the
        // clock.
        if (logged == u"visit"_qs)
            QCOMPARE(log.value(0, u"HORA"_qs).toTime(), QTime(8, 30));
    }

    // Rows give the patient's last visit, the return period in months and the notice expected on
    // 2025-03-05, empty when that visit is not inside the period.
    void returnNotice_data()
    {
        QTest::addColumn<QDate>("lastVisit");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("notice");
        QTest::newRow("came 2 months ago, prazo 3") << QDate(2025, 1, 5) << 3
                                                   << u"Este paciente realizou exame(s) neste laboratório em 05/01/2025"_qs;
        // 2024-11-05 is four months before 2025-03-05, outside a three-month period.
        QTest::newRow("came 4 months ago, prazo 3") << QDate(2024, 11, 5) << 3 << QString();
        // Exactly three months back gives no notice: the visit must lie strictly inside the
        // period.
        QTest::newRow("exactly 3 months ago") << QDate(2024, 12, 5) << 3 << QString();
        QTest::newRow("came 4 months ago, prazo 6") << QDate(2024, 11, 5) << 6
                                                    << u"Este paciente realizou exame(s) neste laboratório em 05/11/2024"_qs;
    }
    void returnNotice()
    {
        QFETCH(QDate, lastVisit);
        QFETCH(int, months);
        QFETCH(QString, notice);
        ReceptionFixture f;
        // A visit a year earlier shows that the notice quotes the latest matching visit, not the
        // first.
        f.addRequisition(u"001-0000000001"_qs, u"0001X00001"_qs, lastVisit.addYears(-1));
        f.addRequisition(u"001-0000000002"_qs, u"0001X00001"_qs, lastVisit);
        // Same number, another birth date: another person.
        f.addRequisition(u"001-0000000003"_qs, u"0001X00001"_qs, QDate(2025, 3, 1), {{u"DATA_NASC"_qs, QDate(1990, 1, 1)}});
        // Matching uses the number and birth date 1980-06-15, so the 2025-03-01 visit with birth
        // date 1990-01-01 is ignored; otherwise every row would report that date.
        QCOMPARE(RegistrationService(f.session).returnNotice(u"0001X00001"_qs, QDate(1980, 6, 15), months, QDate(2025, 3, 5)),
                 notice);
    }

    void knownPersonVisit()
    {
        ReceptionFixture f;
        // Two visits of one patient; the 2024 one is the newest and supplies the copied address
        // and password.
        f.addRequisition(u"001-0000000001"_qs, u"0001X00001"_qs, QDate(2020, 1, 1), {{u"ENDERECO"_qs, u"RUA A"_qs}});
        f.addRequisition(u"001-0000000002"_qs, u"0001X00001"_qs, QDate(2024, 1, 1),
                         {{u"ENDERECO"_qs, u"RUA B"_qs}, {u"SENHA"_qs, u"ZZZ999"_qs}, {u"CRM"_qs, u"55"_qs}});
        const Record r = RegistrationService(f.session).prepareKnownPerson(u"0001X00001"_qs, QDate(1980, 6, 15),
                                                                         QDate(2025, 3, 5), QTime(14, 2));
        QCOMPARE(r.value(u"ENDERECO"_qs).toString(), u"RUA B"_qs);
        QCOMPARE(r.value(u"SENHA"_qs).toString(), u"ZZZ999"_qs);
        QCOMPARE(r.value(u"PACIENTE"_qs).toString(), u"0001X00001"_qs);
        // Born 1980-06-15 and seen on 2025-03-05: the June birthday has not come yet, so the age
        // is 44, not 45.
        QCOMPARE(r.value(u"IDADE"_qs).toString(), u"44 A"_qs);
        QCOMPARE(r.value(u"HORARIO"_qs).toString(), u"14:02"_qs);
        QCOMPARE(r.value(u"D_CADASTRO"_qs).toDate(), QDate(2025, 3, 5));
        // The professional is chosen again at each visit.
        QCOMPARE(r.contains(u"CRM"_qs), false);
    }

    // Rows give the plan codes already stored, in insertion order, the code nextPlanCode should
    // propose, and the typed name and US value.
    void quickPlan_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("us");
        QTest::addColumn<QString>("error");
        QTest::newRow("after 041 comes 042") << QStringList{u"007"_qs, u"041"_qs} << u"042"_qs << u"SAUDE"_qs << u"1,25"_qs
                                             << QString();
        // Codes 099 then 010: the proposal follows the last inserted, 010, giving 011, not the
        // largest 099.
        QTest::newRow("the last row, not the largest") << QStringList{u"099"_qs, u"010"_qs} << u"011"_qs << u"SAUDE"_qs
                                                       << QString() << QString();
        // With no plan stored the proposal is 001.
        QTest::newRow("first plan") << QStringList{} << u"001"_qs << u"SAUDE"_qs << QString() << QString();
        QTest::newRow("no name refused") << QStringList{} << u"001"_qs << QString() << QString()
                                         << u"Não posso gravar registro incompleto!"_qs;
        // US is typed with a decimal comma, as in 1,25; a decimal point is refused.
        QTest::newRow("US with a decimal point refused") << QStringList{} << u"001"_qs << u"SAUDE"_qs << u"12.34"_qs
                                                         << u"Valor US inválido"_qs;
    }
    void quickPlan()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, proposed);
        QFETCH(QString, name);
        QFETCH(QString, us);
        QFETCH(QString, error);
        ReceptionFixture f;
        for (const QString &code : existing)
            f.db().exec(u"insert into convenio (c_conv, nome) values (:c, 'X')"_qs, {{u"c"_qs, code}});
        // The price table the new plan names; its description and TISS code 01 are copied into the
        // plan.
        f.db().exec(u"insert into tabpreco (c_tab, descricao, tabtiss) values ('AMB92', 'AMB 92', '01')"_qs);
        QuickCatalogEntry entry(f.db());
        QCOMPARE(entry.nextPlanCode(), proposed);
        const QString got = errorOf([&] {
            entry.addPlan({{u"C_CONV"_qs, proposed}, {u"NOME"_qs, name}, {u"C_TAB"_qs, u"AMB92"_qs}, {u"V_US"_qs, us},
                           {u"FATURA"_qs, u"S"_qs}},
                          u"0001"_qs);
        });
        // Refusal messages are matched by their start only.
        QVERIFY2(error.isEmpty() ? got.isEmpty() : got.startsWith(error), qPrintable(got));
        const data::Rows plan = f.db().query(u"select * from convenio where c_conv = :c"_qs, {{u"c"_qs, proposed}});
        // A refused plan leaves no row under the proposed code.
        QCOMPARE(plan.size(), error.isEmpty() ? 1 : 0);
        if (!error.isEmpty())
            return;
        QCOMPARE(plan.text(0, u"TABELATISS"_qs), u"01"_qs);
        QCOMPARE(plan.text(0, u"TABELA_DESCRICAO"_qs), u"AMB 92"_qs);
        QCOMPARE(plan.text(0, u"CODNET"_qs), u"0001"_qs);
        // 1,25 is stored as the number 1.25, and an empty US as null.
        QCOMPARE(plan.value(0, u"V_US"_qs), us.isEmpty() ? QVariant() : QVariant(1.25));
    }

    void quickProfessionalAndContacts()
    {
        ReceptionFixture f;
        QuickCatalogEntry entry(f.db());
        // Without C_MEDI the professional is incomplete and refused.
        QCOMPARE(errorOf([&] { entry.addProfessional({{u"NOME"_qs, u"DR X"_qs}}, u"0001"_qs); }),
                 u"Não posso gravar um cadastro incompleto!"_qs);
        QCOMPARE(errorOf([&] { entry.addProfessional({{u"NOME"_qs, u"DR X"_qs}, {u"C_MEDI"_qs, u"123"_qs}}, u"0001"_qs); }),
                 QString());
        // The network code passed in is stored as CODNET on the new professional.
        QCOMPARE(f.count(u"select count(*) from medico where codnet = '0001'"_qs), 1);

        const Record contact{{u"NOME"_qs, u"JOANA"_qs}, {u"SETOR"_qs, u"FAT"_qs}, {u"FUNC"_qs, QString()},
                             {u"TEL1"_qs, QString()}, {u"TEL2"_qs, QString()}, {u"TEL3"_qs, QString()},
                             {u"E_MAIL"_qs, u"j@x.br"_qs}};
        // An empty id creates a contact for plan 042 and returns its new id.
        const QVariant id = entry.saveContact({}, contact, u"042"_qs, u"0001"_qs);
        Record renamed = contact;
        renamed.insert(u"NOME"_qs, u"JOANA S"_qs);
        // Passing that id back updates the same row and returns the same id, so the plan still has
        // one contact.
        QCOMPARE(entry.saveContact(id, renamed, u"042"_qs, u"0001"_qs), id);
        QCOMPARE(entry.contacts(u"042"_qs).size(), 1);
        QCOMPARE(entry.contacts(u"042"_qs).text(0, u"NOME"_qs), u"JOANA S"_qs);
        // A name of one space makes the update incomplete.
        renamed.insert(u"NOME"_qs, u" "_qs);
        QCOMPARE(errorOf([&] { entry.saveContact(id, renamed, u"042"_qs, u"0001"_qs); }),
                 u"Não posso gravar registro incompleto!"_qs);
        // Removing by id leaves the plan with no contacts.
        entry.removeContact(id);
        QCOMPARE(entry.contacts(u"042"_qs).size(), 0);
    }

    // Birth dates are checked against 2025-03-05: the same day is accepted, the next day is
    // refused, and so is an invalid QDate.
    void entryChecks_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QString>("sexMessage");
        QTest::addColumn<QString>("birthMessage");
        QTest::newRow("F and a past date") << u"F"_qs << QDate(1990, 1, 1) << QString() << QString();
        QTest::newRow("M") << u"M"_qs << QDate(2025, 3, 5) << QString() << QString();
        // Empty sex and an unset date each give their own message.
        QTest::newRow("empty sex, empty date") << QString() << QDate() << u"Preenchimento do sexo é obrigatório!"_qs
                                               << u"Data de nascimento inválida!"_qs;
        QTest::newRow("other letter, future date") << u"X"_qs << QDate(2025, 3, 6) << u"Código para sexo inválido!"_qs
                                                   << u"Data de nascimento inválida!"_qs;
    }
    void entryChecks()
    {
        QFETCH(QString, sex);
        QFETCH(QDate, birth);
        QFETCH(QString, sexMessage);
        QFETCH(QString, birthMessage);
        // Both checks return an empty string when the value is accepted, or the message to show.
        QCOMPARE(RegistrationService::checkSex(sex), sexMessage);
        QCOMPARE(RegistrationService::checkBirthDate(birth, QDate(2025, 3, 5)), birthMessage);
    }

    void deletion_data()
    {
        // The table whose deletes fail, the code passed to the deletion, and the expected error.
        QTest::addColumn<QString>("brokenTable");
        QTest::addColumn<QString>("target"); // the code "Confirmar exclusão" is given
        QTest::addColumn<QString>("error");
        const QString code = u"001-0000000001"_qs;
        QTest::newRow("requisition and everything of it go, with a log row") << QString() << code << QString();
        // Breaking deletes on caixa makes one step of the deletion fail, and the requisition and
        // everything of it must then stay.
        QTest::newRow("failing cash deletion leaves it whole") << u"caixa"_qs << code << u"falha provocada"_qs;
        // An unknown code reports RequisitionWrite's gone message and writes no log row.
        QTest::newRow("a code that does not exist: told, no log row")
            << QString() << u"001-0000009999"_qs << data::RequisitionWrite::gone(u"001-0000009999"_qs);
    }
    void deletion()
    {
        QFETCH(QString, brokenTable);
        QFETCH(QString, target);
        QFETCH(QString, error);
        ReceptionFixture f;
        const QString code = u"001-0000000001"_qs;
        f.addRequisition(code, u"0001X00001"_qs, QDate(2025, 3, 5));
        // A second requisition with its own GLI exam must survive every row, showing the deletion
        // is limited to the target code.
        f.addRequisition(u"001-0000000002"_qs, u"0001X00002"_qs, QDate(2025, 3, 5));
        f.addExam(code, u"GLI"_qs, 2);
        f.addExam(u"001-0000000002"_qs, u"GLI"_qs, 2);
        // A texto row and a caixa entry for the target, so every dependent table has something to
        // delete.
        f.db().exec(u"insert into texto (codigo_int, c_exame) values (:c, 'GLI')"_qs, {{u"c"_qs, code}});
        f.db().exec(u"insert into caixa (doc) values (:c)"_qs, {{u"c"_qs, code}});
        if (!brokenTable.isEmpty())
            f.breakTable(brokenTable, u"delete"_qs);
        const QString got = errorOf([&] { RequisitionDeletion(f.session).remove(target); });
        QVERIFY2(error.isEmpty() ? got.isEmpty() : got.contains(error), qPrintable(got));
        if (!error.isEmpty())
            QCOMPARE(f.count(u"select count(*) from logs"_qs), 0);
        // left is 1 when 001-0000000001 survives (every error row, including the unknown-code
        // one), 0 when it was deleted.
        const int left = error.isEmpty() ? 0 : 1;
        const data::Params c{{u"c"_qs, code}};
        QCOMPARE(f.count(u"select count(*) from paciente where codigo_int = :c"_qs, c), left);
        QCOMPARE(f.count(u"select count(*) from resultdia where codigo_int = :c"_qs, c), left);
        // 2 result lines per exam, so 2 × left for the target; the total adds the other
        // requisition's 2.
        QCOMPARE(f.count(u"select count(*) from result where codigo_int = :c"_qs, c), 2 * left);
        QCOMPARE(f.count(u"select count(*) from texto where codigo_int = :c"_qs, c), left);
        QCOMPARE(f.count(u"select count(*) from caixa where doc = :c"_qs, c), left);
        QCOMPARE(f.count(u"select count(*) from result"_qs), 2 + 2 * left);
        // Exactly one log row on success, naming the deleted code; none otherwise.
        QCOMPARE(f.count(u"select count(*) from logs where atividade = 'Exclusão de paciente.' and codint = :c"_qs, c),
                 1 - left);
    }

    // Each write checks the right of its action itself, whatever led to it: a user without
    // the right is refused in Portuguese and nothing is written.
    void rightsAtTheAction_data()
    {
        QTest::addColumn<QString>("right");  // the right taken away
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refusal");
        // Removing CADASTRO must refuse every listed action with the session's no-access message;
        // the payment actions need FATURAMENTO instead and give PaymentService's own refusal.
        const QString cadastro = u"CADASTRO"_qs;
        const QString none = session::Session::noAccess();
        for (const char *action : {"incluir exame", "incluir grupo", "excluir exame", "reabrir", "repetir",
                                   "excluir requisição", "caixa", "acerto", "desconto", "gravar cadastro"})
            QTest::newRow(action) << cadastro << QString::fromUtf8(action) << none;
        QTest::newRow("confirmar pagamento") << u"FATURAMENTO"_qs << u"confirmar pagamento"_qs << PaymentService::refusal();
        QTest::newRow("cancelar pagamento") << u"FATURAMENTO"_qs << u"cancelar pagamento"_qs << PaymentService::refusal();
    }
    void rightsAtTheAction()
    {
        QFETCH(QString, right);
        QFETCH(QString, action);
        QFETCH(QString, refusal);
        ReceptionFixture f;
        const QString code = u"001-0000000001"_qs;
        const QString closed = u"001-0000000002"_qs;
        f.addRequisition(code, u"0001X00001"_qs, QDate(2025, 3, 5));
        // closed carries PAGO NÃO, a 12.5 price and a 5.0 deposit, the state reopening, settling
        // and payment act on.
        f.addRequisition(closed, u"0001X00001"_qs, QDate(2025, 3, 5),
                         {{u"PAGO"_qs, u"NÃO"_qs}, {u"PRECO"_qs, 12.5}, {u"SINAL"_qs, 5.0}});
        f.addExam(code, u"GLI"_qs, 1);
        f.addExam(closed, u"GLI"_qs, 1);
        // Exam TSH with one control line and group G holding it, so adding an exam or group has
        // something to write.
        f.db().exec(u"insert into exame (c_exame, nome, ativo) values ('TSH', 'TSH', 'S')"_qs);
        f.db().exec(u"insert into define (c_exame, controle) values ('TSH', 1)"_qs);
        f.db().exec(u"insert into grupo (grupo, c_exame) values ('G', 'TSH')"_qs);
        f.db().exec(u"update senhas set %1 = 'N'"_qs.arg(right)); // a column name of this table, not user text
        // Rereads the user's rights after the senhas change so the session holds the removed
        // right.
        f.session.loadRights();
        // One row of counts of requisitions, exam rows, result lines, cash and log rows plus the
        // list of PAGO values; rdb$database has one row, so the subqueries read as a single row to
        // compare before and after.
        const auto snapshot = [&] {
            return f.db().query(u"select (select count(*) from paciente), (select count(*) from resultdia), "
                                "(select count(*) from result), (select count(*) from caixa), (select count(*) from logs), "
                                "(select list(coalesce(pago, '-')) from paciente) from rdb$database"_qs)
                .row(0);
        };
        const QVariantList before = snapshot();
        const QString got = errorOf([&] {
            if (action == u"incluir exame") OrderingService(f.session).addExam(code, u"TSH"_qs);
            else if (action == u"incluir grupo") OrderingService(f.session).addGroup(code, u"G"_qs);
            else if (action == u"excluir exame") OrderingService(f.session).removeExam(code, u"GLI"_qs);
            else if (action == u"reabrir") OrderingService(f.session).reopen(closed);
            else if (action == u"repetir") RepetitionService(f.session).repeat(code, QDate(2025, 3, 6));
            else if (action == u"excluir requisição") RequisitionDeletion(f.session).remove(code);
            else if (action == u"caixa") CaixaService(f.session).close(code, {12.5, 0, 0, 0});
            else if (action == u"acerto") CaixaService(f.session).settle(closed, u"DI"_qs, QDate());
            else if (action == u"desconto") CaixaService(f.session).acceptDiscount(code, {1.25, 11.25});
            else if (action == u"confirmar pagamento") PaymentService(f.session).confirm(closed);
            else if (action == u"cancelar pagamento") PaymentService(f.session).cancel(closed);
            else if (action == u"gravar cadastro") {
                // The edit only changes fields, so no count would move; the name check after the
                // call catches an update that slipped through.
                Record r = RequisitionStore(f.db()).read(code);
                r.insert(u"SEXO"_qs, u"F"_qs);
                r.insert(u"CRM"_qs, u"1"_qs);
                r.insert(u"C_CONV"_qs, u"001"_qs);
                r.insert(u"NOME"_qs, u"OUTRO NOME"_qs);
                RegistrationService(f.session).save(r, RegistrationKind::Editar, false);
            }
        });
        // The refusal text must be exactly the expected one, not merely contain it.
        QCOMPARE(got, refusal);
        QCOMPARE(snapshot(), before);
        QCOMPARE(f.count(u"select count(*) from paciente where nome = 'OUTRO NOME'"_qs), 0);
    }

    // Two workstations registering new people at once, each on its own connection.
    void simultaneousRegistrations_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded engine") << false;
        // The loopback row is skipped unless the environment names a test server.
        QTest::newRow("server on loopback") << true;
    }
    void simultaneousRegistrations()
    {
        QFETCH(bool, server);
        // Holds the server's database file; the directory is removed when it goes out of scope.
        QTemporaryDir dir;
        data::ConnectionSettings settings;
        std::unique_ptr<TestDatabase> embedded;
        if (server) {
            if (!TestDatabase::serverAvailable())
                QSKIP("KESTROVA_TEST_SERVER is not set (scripts/test.sh starts a server and sets it)");
            // Opens the directory to other users, so a server process running under another
            // account can create the file there.
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
            settings = TestDatabase::serverSettings(QDir(dir.path()).filePath(u"server.fdb"_qs));
            data::Db::createDatabase(settings);
            data::Db db(settings);
            // Creates the schema and default initial values on the new server database.
            data::DatabaseSetup::prepare(db, data::InitialValues{});
        } else {
            embedded = std::make_unique<TestDatabase>();
            // Closes the embedded database's own connection so each thread opens its own from the
            // settings.
            embedded->db().close();
            settings = embedded->settings();
        }
        {
            // Scoped so this seeding connection is closed before the threads start.
            data::Db db(settings);
            // The professional 1 and plan 001 that every saved record names.
            db.exec(u"insert into medico (c_medi, nome) values ('1', 'DRA ANA')"_qs);
            db.exec(u"insert into convenio (c_conv, nome) values ('001', 'PARTICULAR')"_qs);
        }
        constexpr int kWorkstations = 2;
        constexpr int kPeople = 40;
        // One slot per workstation; each thread writes only its own index, so the list needs no
        // lock.
        QList<QString> errors(kWorkstations);
        std::vector<std::thread> threads;
        for (int w = 0; w < kWorkstations; ++w)
            threads.emplace_back([&, w] {
                try {
                    data::Db db(settings);
                    ScriptedDialogs dialogs;
                    session::Session session(db, dialogs);
                    // Each thread adds its own user, W0 or W1, with the CADASTRO right S, so save
                    // is allowed.
                    db.exec(u"insert into senhas (usuario, nome, cadastro) values (:u, :u, 'S')"_qs,
                            {{u"u"_qs, u"W%1"_qs.arg(w)}});
                    // User first, then laboratory and rights, before any service is built on the
                    // session.
                    session.setUser(u"W%1"_qs.arg(w), {});
                    session.loadLaboratory();
                    session.loadRights();
                    RegistrationService service(session);
                    for (int i = 0; i < kPeople; ++i) {
                        // The full path of a new registration, 40 times per thread: provisional
                        // record, code handed out from post 001, then save, while the other thread
                        // does the same.
                        Record r = service.prepareNewPerson(false);
                        const auto numbers = service.handOutCode(u"001"_qs, r.value(u"PACIENTE"_qs).toString(), true);
                        r.insert(u"PACIENTE"_qs, numbers.patientCode);
                        r.insert(u"CODIGO_INT"_qs, numbers.code);
                        r.insert(u"C_PACIENTE"_qs, numbers.number);
                        r.insert(u"LAB"_qs, u"001"_qs);
                        r.insert(u"NOME"_qs, u"PESSOA %1 %2"_qs.arg(w).arg(i));
                        r.insert(u"SEXO"_qs, u"F"_qs);
                        r.insert(u"CRM"_qs, u"1"_qs);
                        r.insert(u"C_CONV"_qs, u"001"_qs);
                        service.save(r, RegistrationKind::Incluir, true);
                    }
                } catch (const common::UserError &e) {
                    errors[w] = e.text();
                }
            });
        // All threads must finish before errors is read or the database is counted.
        for (auto &t : threads)
            t.join();
        for (const QString &e : errors)
            QCOMPARE(e, QString());
        data::Db db(settings);
        // 2 × 40 = 80 rows with 80 distinct requisition codes and 80 distinct patient codes: no
        // number was handed to both workstations.
        QCOMPARE(db.scalarInt(u"select count(*) from paciente"_qs), kWorkstations * kPeople);
        QCOMPARE(db.scalarInt(u"select count(distinct codigo_int) from paciente"_qs), kWorkstations * kPeople);
        QCOMPARE(db.scalarInt(u"select count(distinct paciente) from paciente"_qs), kWorkstations * kPeople);
        // One log row per new person, as each Incluir save writes one.
        QCOMPARE(db.scalarInt(u"select count(*) from logs"_qs), kWorkstations * kPeople);
    }
};

// Runs the tests without creating a GUI application; the moc include supplies the meta-object code
// for the slots declared in this .cpp.
QTEST_GUILESS_MAIN(TestReceptionServices)
#include "tst_receptionservices.moc"

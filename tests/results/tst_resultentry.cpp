/*
 * Tests ResultEntryService, the non-visual layer behind the result entry screens, against a fresh
 * embedded database for each row. Desk creates the user, sets it on the session and loads the
 * laboratory and rights before the requisitions are added. Rows vary the EntryScreen variant,
 * because range warnings, the release note and the pending marks differ by the screen that calls.
 * The last test needs a server database. Two workstations work on one requisition: the first is
 * held inside a requisition write at a chosen Moment while the second stores. The test checks that
 * neither value is lost.
 */
#include "EntryLab.h"
#include "HeldWrite.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "WorkstationSession.h"

#include "results/RangeWarning.h"
#include "results/ReleaseNote.h"
#include "results/ResultEntryService.h"

#include "data/DatabaseSetup.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/Session.h"

#include <QTemporaryDir>
#include <QTest>

using namespace results;
using namespace entrylab;

namespace {

// The signature a release appends to the observation, naming the session user's full name set in
// Desk.
const QString kSigned = u"Conferido e liberado por ANA SOUZA"_qs;
// The expected notes join their parts with CR LF, and some rows expect an empty line from a
// doubled CR LF.
const QString kCrlf = u"\r\n"_qs;
// The history line the by-requisition screen finds; the December line below shows up only in the
// by-exam screens' notes.
const QString kJanuaryLine = u"GLICOSE: 92 mg/dL - Exame realizado no dia: 10/01/2026"_qs;
const QString kDecemberLine = u"GLICOSE: 110 mg/dL - Exame realizado no dia: 01/12/2025"_qs;
const QString kHeading = u"Resultado(s) do último ano:"_qs;

// One workstation on a fresh embedded database with MARIA's requisitions.
struct Desk
{
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};

    // addUser runs before setUser, and rights are loaded before the requisitions are added.
    Desk()
    {
        addUser(database.db());
        session.setUser(u"ANA"_qs, u"ANA SOUZA"_qs);
        session.loadLaboratory();
        session.loadRights();
        addMaria(database.db());
    }
    data::Db &db() { return database.db(); }
};

} // namespace

// Registering EntryScreen as a metatype lets it be a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(results::EntryScreen)

class TestResultEntry : public QObject
{
    Q_OBJECT
private slots:
    // A stored value and the warnings it brings: only a limit that exists is compared,
    // and a warning never keeps the value from being stored.
    void rangeWarnings_data()
    {
        QTest::addColumn<EntryScreen>("screen");
        QTest::addColumn<QString>("normal"); // the line's reference text
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("warnings");
        const auto req = EntryScreen::Requisition;
        const QStringList above{RangeWarning::above()};
        const QStringList below{RangeWarning::below()};
        // A comma is the decimal mark, so "12,5" is 12.5, above the upper limit 10; "2,9" is below
        // 3. Values equal to a limit bring no warning.
        QTest::newRow("12,5 against 3 to 10") << req << u"3 a 10"_qs << u"12,5"_qs << above;
        QTest::newRow("2,9 against 3 to 10") << req << u"3 a 10"_qs << u"2,9"_qs << below;
        QTest::newRow("10 on the upper limit") << req << u"3 a 10"_qs << u"10"_qs << QStringList{};
        QTest::newRow("3 on the lower limit") << req << u"3 a 10"_qs << u"3"_qs << QStringList{};
        // "1.500" is read with the dot as a thousands separator, so it is 1500 and above 10.
        QTest::newRow("1.500 read as thousands") << req << u"3 a 10"_qs << u"1.500"_qs << above;
        QTest::newRow("REAGENTE is no number") << req << u"3 a 10"_qs << u"REAGENTE"_qs << QStringList{};
        QTest::newRow("a blank value") << req << u"3 a 10"_qs << QString() << QStringList{};
        // "MINIMO 3" defines a lower limit only, so 50 brings nothing while 1 is below.
        QTest::newRow("only a lower limit, above it") << req << u"MINIMO 3"_qs << u"50"_qs << QStringList{};
        QTest::newRow("only a lower limit, below it") << req << u"MINIMO 3"_qs << u"1"_qs << below;
        // Neither null limits nor a pair of zeros compare anything: 5 and -1 bring no warning on
        // such lines, and a reference text no definition names brings none either.
        QTest::newRow("positive on a line with empty limits") << req << u"SEM LIMITE"_qs << u"5"_qs << QStringList{};
        QTest::newRow("negative on a line with empty limits") << req << u"SEM LIMITE"_qs << u"-1"_qs << QStringList{};
        QTest::newRow("positive on a line with limits 0 and 0") << req << u"ZERO"_qs << u"5"_qs << QStringList{};
        QTest::newRow("positive on a line no definition names") << req << u"OUTRO"_qs << u"5"_qs << QStringList{};
        // The same value that warns on the requisition's screen brings no warning on the by-exam
        // screen.
        QTest::newRow("12,5 against 3 to 10 on the by-exam screen")
            << EntryScreen::Exam << u"3 a 10"_qs << u"12,5"_qs << QStringList{};
    }
    void rangeWarnings()
    {
        QFETCH(EntryScreen, screen);
        QFETCH(QString, normal);
        QFETCH(QString, value);
        QFETCH(QStringList, warnings);
        Desk desk;
        // The exam has one line whose reference text is the row's normal; each definition below
        // ties a reference text to its limits, and "OUTRO" matches none of them.
        addExam(desk.db(), kReq, kMariaCode, kToday, u"RNG"_qs, u"FAIXAS"_qs, {{u"VALOR"_qs, QString(), u"x"_qs, normal}});
        addDefinition(desk.db(), u"RNG"_qs, u"3 a 10"_qs, 3, 10);
        addDefinition(desk.db(), u"RNG"_qs, u"MINIMO 3"_qs, 3, QVariant());
        addDefinition(desk.db(), u"RNG"_qs, u"SEM LIMITE"_qs, QVariant(), QVariant());
        addDefinition(desk.db(), u"RNG"_qs, u"ZERO"_qs, 0, 0);
        ResultEntryService service(desk.session);
        // The first line's ID comes from lines() for the same screen and is then given to
        // storeLine.
        const qint64 id = service.lines(kReq, u"RNG"_qs, screen).value(0, u"ID"_qs).toLongLong();
        QCOMPARE(service.storeLine(kReq, u"RNG"_qs, id, value, screen), warnings);
        // The value is stored whether or not a warning came back, a blank one as empty.
        QCOMPARE(resultOf(desk.db(), kReq, u"RNG"_qs, 1), value);
    }

    // The note each screen writes on release, with and without the earlier results.
    void releaseNote_data()
    {
        QTest::addColumn<EntryScreen>("screen");
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("obs");        // the observation before
        QTest::addColumn<bool>("withHistory");   // the answer to the question
        QTest::addColumn<int>("times");          // releases in a row
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("messages"); // of the last release
        const auto req = EntryScreen::Requisition;
        const auto ex = EntryScreen::Exam;
        const auto ex2 = EntryScreen::WorkbenchExam;
        const QString freed = u"O exame \"GLICOSE\" foi liberado."_qs;
        const QString saved = ReleaseNote::saved();
        const QString gliEx = u"O exame \"GLICOSE (EXTENSO)\""_qs;
        const QString tshEx = u"O exame \"TSH (EXTENSO)\""_qs;

        // Requisition screen: with Yes, the observation stays and is followed by an empty line,
        // the heading, and only the line of the same patient code, then the signature. With No,
        // the observation, an empty line and the signature. With no history found, the signature
        // alone. HC gets none even with Yes.
        QTest::newRow("FrmResultado, Yes, history of the same patient code only")
            << req << u"GLI"_qs << u"JEJUM 12H"_qs << true << 1
            << u"JEJUM 12H"_qs + kCrlf + kCrlf + kHeading + kCrlf + kJanuaryLine + kCrlf + kSigned << QStringList{freed};
        QTest::newRow("FrmResultado, Yes, none found")
            << req << u"TSH"_qs << QString() << true << 1 << kSigned << QStringList{u"O exame \"TSH\" foi liberado."_qs};
        QTest::newRow("FrmResultado, No, with an observation")
            << req << u"GLI"_qs << u"JEJUM 12H"_qs << false << 1 << u"JEJUM 12H"_qs + kCrlf + kCrlf + kSigned
            << QStringList{freed};
        QTest::newRow("FrmResultado, twice: two signatures, an empty line between")
            << req << u"GLI"_qs << QString() << false << 2 << kSigned + kCrlf + kCrlf + kSigned << QStringList{freed};
        QTest::newRow("FrmResultado, HC with earlier results: no history")
            << req << u"HC"_qs << QString() << true << 1 << kSigned << QStringList{u"O exame \"HEMOGRAMA\" foi liberado."_qs};
        // By-exam screen: with history found, the heading and both lines replace the observation.
        // With none found, the trimmed observation comes before the signature after a single CR
        // LF. With No, the signature replaces it. Every release also says saved().
        QTest::newRow("FrmResultadoEx, Yes, history of every patient of that name; obs replaced")
            << ex << u"GLI"_qs << u"JEJUM 12H"_qs << true << 1
            << kHeading + kCrlf + kJanuaryLine + kCrlf + kDecemberLine + kCrlf + kSigned
            << QStringList{gliEx + u" foi liberado com histórico anterior."_qs, saved};
        QTest::newRow("FrmResultadoEx, Yes, none found: obs trimmed")
            << ex << u"TSH"_qs << u"  AMOSTRA HEMOLISADA  "_qs << true << 1 << u"AMOSTRA HEMOLISADA"_qs + kCrlf + kSigned
            << QStringList{tshEx + u" foi liberado sem histórico anterior."_qs, saved};
        QTest::newRow("FrmResultadoEx, No: the signature replaces the obs")
            << ex << u"GLI"_qs << u"JEJUM 12H"_qs << false << 1 << kSigned
            << QStringList{gliEx + u" foi liberado sem adicionar histórico."_qs, saved};
        QTest::newRow("FrmResultadoEx, HC with earlier results: none found")
            << ex << u"HC"_qs << QString() << true << 1 << kSigned
            << QStringList{u"O exame \"HEMOGRAMA (EXTENSO)\" foi liberado sem histórico anterior."_qs, saved};
        // Workbench screen: the history follows the observation after a single CR LF. With No, the
        // trimmed observation is kept, yet the message says "sem histórico anterior".
        QTest::newRow("FrmResultadoEx2, Yes, history after the obs")
            << ex2 << u"GLI"_qs << u"JEJUM 12H"_qs << true << 1
            << u"JEJUM 12H"_qs + kCrlf + kHeading + kCrlf + kJanuaryLine + kCrlf + kDecemberLine + kCrlf + kSigned
            << QStringList{gliEx + u" foi liberado com histórico anterior."_qs, saved};
        QTest::newRow("FrmResultadoEx2, Yes, history, no obs")
            << ex2 << u"GLI"_qs << QString() << true << 1
            << kHeading + kCrlf + kJanuaryLine + kCrlf + kDecemberLine + kCrlf + kSigned
            << QStringList{gliEx + u" foi liberado com histórico anterior."_qs, saved};
        QTest::newRow("FrmResultadoEx2, No: obs kept, said as without history")
            << ex2 << u"GLI"_qs << u" JEJUM 12H "_qs << false << 1 << u"JEJUM 12H"_qs + kCrlf + kSigned
            << QStringList{gliEx + u" foi liberado sem histórico anterior."_qs, saved};
    }
    void releaseNote()
    {
        QFETCH(EntryScreen, screen);
        QFETCH(QString, exam);
        QFETCH(QString, obs);
        QFETCH(bool, withHistory);
        QFETCH(int, times);
        QFETCH(QString, note);
        QFETCH(QStringList, messages);
        Desk desk;
        // Each release reads the observation current at that moment through obsOf. In the
        // two-release row the second release sees the first signature and adds another, giving
        // kSigned, an empty line and kSigned.
        desk.db().exec(u"update resultdia set obs = :o where codigo_int = :c and c_exame = :e"_qs,
                       {{u"o"_qs, obs}, {u"c"_qs, kReq}, {u"e"_qs, exam}});
        QStringList said;
        // A new service is built for each release; said keeps only the messages of the last one.
        for (int i = 0; i < times; ++i)
            said = ResultEntryService(desk.session)
                       .release(kReq, exam, screen, obsOf(desk.db(), kReq, exam), withHistory);
        QCOMPARE(obsOf(desk.db(), kReq, exam), note);
        QCOMPARE(said, messages);
        // In every row the exam ends with dep 'X', that is released.
        QCOMPARE(desk.db().scalar(u"select dep from resultdia where codigo_int = :c and c_exame = :e"_qs,
                                  {{u"c"_qs, kReq}, {u"e"_qs, exam}}).toString(),
                 u"X"_qs);
    }

    // "Todos Lançados", "Pendente" and "Pendência" on GLI: the marks of the exam and of the
    // requisition afterwards.
    void marks_data()
    {
        QTest::addColumn<QString>("action");     // T "Todos Lançados", P "Pendente", N "Pendência"
        QTest::addColumn<bool>("othersReleased"); // TSH and HC released before
        QTest::addColumn<QString>("dep");
        QTest::addColumn<QString>("campo1");
        QTest::addColumn<QString>("lancado");
        QTest::addColumn<bool>("released");      // what "Todos Lançados" answers
        QTest::newRow("Todos Lançados with other exams pending: only the exam")
            << u"T"_qs << false << u"X"_qs << QString() << u"P"_qs << false;
        QTest::newRow("Todos Lançados on the last pending exam: the requisition too")
            << u"T"_qs << true << u"X"_qs << QString() << u"X"_qs << true;
        QTest::newRow("Pendente: the exam and the requisition pending")
            << u"P"_qs << true << u"P"_qs << QString() << u"P"_qs << false;
        QTest::newRow("Pendência: the exam and its CAMPO1, the requisition as it was")
            << u"N"_qs << true << u"P"_qs << u"P"_qs << u"X"_qs << false;
    }
    void marks()
    {
        QFETCH(QString, action);
        QFETCH(bool, othersReleased);
        QFETCH(QString, dep);
        QFETCH(QString, campo1);
        QFETCH(QString, lancado);
        QFETCH(bool, released);
        Desk desk;
        // lancado starts as 'X'. With othersReleased, TSH and HC are marked 'X'. Otherwise the
        // requisition is set back to 'P' and the other exams keep their marks, so GLI is not the
        // last pending one.
        desk.db().exec(u"update paciente set lancado = 'X' where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
        if (othersReleased)
            desk.db().exec(u"update resultdia set dep = 'X' where codigo_int = :c and c_exame <> 'GLI'"_qs, {{u"c"_qs, kReq}});
        else
            desk.db().exec(u"update paciente set lancado = 'P' where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
        ResultEntryService service(desk.session);
        bool answer = false;
        // Only releaseAll returns an answer. "P" calls markPending as the requisition's screen and
        // "N" as the by-exam screen, which is why only "N" sets CAMPO1 and leaves lancado as it
        // was.
        if (action == u"T")
            answer = service.releaseAll(kReq, u"GLI"_qs);
        else
            service.markPending(kReq, u"GLI"_qs, action == u"P" ? EntryScreen::Requisition : EntryScreen::Exam);
        QCOMPARE(answer, released);
        const data::Rows exam = service.examRow(kReq, u"GLI"_qs);
        QCOMPARE(exam.text(0, u"DEP"_qs), dep);
        QCOMPARE(exam.text(0, u"CAMPO1"_qs), campo1);
        QCOMPARE(service.requisition(kReq).text(0, u"LANCADO"_qs), lancado);
    }

    // Two workstations type into different exams of one requisition at once: the first
    // is held inside its write while the second stores; both values stay.
    void twoWorkstations_data()
    {
        QTest::addColumn<int>("moment");
        QTest::addColumn<bool>("secondReleases"); // the second releases its exam instead of typing
        using Moment = data::RequisitionWrite::Moment;
        // The Moment is stored as an int, so the column needs no metatype for it; it is turned
        // back into a Moment when the race starts.
        QTest::newRow("held before writing, the second types") << int(Moment::Locked) << false;
        QTest::newRow("held before committing, the second types") << int(Moment::Committing) << false;
        QTest::newRow("held before committing, the second releases") << int(Moment::Committing) << true;
    }
    void twoWorkstations()
    {
        QFETCH(int, moment);
        QFETCH(bool, secondReleases);
        if (!TestDatabase::serverAvailable())
            QSKIP("KESTROVA_TEST_SERVER is not set (scripts/test.sh starts a server and sets it)");
        QTemporaryDir dir;
        // The database file lives on the server inside dir. The block closes the setup connection
        // before the race opens its own.
        const data::ConnectionSettings settings = TestDatabase::createOnServer(dir, u"entrada.fdb"_qs);
        {
            data::Db db(settings);
            data::DatabaseSetup::prepare(db, data::InitialValues{});
            addUser(db);
            addMaria(db);
        }
        // The first lambda is held at the given Moment while the second runs to the end. race.held
        // reports that the hold happened, and first and second are expected to come back as empty
        // text.
        const HeldWriteOutcome race = raceWithHeldWrite(
            settings, data::RequisitionWrite::Moment(moment),
            [&] {
                // Each side opens its own WorkstationSession, so the two act as separate
                // workstations with separate connections.
                WorkstationSession w(settings);
                ResultEntryService service(w.session);
                const qint64 id = service.lines(kReq, u"GLI"_qs, EntryScreen::Exam).value(0, u"ID"_qs).toLongLong();
                service.storeLine(kReq, u"GLI"_qs, id, u"88"_qs, EntryScreen::Exam);
            },
            [&] {
                WorkstationSession w(settings);
                ResultEntryService service(w.session);
                const qint64 id = service.lines(kReq, u"TSH"_qs, EntryScreen::Exam).value(0, u"ID"_qs).toLongLong();
                service.storeLine(kReq, u"TSH"_qs, id, u"3,3"_qs, EntryScreen::Exam);
                if (secondReleases)
                    service.release(kReq, u"TSH"_qs, EntryScreen::Exam, QString(), false);
            });
        QVERIFY(race.held);
        QCOMPARE(race.first, QString());
        QCOMPARE(race.second, QString());
        data::Db db(settings);
        QCOMPARE(resultOf(db, kReq, u"GLI"_qs, 1), u"88"_qs);
        QCOMPARE(resultOf(db, kReq, u"TSH"_qs, 1), u"3,3"_qs);
        if (secondReleases)
            QCOMPARE(obsOf(db, kReq, u"TSH"_qs), u"Conferido e liberado por ANA"_qs); // the workstation's user
    }
};

QTEST_GUILESS_MAIN(TestResultEntry)
#include "tst_resultentry.moc"

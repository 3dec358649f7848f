/*
 * Runs FormulaService against a test database holding one patient requisition and a user ANA whose
 * results right comes from the fixture. Each test inserts result lines with addLine, calls run for
 * one exam under a set of rules, then reads RESULTADO and RESULTADO1 back through values() in
 * CONTROLE order. The tests cover reading order under each rule set, what is committed when a run
 * stops, refusals that leave the lines untouched, and the demonstration catalog checked against
 * hand-computed values. Messages are compared against the builders in FormulaRun,
 * FormulaEvaluator, Session and RequisitionWrite.
 */
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "catalog/DemoCatalog.h"
#include "common/UserError.h"
#include "data/RequisitionWrite.h"
#include "results/FormulaEvaluator.h"
#include "results/FormulaService.h"
#include "session/Session.h"

#include <QTest>

using results::FormulaRules;
using results::FormulaService;

Q_DECLARE_METATYPE(results::FormulaRules)

namespace {

// The requisition code given to the patient in Fixture; refusals passes a different code to get
// the "gone" error.
const QString kReq = u"001-0000000001"_qs;

// A database with one requisition and a user who may enter results.
struct Fixture
{
    // Members initialize in declaration order, so database and dialogs must be declared before
    // session, which takes both in its constructor.
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};

    // The value goes into senhas.resultado; refusals passes "N" to get noAccess.
    explicit Fixture(const QString &resultadoRight = u"S"_qs)
    {
        db().exec(u"insert into senhas (usuario, nome, resultado) values ('ANA', 'ANA', :r)"_qs, {{u"r"_qs, resultadoRight}});
        db().exec(u"insert into paciente (codigo_int, nome) values (:c, 'MARIA DA SILVA')"_qs, {{u"c"_qs, kReq}});
        session.setUser(u"ANA"_qs, u"ANA"_qs);
        session.loadLaboratory();
        session.loadRights();
    }
    data::Db &db() { return database.db(); }

    // A default QVariant for resultado binds as NULL, which values() shows as "null". RESULTADO1
    // is never inserted, so it stays NULL unless the run writes it.
    void addLine(const QString &exam, int controle, const QString &tipo, const QString &variavel,
                 const QString &formula, const QVariant &resultado)
    {
        db().exec(u"insert into result (codigo_int, c_exame, controle, tipo, variavel, formula, resultado) "
                  "values (:c, :e, :n, :t, :v, :f, :r)"_qs,
                  {{u"c"_qs, kReq}, {u"e"_qs, exam}, {u"n"_qs, controle}, {u"t"_qs, tipo}, {u"v"_qs, variavel},
                   {u"f"_qs, formula}, {u"r"_qs, resultado}});
    }
    // "RESULTADO|RESULTADO1" per line in CONTROLE order; NULL shows as "null".
    QStringList values(const QString &exam)
    {
        // Ordered by CONTROLE, not by insertion, so expected lists follow CONTROLE.
        const data::Rows rows = db().query(u"select resultado, resultado1 from result where codigo_int = :c and "
                                           "c_exame = :e order by controle"_qs,
                                           {{u"c"_qs, kReq}, {u"e"_qs, exam}});
        QStringList out;
        for (int r = 0; r < rows.size(); ++r) {
            // NULL is tested on the raw value so it stays distinct from an empty text, which would
            // print as nothing.
            auto text = [&](int c) { return rows.value(r, c).isNull() ? u"null"_qs : rows.text(r, rows.columns().at(c)); };
            out << text(0) + u'|' + text(1);
        }
        return out;
    }
};

// Returns the what() text of a thrown std::exception, decoded as UTF-8, or an empty string when
// nothing is thrown; other exception types pass through.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

class TestFormulaService : public QObject
{
    Q_OBJECT

private slots:
    // The requisition's screen reads the lines in report order, the by-exam screens in the
    // order they were written: with a name defined twice, the first one differs.
    void lineOrder_data()
    {
        QTest::addColumn<FormulaRules>("rules");
        QTest::addColumn<QString>("computed");
        QTest::newRow("result screen: report order") << FormulaRules::ResultScreen << u"10"_qs;
        QTest::newRow("exam screens: written order") << FormulaRules::ExamScreen << u"20"_qs;
    }
    void lineOrder()
    {
        QFETCH(FormulaRules, rules);
        QFETCH(QString, computed);
        Fixture f;
        // Controle 2 (v=2) is written before controle 1 (v=1). Report order meets v=1 first,
        // giving 1*10 = 10; written order meets v=2 first, giving 20.
        f.addLine(u"E"_qs, 2, {}, u"v"_qs, {}, u"2"_qs);
        f.addLine(u"E"_qs, 1, {}, u"v"_qs, {}, u"1"_qs);
        f.addLine(u"E"_qs, 3, u"C"_qs, {}, u"v*10"_qs, {});
        FormulaService(f.session).run(kReq, u"E"_qs, rules);
        // The computed C line keeps RESULTADO1 NULL.
        QCOMPARE(f.values(u"E"_qs).last(), computed + u"|null"_qs);
    }

    // What the run wrote is committed, also when the by-exam rules stop it halfway; only the
    // computed column is written, and another exam is not touched.
    void storedValues_data()
    {
        QTest::addColumn<FormulaRules>("rules");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("message");
        // On the result screen the empty hb is stored as 0 and ht/hb faults and stores 0, while
        // ht+1 = 37 still runs. The H line writes 36*5*100/45 = 400 to RESULTADO1.
        QTest::newRow("result screen") << FormulaRules::ResultScreen
                                       << QStringList{u"0|null"_qs, u"36|null"_qs, u"72|null"_qs, u"0|null"_qs, u"37|null"_qs, u"5|400"_qs}
                                       << results::FormulaRun::calculationError(results::FormulaEvaluator::divisionByZero());
        // On the exam screens the NULL hb is unknown, so the run stops at ht/hb after ht*2 = 72
        // was stored. The later lines stay NULL, and the H line keeps only its typed 5.
        QTest::newRow("exam screens stop") << FormulaRules::ExamScreen
                                           << QStringList{u"null|null"_qs, u"36|null"_qs, u"72|null"_qs, u"null|null"_qs, u"null|null"_qs, u"5|null"_qs}
                                           << results::FormulaEvaluator::unknownName(u"hb"_qs);
    }
    void storedValues()
    {
        QFETCH(FormulaRules, rules);
        QFETCH(QStringList, stored);
        QFETCH(QString, message);
        Fixture f;
        f.addLine(u"E"_qs, 1, {}, u"hb"_qs, {}, {});
        f.addLine(u"E"_qs, 2, {}, u"ht"_qs, {}, u"36"_qs);
        f.addLine(u"E"_qs, 3, u"C"_qs, {}, u"ht*2"_qs, {});
        f.addLine(u"E"_qs, 4, u"C"_qs, {}, u"ht/hb"_qs, {});
        f.addLine(u"E"_qs, 5, u"C"_qs, {}, u"ht+1"_qs, {});
        f.addLine(u"E"_qs, 6, u"H"_qs, u"bast"_qs, u"ht*bast*100/45"_qs, u"5"_qs);
        // A line of another exam, which must stay NULL in both cases.
        f.addLine(u"F"_qs, 1, u"C"_qs, {}, u"2*2"_qs, {});
        const results::FormulaRunOutcome outcome = FormulaService(f.session).run(kReq, u"E"_qs, rules);
        QCOMPARE(f.values(u"E"_qs), stored);
        QCOMPARE(f.values(u"F"_qs), QStringList{u"null|null"_qs});
        // Only the field that carries messages under these rules is compared.
        QCOMPARE(rules == FormulaRules::ResultScreen ? outcome.messages.join(u'\n') : outcome.stoppedBy, message);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("requisition");
        QTest::addColumn<QString>("expected");
        // The second case uses a requisition code that has no patient row.
        QTest::newRow("user without the results right") << u"N"_qs << kReq << session::Session::noAccess();
        QTest::newRow("requisition deleted meanwhile") << u"S"_qs << u"001-0000000009"_qs
                                                       << data::RequisitionWrite::gone(u"001-0000000009"_qs);
    }
    void refusals()
    {
        QFETCH(QString, right);
        QFETCH(QString, requisition);
        QFETCH(QString, expected);
        Fixture f(right);
        f.addLine(u"E"_qs, 1, u"C"_qs, {}, u"2*2"_qs, {});
        QCOMPARE(errorOf([&] { FormulaService(f.session).run(requisition, u"E"_qs, FormulaRules::ResultScreen); }), expected);
        // The line of kReq is still NULL in both cases, so a refused run writes nothing.
        QCOMPARE(f.values(u"E"_qs), QStringList{u"null|null"_qs});
    }

    // Each formula line of the demonstration laboratory, over values typed by hand, gives
    // what a hand calculation gives.
    void demoCatalog_data()
    {
        QTest::addColumn<FormulaRules>("rules");
        QTest::newRow("result screen") << FormulaRules::ResultScreen;
        QTest::newRow("exam screens") << FormulaRules::ExamScreen;
    }
    void demoCatalog()
    {
        QFETCH(FormulaRules, rules);
        Fixture f;
        // The catalog's define rows supply each exam's lines, formulas and default values.
        catalog::DemoCatalog::load(f.db());
        // Typed values by variable.
        const QMap<QString, QString> typed{
            {u"hem"_qs, u"4,50"_qs}, {u"hb"_qs, u"13,5"_qs}, {u"ht"_qs, u"40,5"_qs}, {u"leuc"_qs, u"8.000"_qs},
            {u"bast"_qs, u"2"_qs}, {u"seg"_qs, u"60"_qs}, {u"eos"_qs, u"3"_qs}, {u"baso"_qs, u"1"_qs},
            {u"linf"_qs, u"28"_qs}, {u"mono"_qs, u"6"_qs}, {u"a1c"_qs, u"6,0"_qs}, {u"ct"_qs, u"200"_qs},
            {u"hdl"_qs, u"50"_qs}, {u"tg"_qs, u"150"_qs}, {u"bt"_qs, u"1,0"_qs}, {u"bd"_qs, u"0,3"_qs},
            {u"pt"_qs, u"7,0"_qs}, {u"alb"_qs, u"4,2"_qs}};
        // By hand: exam, line, the value it receives (the second value for "H" lines).
        const QMap<QString, QString> expected{
            {u"HEMO VCM"_qs, u"90"_qs},              // 40,5 / 4,50 x 10
            {u"HEMO HCM"_qs, u"30"_qs},              // 13,5 / 4,50 x 10
            {u"HEMO CHCM"_qs, u"33,3"_qs},           // 13,5 / 40,5 x 100 = 33,33
            {u"HEMO Bastonetes"_qs, u"160"_qs},      // 8.000 x 2 %
            {u"HEMO Segmentados"_qs, u"4800"_qs},    // 8.000 x 60 %
            {u"HEMO Eosinófilos"_qs, u"240"_qs},     // 8.000 x 3 %
            {u"HEMO Basófilos"_qs, u"80"_qs},        // 8.000 x 1 %
            {u"HEMO Linfócitos"_qs, u"2240"_qs},     // 8.000 x 28 %
            {u"HEMO Monócitos"_qs, u"480"_qs},       // 8.000 x 6 %
            {u"HBA1 Glicose média estim."_qs, u"125,5"_qs}, // 28,7 x 6,0 - 46,7
            {u"COL VLDL colesterol"_qs, u"30"_qs},   // 150 / 5
            {u"COL LDL colesterol"_qs, u"120"_qs},   // 200 - 50 - 30
            {u"COL Colesterol não-HDL"_qs, u"150"_qs}, // 200 - 50
            {u"BIL Bilirrubina indireta"_qs, u"0,7"_qs}, // 1,0 - 0,3
            {u"PTF Globulinas"_qs, u"2,8"_qs},       // 7,0 - 4,2
            {u"PTF Relação A/G"_qs, u"1,5"_qs},      // 4,2 / 2,8
        };
        // Only exams that have at least one non-empty formula are exercised.
        const data::Rows exams = f.db().query(u"select distinct c_exame from define where formula <> ''"_qs);
        QStringList seen;
        for (int e = 0; e < exams.size(); ++e) {
            const QString exam = exams.text(e, u"C_EXAME"_qs);
            // The define column becomes RESULTADO, so lines without a typed value keep the
            // catalog's default.
            f.db().exec(u"insert into result (codigo_int, c_exame, controle, texto, tipo, variavel, formula, resultado) "
                        "select :c, c_exame, controle, texto, tipo, variavel, formula, define from define "
                        "where c_exame = :e order by controle"_qs,
                        {{u"c"_qs, kReq}, {u"e"_qs, exam}});
            // Overwrites by variable name; names absent from this exam match no rows and change
            // nothing.
            for (auto it = typed.cbegin(); it != typed.cend(); ++it)
                f.db().exec(u"update result set resultado = :r where codigo_int = :c and c_exame = :e and variavel = :v"_qs,
                            {{u"r"_qs, it.value()}, {u"c"_qs, kReq}, {u"e"_qs, exam}, {u"v"_qs, it.key()}});
            // Every demo exam must compute without a message or a stop under both rule sets.
            const results::FormulaRunOutcome outcome = FormulaService(f.session).run(kReq, exam, rules);
            QCOMPARE(outcome.messages, QStringList());
            QCOMPARE(outcome.stoppedBy, QString());
            const data::Rows lines = f.db().query(u"select texto, tipo, resultado, resultado1 from result "
                                                  "where codigo_int = :c and c_exame = :e and formula <> ''"_qs,
                                                  {{u"c"_qs, kReq}, {u"e"_qs, exam}});
            for (int l = 0; l < lines.size(); ++l) {
                const QString key = exam + u' ' + lines.text(l, u"TEXTO"_qs);
                QVERIFY2(expected.contains(key), qPrintable(u"no hand value for "_qs + key));
                // H lines carry the computed value in RESULTADO1; other lines carry it in
                // RESULTADO.
                const QString got = lines.text(l, lines.text(l, u"TIPO"_qs) == u"H" ? u"RESULTADO1"_qs : u"RESULTADO"_qs);
                // The key is prepended on both sides so a mismatch names the failing line.
                QCOMPARE(key + u' ' + got, key + u' ' + expected.value(key));
                seen << key;
            }
        }
        // Keys are unique, so the sorted lists match only if each hand value met exactly one
        // formula line and no formula line lacked one.
        seen.sort();
        QStringList all = expected.keys();
        all.sort();
        QCOMPARE(seen, all); // every hand value met a formula line
    }
};

QTEST_GUILESS_MAIN(TestFormulaService)
#include "tst_formulaservice.moc"

#include "results/FormulaEvaluator.h"
#include "results/FormulaRun.h"

#include "common/Formats.h"

#include <QTest>

using results::FormulaEvaluator;
using results::FormulaLine;
using results::FormulaRules;
using results::FormulaRun;

Q_DECLARE_METATYPE(results::FormulaRules)

// The two formula runs over lines held in memory; what they store is kept apart from the
// lines they are given, so a value computed but never stored shows.
class TestFormulaRun : public QObject
{
    Q_OBJECT

    // "tipo|variavel|formula|resultado|resultado1" per line.
    static QList<FormulaLine> linesOf(const QStringList &rows)
    {
        QList<FormulaLine> lines;
        qint64 id = 0;
        for (const QString &row : rows) {
            const QStringList f = row.split(u'|');
            lines << FormulaLine{++id, f.value(0), f.value(1), f.value(2), f.value(3), f.value(4)};
        }
        return lines;
    }
    static QStringList valuesOf(const QList<FormulaLine> &lines)
    {
        QStringList values;
        for (const FormulaLine &l : lines)
            values << l.resultado + u'|' + l.resultado1;
        return values;
    }

private slots:
    void run_data()
    {
        QTest::addColumn<FormulaRules>("rules");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("message"); // the result screen's messages, or why the run stopped

        const auto both = [](const char *name, const QStringList &lines, const QStringList &stored) {
            QTest::addRow("%s, result screen", name) << FormulaRules::ResultScreen << lines << stored << QString();
            QTest::addRow("%s, exam screens", name) << FormulaRules::ExamScreen << lines << stored << QString();
        };
        const auto result = [](const char *name, const QStringList &lines, const QStringList &stored, const QString &message) {
            QTest::addRow("%s, result screen", name) << FormulaRules::ResultScreen << lines << stored
                                                     << (message.isEmpty() ? message : FormulaRun::calculationError(message));
        };
        const auto exam = [](const char *name, const QStringList &lines, const QStringList &stored, const QString &message) {
            QTest::addRow("%s, exam screens", name) << FormulaRules::ExamScreen << lines << stored << message;
        };

        both("ht/hb*10", {u"|hb||12,0|"_qs, u"|ht||36,0|"_qs, u"C||ht/hb*10||"_qs},
             {u"12,0|"_qs, u"36,0|"_qs, u"30|"_qs});
        both("halves away from zero", {u"|a||4,5|"_qs, u"C||a/2||"_qs, u"C||-a/2||"_qs},
             {u"4,5|"_qs, u"2,3|"_qs, u"-2,3|"_qs});
        both("upper-case names", {u"|hb||12|"_qs, u"C||HB*2||"_qs}, {u"12|"_qs, u"24|"_qs});
        both("thousands in a value", {u"|leuc||7.500|"_qs, u"H|bast|leuc*bast/100|2|"_qs},
             {u"7.500|"_qs, u"2|150"_qs});
        both("name defined twice", {u"|v||1|"_qs, u"|V||2|"_qs, u"C||v*10||"_qs}, {u"1|"_qs, u"2|"_qs, u"10|"_qs});
        // "F" computes its own line; later formulas still see the value typed before the run.
        both("F keeps the collected value", {u"|a||2|"_qs, u"F|f|a*3|7|"_qs, u"C||f*10||"_qs},
             {u"2|"_qs, u"6|"_qs, u"70|"_qs});
        // "C" with a variable replaces the last collected entry: when it is the last variable,
        // later formulas see its new value.
        both("recomputed last variable", {u"|a||2|"_qs, u"C|x|a*3|1|"_qs, u"C||x*10||"_qs},
             {u"2|"_qs, u"6|"_qs, u"60|"_qs});
        // ... when another variable follows it, that one is dropped and the first value stays.
        both("recomputed variable keeps its first value",
             {u"|a||1|"_qs, u"C|x|a*10|5|"_qs, u"|d||3|"_qs, u"C||x*1||"_qs}, {u"1|"_qs, u"10|"_qs, u"3|"_qs, u"5|"_qs});
        result("variable dropped by a recomputed one",
               {u"|a||1|"_qs, u"C|x|a*10|5|"_qs, u"|d||3|"_qs, u"C||d||"_qs}, {u"1|"_qs, u"10|"_qs, u"3|"_qs, u"0|"_qs},
               FormulaEvaluator::unknownName(u"d"_qs));
        exam("variable dropped by a recomputed one",
             {u"|a||1|"_qs, u"C|x|a*10|5|"_qs, u"|d||3|"_qs, u"C||d||"_qs}, {u"1|"_qs, u"10|"_qs, u"3|"_qs, u"|"_qs},
             FormulaEvaluator::unknownName(u"d"_qs));

        // An empty variable: "0" first on the result screen; unknown on the others.
        result("empty variable", {u"|hb|||"_qs, u"|ht||36|"_qs, u"C||ht/hb*10||"_qs, u"C||ht*2||"_qs},
               {u"0|"_qs, u"36|"_qs, u"0|"_qs, u"72|"_qs}, FormulaEvaluator::divisionByZero());
        exam("empty variable", {u"|hb|||"_qs, u"|ht||36|"_qs, u"C||ht/hb*10||"_qs, u"C||ht*2||"_qs},
             {u"|"_qs, u"36|"_qs, u"|"_qs, u"|"_qs}, FormulaEvaluator::unknownName(u"hb"_qs));
        result("division by zero", {u"|hb||0|"_qs, u"|ht||36|"_qs, u"C||ht*2||"_qs, u"C||ht/hb||"_qs, u"C||ht+1||"_qs},
               {u"0|"_qs, u"36|"_qs, u"72|"_qs, u"0|"_qs, u"37|"_qs}, FormulaEvaluator::divisionByZero());
        exam("division by zero", {u"|hb||0|"_qs, u"|ht||36|"_qs, u"C||ht*2||"_qs, u"C||ht/hb||"_qs, u"C||ht+1||"_qs},
             {u"0|"_qs, u"36|"_qs, u"72|"_qs, u"|"_qs, u"|"_qs}, FormulaEvaluator::divisionByZero());
        result("malformed formula", {u"|a||1|"_qs, u"C||a+||"_qs, u"C||a+1||"_qs}, {u"1|"_qs, u"0|"_qs, u"2|"_qs},
               FormulaEvaluator::formulaError());
        exam("malformed formula", {u"|a||1|"_qs, u"C||a+||"_qs, u"C||a+1||"_qs}, {u"1|"_qs, u"|"_qs, u"|"_qs},
             FormulaEvaluator::formulaError());
        // A value that is no number counts as 0 on the result screen; on the others any
        // value handed over stops the run, named in the formula or not.
        result("value not a number", {u"|hb||REAGENTE|"_qs, u"|ht||36|"_qs, u"C||ht*2||"_qs, u"C||ht+hb||"_qs},
               {u"REAGENTE|"_qs, u"36|"_qs, u"72|"_qs, u"36|"_qs}, QString());
        QString why;
        bool ok = false;
        common::parseNumber(u"REAGENTE"_qs, &ok, &why);
        exam("value not a number", {u"|hb||REAGENTE|"_qs, u"|ht||36|"_qs, u"C||ht*2||"_qs, u"C||ht+hb||"_qs},
             {u"REAGENTE|"_qs, u"36|"_qs, u"|"_qs, u"|"_qs}, why);
        // "H" needs its own value: on the result screen an empty one became "0" first.
        result("H line left empty", {u"|leuc||8000|"_qs, u"H|bast|leuc*bast/100||"_qs}, {u"8000|"_qs, u"0|0"_qs}, QString());
        exam("H line left empty", {u"|leuc||8000|"_qs, u"H|bast|leuc*bast/100||"_qs}, {u"8000|"_qs, u"|"_qs}, QString());
        both("H line filled", {u"|leuc||8000|"_qs, u"H|bast|leuc*bast/100|5|"_qs}, {u"8000|"_qs, u"5|400"_qs});
        // Lines that fit no rule are left alone, formula or not.
        both("no rule fits", {u"|a||1|"_qs, u"X||a*2|9|"_qs, u"H||a*2|9|"_qs, u"F||a*2|9|"_qs, u"c||a*2|9|"_qs},
             {u"1|"_qs, u"9|"_qs, u"9|"_qs, u"9|"_qs, u"9|"_qs});
        // Every line with a variable counts, but only the first hundred reach the evaluator.
        QStringList many;
        QStringList manyStored;
        for (int i = 1; i <= 101; ++i) {
            many << u"|v%1||%1|"_qs.arg(i);
            manyStored << u"%1|"_qs.arg(i);
        }
        result("hundred variables", many + QStringList{u"C||v100+v101||"_qs}, manyStored + QStringList{u"0|"_qs},
               FormulaEvaluator::unknownName(u"v101"_qs));
        both("hundredth variable", many + QStringList{u"C||v100*2||"_qs}, manyStored + QStringList{u"200|"_qs});
    }
    void run()
    {
        QFETCH(FormulaRules, rules);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, stored);
        QFETCH(QString, message);
        QList<FormulaLine> working = linesOf(lines);
        QList<FormulaLine> database = linesOf(lines);
        const results::FormulaRunOutcome outcome = FormulaRun::run(
            working, rules, [&](const FormulaLine &line, FormulaRun::Column column) {
                FormulaLine &row = database[line.id - 1];
                (column == FormulaRun::Column::Resultado1 ? row.resultado1 : row.resultado)
                    = column == FormulaRun::Column::Resultado1 ? line.resultado1 : line.resultado;
            });
        QCOMPARE(valuesOf(database), stored);
        QCOMPARE(rules == FormulaRules::ResultScreen ? outcome.messages.join(u'\n') : outcome.stoppedBy, message);
        QCOMPARE(rules == FormulaRules::ResultScreen ? outcome.stoppedBy : outcome.messages.join(u'\n'), QString());
    }
};

QTEST_GUILESS_MAIN(TestFormulaRun)
#include "tst_formularun.moc"

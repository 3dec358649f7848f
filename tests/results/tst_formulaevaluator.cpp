/*
 * Data-driven QTest checks of FormulaEvaluator::evaluate and of how its result is written out. In
 * each row, variablesOf turns the variable text into parallel name and value lists before the
 * call. The value rows require an empty error and a result within 1e-12. The error rows compare
 * only the error text, against the evaluator's own message builders. The written rows pass the
 * value through roundToOneDecimal and then formulaResultText. functionsAllCovered ties the
 * function rows to functionNames(), so the two lists must change together.
 */
#include "results/FormulaEvaluator.h"

#include <QTest>

#include <cmath>
#include <numbers>

using results::FormulaEvaluator;

// QTest runs the private slots in declaration order, and each slot ending in _data supplies the
// rows for the slot of the same name without the suffix.
class TestFormulaEvaluator : public QObject
{
    Q_OBJECT

    // A row's variables, given as "name=value;name=value" (values with a decimal point),
    // followed by v1..v101 holding their own numbers.
    struct Variables
    {
        // names[i] pairs with values[i]; evaluate receives both lists, so they must keep the same
        // length.
        QStringList names;
        QList<double> values;
    };
    // Example: "hb=12;ht=36" gives names hb, ht, v1…v101 and values 12, 36, 1…101. The row's own
    // names come first, and an empty row leaves only v1…v101, which makes v100 the hundredth name.
    static Variables variablesOf(const QString &row)
    {
        Variables v;
        // SkipEmptyParts makes an empty row, or a trailing ';', contribute no pairs.
        for (const QString &pair : row.split(u';', Qt::SkipEmptyParts)) {
            v.names << pair.section(u'=', 0, 0);
            v.values << pair.section(u'=', 1).toDouble();
        }
        // This fixed tail is what the hundredth-variable and 101st-variable rows count against.
        for (int i = 1; i <= 101; ++i) {
            v.names << u"v%1"_qs.arg(i);
            v.values << i;
        }
        return v;
    }

private slots:
    void value_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("variables");
        QTest::addColumn<double>("expected");
        // Shared by several rows: ht/hb = 36/12 = 3.
        const QString hbht = u"hb=12;ht=36"_qs;
        QTest::newRow("ht/hb*10") << u"ht/hb*10"_qs << hbht << 30.0;
        // Name matching ignores case on both sides: HT and Hb find ht and hb, and in the next row
        // ht finds HT=2, giving 2+1 = 3.
        QTest::newRow("upper-case names") << u"HT/Hb*10"_qs << hbht << 30.0;
        QTest::newRow("upper-case variable, lower-case formula") << u"ht+1"_qs << u"HT=2"_qs << 3.0;
        QTest::newRow("blanks between tokens") << u" ht / hb * 10 "_qs << hbht << 30.0;
        QTest::newRow("product above sum") << u"2+3*4"_qs << QString() << 14.0;
        QTest::newRow("power above product") << u"2*3^2"_qs << QString() << 18.0;
        QTest::newRow("parentheses") << u"(2+3)*4"_qs << QString() << 20.0;
        // Power groups from the left like / and -: (2^3)^2 = 64, not 2^9 = 512.
        QTest::newRow("power left to right") << u"2^3^2"_qs << QString() << 64.0;
        QTest::newRow("division left to right") << u"8/4/2"_qs << QString() << 1.0;
        QTest::newRow("subtraction left to right") << u"10-4-3"_qs << QString() << 3.0;
        // The leading minus applies after the power, -(2^2) = -4. Together with the "minus after
        // an operator" error row, this shows a minus is accepted only where an expression begins.
        QTest::newRow("leading minus negates the power") << u"-2^2"_qs << QString() << -4.0;
        QTest::newRow("leading minus, then a sum") << u"-2+3"_qs << QString() << 1.0;
        QTest::newRow("leading minus over a quotient") << u"-8/2/2"_qs << QString() << -2.0;
        QTest::newRow("leading minus inside parentheses") << u"3*(-2)"_qs << QString() << -6.0;
        // The comma is the decimal separator, not an argument separator, so this is abs(-2.5) =
        // 2.5.
        QTest::newRow("leading minus in an argument") << u"abs(-2,5)"_qs << QString() << 2.5;
        QTest::newRow("decimal comma") << u"1,5*2"_qs << QString() << 3.0;
        QTest::newRow("exponent") << u"1,5e3"_qs << QString() << 1500.0;
        QTest::newRow("upper-case exponent with sign") << u"2E-1"_qs << QString() << 0.2;
        QTest::newRow("exponent with plus") << u"1e+2"_qs << QString() << 100.0;
        QTest::newRow("name with digits and underscore") << u"_v2*2"_qs << u"_v2=4"_qs << 8.0;
        // Both v and V match v regardless of case; the first listed wins, giving 1*10 = 10.
        QTest::newRow("name defined twice: first occurrence") << u"v*10"_qs << u"v=1;V=2"_qs << 10.0;
        // With an empty row v100 is the hundredth name and is found. The error row for v101 shows
        // that names past the hundredth are not seen.
        QTest::newRow("hundredth variable seen") << u"v100"_qs << QString() << 100.0;
        QTest::newRow("function upper case") << u"SQRT(16)"_qs << QString() << 4.0;
        // sqrt(36/12 + 13) = sqrt(16) = 4.
        QTest::newRow("function of an expression") << u"sqrt(ht/hb+13)"_qs << hbht << 4.0;
        // Every function and alias.
        QTest::newRow("cos") << u"cos(0)"_qs << QString() << 1.0;
        QTest::newRow("sin") << u"sin(0)"_qs << QString() << 0.0;
        QTest::newRow("tg") << u"tg(1)"_qs << QString() << std::tan(1.0);
        QTest::newRow("ctg") << u"ctg(1)"_qs << QString() << 1 / std::tan(1.0);
        QTest::newRow("abs") << u"abs(-3)"_qs << QString() << 3.0;
        QTest::newRow("sgn") << u"sgn(-3)"_qs << QString() << -1.0;
        QTest::newRow("sign") << u"sign(0)"_qs << QString() << 0.0;
        QTest::newRow("sqrt") << u"sqrt(2,25)"_qs << QString() << 1.5;
        QTest::newRow("ln") << u"ln(exp(2))"_qs << QString() << 2.0;
        QTest::newRow("exp") << u"exp(1)"_qs << QString() << std::numbers::e;
        QTest::newRow("arcsin") << u"arcsin(1)"_qs << QString() << std::numbers::pi / 2;
        QTest::newRow("arccos") << u"arccos(1)"_qs << QString() << 0.0;
        QTest::newRow("arctg") << u"arctg(1)"_qs << QString() << std::numbers::pi / 4;
        QTest::newRow("arctan") << u"arctan(1)"_qs << QString() << std::numbers::pi / 4;
        QTest::newRow("arcctg") << u"arcctg(1)"_qs << QString() << std::numbers::pi / 4;
        QTest::newRow("sh") << u"sh(1)"_qs << QString() << std::sinh(1.0);
        QTest::newRow("sinh") << u"sinh(1)"_qs << QString() << std::sinh(1.0);
        QTest::newRow("ch") << u"ch(1)"_qs << QString() << std::cosh(1.0);
        QTest::newRow("cosh") << u"cosh(1)"_qs << QString() << std::cosh(1.0);
        QTest::newRow("th") << u"th(1)"_qs << QString() << std::tanh(1.0);
        QTest::newRow("tanh") << u"tanh(1)"_qs << QString() << std::tanh(1.0);
        QTest::newRow("cth") << u"cth(1)"_qs << QString() << 1 / std::tanh(1.0);
        QTest::newRow("coth") << u"coth(1)"_qs << QString() << 1 / std::tanh(1.0);
        // The step function gives 1 at zero and 0 below it, per this row and the h(-1) row.
        QTest::newRow("heaviside at zero") << u"heaviside(0)"_qs << QString() << 1.0;
        QTest::newRow("h below zero") << u"h(-1)"_qs << QString() << 0.0;
        // h without parentheses is read as a variable even though h is also a function name: 3*2 =
        // 6.
        QTest::newRow("variable named like a function") << u"h*2"_qs << u"h=3"_qs << 6.0;
        // kMaxDepth - 1 nested pairs is the deepest that evaluates; one more pair, in the error
        // rows, gives tooDeep.
        QTest::newRow("nesting at the limit") << QString(FormulaEvaluator::kMaxDepth - 1, u'(') + u"1"_qs
                                                     + QString(FormulaEvaluator::kMaxDepth - 1, u')')
                                              << QString() << 1.0;
    }
    void value()
    {
        QFETCH(QString, formula);
        QFETCH(QString, variables);
        QFETCH(double, expected);
        const Variables v = variablesOf(variables);
        const results::FormulaValue got = FormulaEvaluator::evaluate(formula, v.names, v.values);
        // QCOMPARE returns on failure, so the value is only checked once the error is empty, and a
        // failing row shows its message.
        QCOMPARE(got.error, QString());
        // The absolute tolerance absorbs rounding in tan, exp and the like. The failure text
        // prints 17 significant digits so the difference is visible.
        QVERIFY2(std::fabs(got.value - expected) < 1e-12, qPrintable(QString::number(got.value, 'g', 17)));
    }

    void functionsAllCovered()
    {
        // Each function the evaluator knows has its own row above, aliases included.
        const QStringList rows{u"cos"_qs, u"sin"_qs, u"tg"_qs, u"ctg"_qs, u"abs"_qs, u"sgn"_qs, u"sign"_qs,
                               u"sqrt"_qs, u"ln"_qs, u"exp"_qs, u"arcsin"_qs, u"arccos"_qs, u"arctg"_qs,
                               u"arctan"_qs, u"arcctg"_qs, u"sh"_qs, u"sinh"_qs, u"ch"_qs, u"cosh"_qs,
                               u"th"_qs, u"tanh"_qs, u"cth"_qs, u"coth"_qs, u"heaviside"_qs, u"h"_qs};
        // QStringList comparison is positional: the order must match functionNames(), and a new
        // function needs an entry here and a row in value_data.
        QCOMPARE(FormulaEvaluator::functionNames(), rows);
    }

    void error_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("variables");
        QTest::addColumn<QString>("expected");
        // Expected texts come from the evaluator's own builders, so a wording change does not
        // break the rows.
        const QString bad = FormulaEvaluator::formulaError();
        const QString number = FormulaEvaluator::numberError();
        QTest::newRow("empty") << QString() << QString() << bad;
        QTest::newRow("blanks only") << u"  "_qs << QString() << bad;
        QTest::newRow("operator at the end") << u"2+"_qs << QString() << bad;
        QTest::newRow("operator at the start") << u"*2"_qs << QString() << bad;
        QTest::newRow("leading plus") << u"+2"_qs << QString() << bad;
        // Contrasts with 3*(-2) in value_data: a minus right after an operator is refused.
        QTest::newRow("minus after an operator") << u"3*-2"_qs << QString() << bad;
        QTest::newRow("double minus") << u"--2"_qs << QString() << bad;
        QTest::newRow("unclosed parenthesis") << u"(2+3"_qs << QString() << bad;
        QTest::newRow("extra parenthesis") << u"2+3)"_qs << QString() << bad;
        QTest::newRow("empty parentheses") << u"()"_qs << QString() << bad;
        QTest::newRow("two operands") << u"2 3"_qs << QString() << bad;
        QTest::newRow("function without parentheses") << u"sqrt 4"_qs << QString() << bad;
        QTest::newRow("stray character") << u"2#3"_qs << QString() << bad;
        // The accented letter is not accepted in a name, so the whole formula is refused rather
        // than reported as an unknown name.
        QTest::newRow("accented name") << u"hemácias*2"_qs << QString() << bad;
        // A leading digit makes this a malformed number rather than an unknown name.
        QTest::newRow("name starting with a digit") << u"2hb"_qs << QString() << number;
        // A decimal point is refused in formulas, unlike in variablesOf's row text.
        QTest::newRow("decimal point") << u"1.5"_qs << QString() << number;
        QTest::newRow("two commas") << u"1,2,3"_qs << QString() << number;
        QTest::newRow("comma without decimals") << u"1,*2"_qs << QString() << number;
        QTest::newRow("exponent without digits") << u"1e"_qs << QString() << number;
        QTest::newRow("exponent sign without digits") << u"1e-"_qs << QString() << number;
        // 1e999 is beyond the double range, so it fails as a number while being read, not as an
        // overflow.
        QTest::newRow("number too large") << u"1e999"_qs << QString() << number;
        // Although 1/0 comes first, the malformed tail wins: the row requires the syntax error
        // over the division fault.
        QTest::newRow("malformed after a fault") << u"1/0+"_qs << QString() << bad;
        QTest::newRow("unknown name") << u"ht/xx"_qs << u"ht=1"_qs << FormulaEvaluator::unknownName(u"xx"_qs);
        QTest::newRow("unknown function") << u"sen(1)"_qs << QString() << FormulaEvaluator::unknownName(u"sen"_qs);
        QTest::newRow("101st variable unseen") << u"v101"_qs << QString() << FormulaEvaluator::unknownName(u"v101"_qs);
        QTest::newRow("division by zero") << u"ht/hb"_qs << u"hb=0;ht=36"_qs << FormulaEvaluator::divisionByZero();
        // The zero is computed (2-2), not written literally.
        QTest::newRow("division by a zero difference") << u"1/(hb-hb)"_qs << u"hb=2"_qs << FormulaEvaluator::divisionByZero();
        // Zero to a negative power is classed as division by zero, not as outside the domain.
        QTest::newRow("zero to a negative power") << u"0^(-1)"_qs << QString() << FormulaEvaluator::divisionByZero();
        QTest::newRow("square root of a negative") << u"sqrt(-1)"_qs << QString() << FormulaEvaluator::outsideDomain(u"sqrt"_qs);
        QTest::newRow("logarithm of zero") << u"ln(0)"_qs << QString() << FormulaEvaluator::outsideDomain(u"ln"_qs);
        QTest::newRow("arcsin above one") << u"arcsin(2)"_qs << QString() << FormulaEvaluator::outsideDomain(u"arcsin"_qs);
        QTest::newRow("cotangent of zero") << u"ctg(0)"_qs << QString() << FormulaEvaluator::outsideDomain(u"ctg"_qs);
        // The power operator reports its domain fault under the name "^".
        QTest::newRow("negative base, fractional power") << u"(-8)^0,5"_qs << QString() << FormulaEvaluator::outsideDomain(u"^"_qs);
        QTest::newRow("exp overflow") << u"exp(1000)"_qs << QString() << FormulaEvaluator::overflow();
        // 1e308*10 exceeds the largest double (about 1.8e308), so the product overflows.
        QTest::newRow("product overflow") << u"1e308*10"_qs << QString() << FormulaEvaluator::overflow();
        QTest::newRow("power overflow") << u"10^400"_qs << QString() << FormulaEvaluator::overflow();
        // xx/0 holds two faults; the unknown name on the left is the one reported.
        QTest::newRow("first fault kept") << u"xx/0"_qs << QString() << FormulaEvaluator::unknownName(u"xx"_qs);
        QTest::newRow("nesting beyond the limit") << QString(FormulaEvaluator::kMaxDepth, u'(') + u"1"_qs
                                                         + QString(FormulaEvaluator::kMaxDepth, u')')
                                                  << QString() << FormulaEvaluator::tooDeep();
        // 100000 unclosed '(' must give tooDeep, not formulaError: the depth limit is reported
        // before the missing ')'.
        QTest::newRow("deep nesting unclosed") << QString(100000, u'(') << QString() << FormulaEvaluator::tooDeep();
    }
    void error()
    {
        QFETCH(QString, formula);
        QFETCH(QString, variables);
        QFETCH(QString, expected);
        const Variables v = variablesOf(variables);
        // Only the error text is compared; the value is ignored here.
        QCOMPARE(FormulaEvaluator::evaluate(formula, v.names, v.values).error, expected);
    }

    // What a line receives: the value rounded to one decimal, written with a decimal comma.
    void written_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("expected");
        // 36/12*10 = 30 is written as "30", without ",0".
        QTest::newRow("ht/hb*10") << u"36/12*10"_qs << u"30"_qs;
        // 2,25 lies halfway and is rounded away from zero to 2,3; the next row gives -2,3 for
        // -2,25.
        QTest::newRow("2,25 rounds up") << u"4,5/2"_qs << u"2,3"_qs;
        QTest::newRow("-2,25 rounds down") << u"-4,5/2"_qs << u"-2,3"_qs;
        QTest::newRow("1,25 rounds up") << u"1,25"_qs << u"1,3"_qs;
        QTest::newRow("-1,25 rounds down") << u"-1,25"_qs << u"-1,3"_qs;
        QTest::newRow("just below a half") << u"1,249"_qs << u"1,2"_qs;
        // In doubles 4,35-2,1 may land just under 2,25, yet "2,3" is still required.
        QTest::newRow("binary noise below a half") << u"4,35-2,1"_qs << u"2,3"_qs;
        QTest::newRow("negative binary noise") << u"2,1-4,35"_qs << u"-2,3"_qs;
        QTest::newRow("thirds") << u"100/3"_qs << u"33,3"_qs;
        QTest::newRow("whole number without decimals") << u"12"_qs << u"12"_qs;
        QTest::newRow("one decimal") << u"12,5"_qs << u"12,5"_qs;
        QTest::newRow("tiny positive") << u"0,04"_qs << u"0"_qs;
        // -0,04 rounds to a negative zero, which must be written "0" without a minus.
        QTest::newRow("tiny negative, no minus zero") << u"-0,04"_qs << u"0"_qs;
        // Large values are written in full, with no exponent and no thousands separator.
        QTest::newRow("large") << u"123456789"_qs << u"123456789"_qs;
    }
    void written()
    {
        QFETCH(QString, formula);
        QFETCH(QString, expected);
        // No names are passed, so these formulas may hold only numbers.
        const results::FormulaValue got = FormulaEvaluator::evaluate(formula, {}, {});
        QCOMPARE(got.error, QString());
        QCOMPARE(results::formulaResultText(results::roundToOneDecimal(got.value)), expected);
    }
};

QTEST_GUILESS_MAIN(TestFormulaEvaluator)
#include "tst_formulaevaluator.moc"

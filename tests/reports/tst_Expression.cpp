/*
 * Data-driven Qt tests for the report expression language and the two formatting helpers it uses.
 * evaluate parses each source with Expression::parse, evaluates it against EmptyContext, where
 * every field, variable and aggregate is null, and compares values::displayText of the result.
 * When a row is marked to fail, it instead checks that a TemplateError carries the expected text
 * in a short message. formatFloat and formatDateTime call values::formatFloat and
 * values::formatDateTime directly, the latter always on 5 March 2026 at 09:07:04.
 */
#include "reports/engine/Expression.h"
#include "reports/engine/TemplateError.h"
#include "reports/engine/Values.h"

#include <QDateTime>
#include <QTest>

using namespace reports;

namespace {

// No rows, no variables: every field and variable is empty (NULL).
class EmptyContext : public EvalContext
{
public:
    // Returning a null QVariant here is what makes ds.CAMPO4 in the data rows an empty field; the
    // dataset and field names are ignored.
    QVariant field(const QString &, const QString &) const override { return {}; }
    QVariant variable(const QString &) const override { return {}; }
    // Aggregates are null too, so no row here can rely on SUM or COUNT.
    QVariant aggregate(Aggregate, const Expression *) const override { return {}; }
};

// Builds the long and deeply nested sources below: repeated("(", 3) gives "(((".
QString repeated(const QString &piece, int times)
{
    return piece.repeated(times);
}

} // namespace

class TestExpression : public QObject
{
    Q_OBJECT

private slots:
    void evaluate_data();
    void evaluate();
    void formatFloat_data();
    void formatFloat();
    void formatDateTime_data();
    void formatDateTime();
};

void TestExpression::evaluate_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected"); // printed value, or the error's text
    // fails tells evaluate which branch to expect. When it is true, parsing or evaluation must
    // throw TemplateError, and expected is only a piece of its message.
    QTest::addColumn<bool>("fails");

    // Fifty brackets and a hundred-term sum must still evaluate, so whatever limit refuses the
    // 20000 cases below has to lie above these.
    QTest::newRow("moderate nesting still works") << repeated(QStringLiteral("("), 50) + QStringLiteral("7")
                                                          + repeated(QStringLiteral(")"), 50)
                                                   << QStringLiteral("7") << false;
    QTest::newRow("moderate sum still works") << QStringLiteral("1") + repeated(QStringLiteral("+1"), 99)
                                              << QStringLiteral("100") << false;
    // Left to right gives (10-2)-3 = 5, where grouping from the right would give 10-(2-3) = 11;
    // 8/2/2 likewise gives 2 rather than 8.
    QTest::newRow("minus is left to right") << QStringLiteral("10-2-3") << QStringLiteral("5") << false;
    QTest::newRow("plus and minus mixed left to right") << QStringLiteral("10-2+3") << QStringLiteral("11") << false;
    QTest::newRow("division is left to right") << QStringLiteral("8/2/2") << QStringLiteral("2") << false;
    // 2*3+4 is 6+4 = 10, not 2*7 = 14; the mirrored 4+2*3 checks precedence when the product comes
    // second.
    QTest::newRow("times binds tighter than plus") << QStringLiteral("2*3+4") << QStringLiteral("10") << false;
    QTest::newRow("times binds tighter than plus on the right") << QStringLiteral("4+2*3") << QStringLiteral("10") << false;
    // The output uses a dot for thousands and a comma for decimals, so 1234.5 with '#,##0.00'
    // prints 1.234,50.
    QTest::newRow("FormatFloat takes the pattern first")
        << QStringLiteral("FormatFloat('#,##0.00', 1234.5)") << QStringLiteral("1.234,50") << false;
    // The argument '12,5' is text with a decimal comma; it is read as 12.5 and printed with two
    // decimals.
    QTest::newRow("FormatFloat of a text result")
        << QStringLiteral("FormatFloat('0.00', '12,5')") << QStringLiteral("12,50") << false;
    // Conditions decide which bands, signatures and highlights print: their edges matter.
    QTest::newRow("<= holds for equal numbers") << QStringLiteral("2 <= 2") << QStringLiteral("Sim") << false;
    // Sim and Não are how displayText prints a true and a false condition in these rows.
    QTest::newRow(">= holds for equal numbers") << QStringLiteral("2 >= 2") << QStringLiteral("Sim") << false;
    QTest::newRow("<= holds for equal texts") << QStringLiteral("'B' <= 'B'") << QStringLiteral("Sim") << false;
    QTest::newRow("< fails for equal numbers") << QStringLiteral("2 < 2") << QStringLiteral("Não") << false;
    QTest::newRow("<= fails for a greater number") << QStringLiteral("3 <= 2") << QStringLiteral("Não") << false;
    // ds.CAMPO4 is null in EmptyContext. Compared to a text it is unequal from either side and
    // equal only to the empty text, and <= 1 is false rather than treating null as zero.
    QTest::newRow("empty field = a text is false") << QStringLiteral("ds.CAMPO4 = 'X'") << QStringLiteral("Não") << false;
    QTest::newRow("a text = empty field is false") << QStringLiteral("'X' = ds.CAMPO4") << QStringLiteral("Não") << false;
    QTest::newRow("empty field <> a text is true") << QStringLiteral("ds.CAMPO4 <> 'X'") << QStringLiteral("Sim") << false;
    QTest::newRow("empty field = empty text is true") << QStringLiteral("ds.CAMPO4 = ''") << QStringLiteral("Sim") << false;
    QTest::newRow("empty field <= a number is false") << QStringLiteral("ds.CAMPO4 <= 1") << QStringLiteral("Não") << false;
    // Copy's start is 1-based: from position 2, three characters of ABCDEF are BCD.
    QTest::newRow("Copy counts from 1") << QStringLiteral("Copy('ABCDEF', 2, 3)") << QStringLiteral("BCD") << false;
    QTest::newRow("Copy from the first character") << QStringLiteral("Copy('01-0000001234', 1, 2)") << QStringLiteral("01")
                                                   << false;
    // Asking for 5 characters from position 3 of ABC yields only C, with no error.
    QTest::newRow("Copy past the end keeps what there is") << QStringLiteral("Copy('ABC', 3, 5)") << QStringLiteral("C")
                                                          << false;
    // Each 20000-deep or 20000-long source must end in a TemplateError that contains this text.
    QTest::newRow("20000 nested brackets overflowed the stack")
        << repeated(QStringLiteral("("), 20000) + QStringLiteral("1") + repeated(QStringLiteral(")"), 20000)
        << QStringLiteral("expressão longa ou aninhada demais") << true;
    QTest::newRow("flat sum of 20000 terms overflowed the stack")
        << QStringLiteral("1") + repeated(QStringLiteral("+1"), 19999)
        << QStringLiteral("expressão longa ou aninhada demais") << true;
    QTest::newRow("20000 minus signs overflowed the stack") << repeated(QStringLiteral("-"), 20000) + QStringLiteral("1")
                                                            << QStringLiteral("expressão longa ou aninhada demais") << true;
    // Chains of unary minus and not nest just like brackets, so they are held to the same limit.
    QTest::newRow("20000 nots overflowed the stack") << repeated(QStringLiteral("not "), 20000) + QStringLiteral("1")
                                                     << QStringLiteral("expressão longa ou aninhada demais") << true;
    // Nested Trim calls reach the same limit through their argument lists.
    QTest::newRow("nested function calls overflowed the stack")
        << repeated(QStringLiteral("Trim("), 20000) + QStringLiteral("'a'") + repeated(QStringLiteral(")"), 20000)
        << QStringLiteral("expressão longa ou aninhada demais") << true;
}

void TestExpression::evaluate()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QFETCH(bool, fails);
    try {
        // Parsing happens inside the try, so a refusal from parse and one from evaluate land in
        // the same catch.
        const Expression e = Expression::parse(source);
        // Reaching this line means nothing was thrown, so a row marked to fail stops here with "no
        // error".
        QVERIFY2(!fails, "no error");
        QCOMPARE(values::displayText(e.evaluate(EmptyContext())), expected);
    } catch (const TemplateError &err) {
        QVERIFY2(fails, qPrintable(err.message()));
        QVERIFY2(err.message().contains(expected), qPrintable(err.message()));
        // A message under 300 characters cannot quote a 20000-character source in full.
        QVERIFY2(err.message().size() < 300, "the message repeats the whole expression");
    }
}

void TestExpression::formatFloat_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("grouping and two decimals") << QStringLiteral("#,##0.00") << 1234.5 << QStringLiteral("1.234,50");
    // '0.##' keeps up to two decimals and drops trailing zeros: 12.5 prints 12,5, and 12.0 prints
    // 12 with no comma.
    QTest::newRow("optional decimals") << QStringLiteral("0.##") << 12.5 << QStringLiteral("12,5");
    QTest::newRow("optional decimals of a whole number leave no comma") << QStringLiteral("0.##") << 12.0 << QStringLiteral("12");
    QTest::newRow("optional decimals of a whole number with grouping")
        << QStringLiteral("#,##0.##") << 1234.0 << QStringLiteral("1.234");
    // printf-style patterns also use a decimal comma: %6.1f pads 3,1 to six characters.
    QTest::newRow("printf style") << QStringLiteral("%6.1f") << 3.14159 << QStringLiteral("   3,1");
    // -0.001 rounds to zero at two decimals and must print 0,00 with no minus sign; -0.04 with
    // %.1f likewise gives 0,0.
    QTest::newRow("negative rounding to zero printed -0,00") << QStringLiteral("0.00") << -0.001 << QStringLiteral("0,00");
    QTest::newRow("printf negative rounding to zero printed -0,0") << QStringLiteral("%.1f") << -0.04 << QStringLiteral("0,0");
    // Text around the digits is kept. R$ stays in front, a quoted literal after the number follows
    // it, and 1.25 rounds to 1,3.
    QTest::newRow("literal currency text was dropped") << QStringLiteral("R$ #,##0.00") << 10.0 << QStringLiteral("R$ 10,00");
    QTest::newRow("quoted literal after the number") << QStringLiteral("0.0' mg/dL'") << 1.25 << QStringLiteral("1,3 mg/dL");
    // A width of 999999999 yields a 100-character result, 1,00 right-justified, so the width is
    // capped at 100.
    QTest::newRow("huge printf width allocated gigabytes")
        << QStringLiteral("%999999999.2f") << 1.0 << QStringLiteral("1,00").rightJustified(100);
    // A precision of 999999999 gives 0,5 followed by 19 zeros, twenty decimals in all; a pattern
    // with forty zero decimals meets the same cap.
    QTest::newRow("huge printf precision allocated gigabytes")
        << QStringLiteral("%.999999999f") << 0.5 << QStringLiteral("0,") + QStringLiteral("5") + QString(19, u'0');
    QTest::newRow("many pattern decimals clamped to twenty")
        << QStringLiteral("0.") + QString(40, u'0') << 0.5 << QStringLiteral("0,5") + QString(19, u'0');
}

void TestExpression::formatFloat()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(values::formatFloat(pattern, value), expected);
}

void TestExpression::formatDateTime_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected"); // of 05/03/2026 09:07:04

    // In dd/mm/yyyy, mm is the month, 03. After an hour, mm means the minutes, 07, as nn always
    // does.
    QTest::newRow("date") << QStringLiteral("dd/mm/yyyy") << QStringLiteral("05/03/2026");
    QTest::newRow("minutes written nn") << QStringLiteral("hh:nn") << QStringLiteral("09:07");
    QTest::newRow("minutes written mm after the hour") << QStringLiteral("dd/mm/yyyy hh:mm") << QStringLiteral("05/03/2026 09:07");
    // The pattern 'd' plus 200000 '/x' yields '5', then 49 '/x', then a final '/': 1 + 98 + 1 =
    // 100 characters, so the output stops at 100.
    QTest::newRow("400000-character pattern took 19 s")
        << QStringLiteral("d") + repeated(QStringLiteral("/x"), 200000) << QStringLiteral("5") + repeated(QStringLiteral("/x"), 49) + u'/';
}

void TestExpression::formatDateTime()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // One fixed moment, 5 March 2026 at 09:07:04, so every expected string above can be written
    // out literally.
    QCOMPARE(values::formatDateTime(pattern, QDateTime(QDate(2026, 3, 5), QTime(9, 7, 4))), expected);
}

QTEST_MAIN(TestExpression)
#include "tst_Expression.moc"

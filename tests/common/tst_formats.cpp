/*
 * Pins the Brazilian text formats the screens use: a comma as the decimal mark and dots between
 * thousands. formatMoney and formatMoneyGrouped produce the output, parseNumber, parseMoney and
 * parseDate read what users type, and formatDate and formatTime produce display text. Each parse
 * is checked on three things together: the value, the success flag and the error text.
 */
#include "common/Formats.h"

#include <QTest>

// What a user types and what the screens show: one reading per keystroke pattern.
class TestFormats : public QObject
{
    Q_OBJECT
private slots:
    void formatMoney_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("grouped");
        QTest::newRow("thousands without separator") << 1234.5 << u"1234,50"_qs << u"1.234,50"_qs;
        QTest::newRow("zero") << 0.0 << u"0,00"_qs << u"0,00"_qs;
        QTest::newRow("negative") << -1234.5 << u"-1234,50"_qs << u"-1.234,50"_qs;
        QTest::newRow("rounds up at the second decimal") << 9.999 << u"10,00"_qs << u"10,00"_qs;
        // The double nearest 1.005 lies slightly below it, so multiplying by 100 and rounding
        // would give 1,00. This row requires the half cent, as written, to round up.
        QTest::newRow("half cent written 1,005 rounds up") << 1.005 << u"1,01"_qs << u"1,01"_qs;
        // -2.675 is also stored with a magnitude just below 2.675, yet it must round away from
        // zero to -2,68.
        QTest::newRow("negative half cent rounds away from zero") << -2.675 << u"-2,68"_qs << u"-2,68"_qs;
        QTest::newRow("below half a cent rounds down") << 0.994 << u"0,99"_qs << u"0,99"_qs;
        QTest::newRow("millions") << 1234567.891 << u"1234567,89"_qs << u"1.234.567,89"_qs;
    }
    void formatMoney()
    {
        QFETCH(double, value);
        QFETCH(QString, plain);
        QFETCH(QString, grouped);
        QCOMPARE(common::formatMoney(value), plain);
        QCOMPARE(common::formatMoneyGrouped(value), grouped);
    }

    void parseNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << u"15"_qs << true << 15.0;
        QTest::newRow("decimal comma") << u"12,34"_qs << true << 12.34;
        // A dot is read only as a thousands separator followed by exactly three digits. So "1.500"
        // is 1500, while "1.50", "1.5000" and "12.34" are refused.
        QTest::newRow("dot between thousands") << u"1.500"_qs << true << 1500.0;
        QTest::newRow("thousands and decimals") << u"1.234,56"_qs << true << 1234.56;
        QTest::newRow("millions") << u"1.234.567"_qs << true << 1234567.0;
        QTest::newRow("negative") << u"-2,5"_qs << true << -2.5;
        QTest::newRow("blanks around") << u"  7,5 "_qs << true << 7.5;
        QTest::newRow("dot as decimal point refused") << u"12.34"_qs << false << 0.0;
        QTest::newRow("dot in the wrong place refused") << u"1.50"_qs << false << 0.0;
        QTest::newRow("group of four digits refused") << u"1.5000"_qs << false << 0.0;
        QTest::newRow("two commas refused") << u"1,2,3"_qs << false << 0.0;
        QTest::newRow("dot after the comma refused") << u"1,500.00"_qs << false << 0.0;
        QTest::newRow("exponent refused") << u"1e5"_qs << false << 0.0;
        QTest::newRow("letters refused") << u"ABC"_qs << false << 0.0;
        QTest::newRow("empty refused") << QString() << false << 0.0;
    }
    void parseNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // good starts at the opposite of the expected flag, so the comparison below only passes if
        // parseNumber actually writes it.
        bool good = !ok;
        QString error;
        // Refused text yields 0.0, as every refusal row expects.
        QCOMPARE(common::parseNumber(text, &good, &error), value);
        QCOMPARE(good, ok);
        QCOMPARE(error.isEmpty(), ok);
        // A refusal quotes the trimmed text the user typed and mentions the comma, so the message
        // names the failed entry and hints at how to write it.
        if (!ok && !text.isEmpty())
            QVERIFY2(error.contains(text.trimmed()) && error.contains(u"vírgula"_qs), qPrintable(error));
    }

    // Money typed into a box: the cents as shown, never more decimals, never negative,
    // never absurd; each refusal says why.
    void parseMoney_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("why"); // a piece of the refusal
        // An empty box is accepted here as zero, while parseNumber refuses empty text.
        QTest::newRow("empty box is zero") << QString() << true << 0.0 << QString();
        QTest::newRow("cents") << u"246,80"_qs << true << 246.8 << QString();
        QTest::newRow("one decimal") << u"0,5"_qs << true << 0.5 << QString();
        QTest::newRow("thousands and cents") << u"1.000,01"_qs << true << 1000.01 << QString();
        QTest::newRow("the ceiling itself") << u"9.999.999,99"_qs << true << 9999999.99 << QString();
        QTest::newRow("three decimals refused") << u"1.000,005"_qs << false << 0.0 << u"dois decimais"_qs;
        // "1,000" is one with three decimals, not a thousand: the comma always starts the
        // decimals, and more than two are refused even when they are zeros.
        QTest::newRow("three zero decimals refused too") << u"1,000"_qs << false << 0.0 << u"dois decimais"_qs;
        QTest::newRow("negative refused") << u"-50,00"_qs << false << 0.0 << u"negativo"_qs;
        QTest::newRow("twenty digits refused") << u"99999999999999999999"_qs << false << 0.0 << u"máximo"_qs;
        // The ceiling is 9.999.999,99. One cent above it is refused with the same reason as an
        // overlong run of digits.
        QTest::newRow("just above the ceiling refused") << u"10.000.000,00"_qs << false << 0.0 << u"máximo"_qs;
        QTest::newRow("letters refused, named once") << u"abc0,65"_qs << false << 0.0 << u"vírgula"_qs;
    }
    void parseMoney()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        QFETCH(QString, why);
        // Set opposite the expectation, so a function that leaves the flag untouched fails.
        bool good = !ok;
        QString error;
        const double got = common::parseMoney(text, &good, &error);
        QCOMPARE(good, ok);
        QCOMPARE(got, value);
        QCOMPARE(error.isEmpty(), ok);
        // For accepted rows why is empty, and every string contains the empty string, so this
        // check only matters on refusals.
        QVERIFY2(error.contains(why), qPrintable(error));
        if (!ok)
            QCOMPARE(error.count(text.trimmed()), 1);
        if (ok) // shown as stored: the cents and nothing else
            QCOMPARE(common::formatMoney(got), common::formatMoney(value));
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("ordinary day") << u"15/03/2026"_qs << QDate(2026, 3, 15);
        QTest::newRow("leap day") << u"29/02/2024"_qs << QDate(2024, 2, 29);
        QTest::newRow("blanks around") << u" 01/12/2025 "_qs << QDate(2025, 12, 1);
        // Impossible days and months give a null QDate, which compares equal to QDate(), rather
        // than a date rolled into the next month.
        QTest::newRow("31 February refused") << u"31/02/2026"_qs << QDate();
        QTest::newRow("29 February of a common year refused") << u"29/02/2026"_qs << QDate();
        QTest::newRow("month 13 refused") << u"10/13/2026"_qs << QDate();
        QTest::newRow("day 32 refused") << u"32/01/2026"_qs << QDate();
        // A year-first layout with dashes is refused even though it names a valid day; only
        // day/month/year with slashes parses.
        QTest::newRow("month first refused") << u"2026-03-15"_qs << QDate();
        QTest::newRow("empty") << QString() << QDate();
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(common::parseDate(text), expected);
    }

    void formatDateAndTime_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QString>("timeText");
        // Day, month, hour, minute and second are each padded to two digits.
        QTest::newRow("leading zeros") << QDate(2026, 1, 5) << QTime(7, 3, 9) << u"05/01/2026"_qs << u"07:03:09"_qs;
        // A null date and a null time format to empty strings.
        QTest::newRow("empty values") << QDate() << QTime() << QString() << QString();
    }
    void formatDateAndTime()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QString, dateText);
        QFETCH(QString, timeText);
        QCOMPARE(common::formatDate(date), dateText);
        QCOMPARE(common::formatTime(time), timeText);
    }
};

// No widgets are involved, so a QCoreApplication suffices.
QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"

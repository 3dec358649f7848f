/*
 * Pins the helpers the reception uses when writing requisitions and notes. They cover requisition
 * numbers and codes built from a counter, provisional and completed patient codes, random web
 * passwords, age text computed from two dates, and amounts written out in Portuguese words. Every
 * helper is checked against fixed expected text except drawWebPassword, which is checked over many
 * draws.
 */
#include "common/AgeText.h"
#include "common/AmountInWords.h"
#include "common/ReceptionCodes.h"

#include <QSet>
#include <QTest>

// The numbers, age and amount texts the reception writes into requisitions and notes.
class TestReceptionHelpers : public QObject
{
    Q_OBJECT
private slots:
    void requisitionCode_data()
    {
        QTest::addColumn<QString>("post");
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("code");
        // requisitionNumber pads the counter with zeros to ten digits, and requisitionCode puts
        // the post and a dash before it. An empty post leaves the dash first.
        QTest::newRow("post 01 counter 1234") << u"01"_qs << qint64(1234) << u"0000001234"_qs << u"01-0000001234"_qs;
        QTest::newRow("first of a post") << u"001"_qs << qint64(1) << u"0000000001"_qs << u"001-0000000001"_qs;
        QTest::newRow("post without a code") << QString() << qint64(1) << u"0000000001"_qs << u"-0000000001"_qs;
        QTest::newRow("ten full digits") << u"9"_qs << qint64(9999999999) << u"9999999999"_qs << u"9-9999999999"_qs;
    }
    void requisitionCode()
    {
        QFETCH(QString, post);
        QFETCH(qint64, counter);
        QFETCH(QString, number);
        QFETCH(QString, code);
        QCOMPARE(common::requisitionNumber(counter), number);
        QCOMPARE(common::requisitionCode(post, counter), code);
    }

    void patientCode_data()
    {
        QTest::addColumn<QString>("codnet");
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<bool>("first");
        QTest::addColumn<int>("post");
        QTest::addColumn<QString>("provisional");
        QTest::addColumn<QString>("completed");
        // The provisional code is codnet, then X, then the counter padded to five digits. For the
        // very first person it is codnet followed by the counter padded to six digits, with no X.
        QTest::newRow("new person, counter 42, post 3")
            << u"0101"_qs << qint64(42) << false << 3 << u"0101X00042"_qs << u"0101300042"_qs;
        QTest::newRow("first person ever: six digits, no X")
            << u"0101"_qs << qint64(1) << true << 1 << u"0101000001"_qs << u"0101100001"_qs;
        // Completion keeps the leading codnet part, writes the post number in decimal where the X
        // or sixth digit stood, and keeps the last five digits. For example, "0101X00007" with
        // post 12 gives "0101" + "12" + "00007", eleven characters.
        QTest::newRow("post number with two digits")
            << u"0101"_qs << qint64(7) << false << 12 << u"0101X00007"_qs << u"01011200007"_qs;
        // A counter longer than five digits is kept whole in the provisional code, but completion
        // keeps only its last five: 123456 becomes 23456.
        QTest::newRow("counter beyond five digits keeps the last five")
            << u"0101"_qs << qint64(123456) << false << 2 << u"0101X123456"_qs << u"0101223456"_qs;
    }
    void patientCode()
    {
        QFETCH(QString, codnet);
        QFETCH(qint64, counter);
        QFETCH(bool, first);
        QFETCH(int, post);
        QFETCH(QString, provisional);
        QFETCH(QString, completed);
        QCOMPARE(common::patientCode(codnet, counter, first), provisional);
        QCOMPARE(common::completePatientCode(provisional, post), completed);
    }

    void webPassword()
    {
        const QString alphabet = QString::fromUtf16(common::kWebPasswordCharacters);
        // The character set is stored as UTF-16, hence fromUtf16, and holds 34 characters.
        QCOMPARE(alphabet.size(), 34);
        QSet<QChar> seen;
        QSet<QString> passwords;
        for (int i = 0; i < 2000; ++i) {
            const QString password = common::drawWebPassword();
            QCOMPARE(password.size(), 6);
            for (QChar c : password) {
                QVERIFY2(alphabet.contains(c), qPrintable(password));
                seen.insert(c);
            }
            passwords.insert(password);
        }
        // Every character is drawn, and 2000 draws out of 34^6 do not repeat.
        QCOMPARE(seen.size(), 34);
        // There are 34^6, about 1.54 billion, possible passwords. 2000 draws share one with a
        // chance near 0.13 percent, and 12000 drawn characters leave one of the 34 unseen with a
        // vanishingly small chance.
        QCOMPARE(passwords.size(), 2000);
    }

    void ageText_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("on");
        QTest::addColumn<QString>("age");
        // Whole years show with A once a year has passed; below that, whole months show with M,
        // and below that, days with D. A birthday counts from its own day on.
        QTest::newRow("24 years, birthday not yet reached") << QDate(2000, 5, 20) << QDate(2025, 5, 10) << u"24 A"_qs;
        QTest::newRow("on the birthday") << QDate(2000, 5, 10) << QDate(2025, 5, 10) << u"25 A"_qs;
        QTest::newRow("one month") << QDate(2025, 1, 25) << QDate(2025, 3, 5) << u"1 M"_qs;
        // Days across a month end borrow the length of the month before the later date: 28 - 20 +
        // 5 = 13 in 2025, and 29 - 20 + 5 = 14 in 2024.
        QTest::newRow("13 days across a 28-day February") << QDate(2025, 2, 20) << QDate(2025, 3, 5) << u"13 D"_qs;
        QTest::newRow("14 days across a 29-day February") << QDate(2024, 2, 20) << QDate(2024, 3, 5) << u"14 D"_qs;
        // 2100 is divisible by 100 but not by 400, so its February has 28 days.
        QTest::newRow("2100 is not a leap year") << QDate(2100, 2, 20) << QDate(2100, 3, 5) << u"13 D"_qs;
        // December has 31 days, so 31 - 20 + 5 = 16.
        QTest::newRow("December borrowed for a January day") << QDate(2024, 12, 20) << QDate(2025, 1, 5) << u"16 D"_qs;
        QTest::newRow("11 months") << QDate(2024, 4, 10) << QDate(2025, 3, 20) << u"11 M"_qs;
        QTest::newRow("first birthday is today") << QDate(2024, 3, 5) << QDate(2025, 3, 5) << u"1 A"_qs;
        QTest::newRow("a day past the first birthday") << QDate(2024, 3, 4) << QDate(2025, 3, 5) << u"1 A"_qs;
        // Above one year only whole years show, so 1 year and 11 months still reads 1 A.
        QTest::newRow("one year and eleven months") << QDate(2023, 4, 10) << QDate(2025, 3, 20) << u"1 A"_qs;
        QTest::newRow("a day short of two years") << QDate(2023, 3, 6) << QDate(2025, 3, 5) << u"1 A"_qs;
        QTest::newRow("second birthday is today") << QDate(2023, 3, 5) << QDate(2025, 3, 5) << u"2 A"_qs;
        // One day short of a year falls back to months: 11 whole months.
        QTest::newRow("a day short of one year") << QDate(2024, 3, 6) << QDate(2025, 3, 5) << u"11 M"_qs;
        QTest::newRow("born today") << QDate(2025, 3, 5) << QDate(2025, 3, 5) << u"0 D"_qs;
        // A birth date after the date of reference gives 0 D rather than a negative age.
        QTest::newRow("birth date in the future") << QDate(2025, 3, 10) << QDate(2025, 3, 5) << u"0 D"_qs;
        QTest::newRow("birth date a year ahead") << QDate(2026, 3, 1) << QDate(2025, 3, 5) << u"0 D"_qs;
    }
    void ageText()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, on);
        QFETCH(QString, age);
        QCOMPARE(common::ageText(birth, on), age);
    }

    void amountInWords_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << 0.0 << u"zero"_qs;
        QTest::newRow("one real") << 1.0 << u"um real"_qs;
        QTest::newRow("cem") << 100.0 << u"cem reais"_qs;
        QTest::newRow("cento e um") << 101.0 << u"cento e um reais"_qs;
        QTest::newRow("cento e dez") << 110.0 << u"cento e dez reais"_qs;
        // One thousand reads "um mil", not plain "mil". Groups are joined by a comma with no "e"
        // between them.
        QTest::newRow("one thousand reads um mil") << 1000.0 << u"um mil reais"_qs;
        QTest::newRow("groups joined by a comma") << 2345.0 << u"dois mil, trezentos e quarenta e cinco reais"_qs;
        QTest::newRow("units group of one") << 2001.0 << u"dois mil, um real"_qs;
        // An exact million or billion takes "de reais". When lower groups follow, as in 1002000,
        // the last group leads straight into "reais".
        QTest::newRow("one million de reais") << 1000000.0 << u"um milhão de reais"_qs;
        QTest::newRow("millions plural") << 3000000.0 << u"três milhões de reais"_qs;
        QTest::newRow("million with thousands") << 1002000.0 << u"um milhão, dois mil reais"_qs;
        QTest::newRow("billion") << 1000000000.0 << u"um bilhão de reais"_qs;
        QTest::newRow("largest") << 999999999999999.0
                                 << u"novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, "
                                    "novecentos e noventa e nove milhões, novecentos e noventa e nove mil, "
                                    "novecentos e noventa e nove reais"_qs;
        // Beyond 999 trillion the whole result is this refusal text.
        QTest::newRow("sixteen digits refused") << 1000000000000000.0 << u"Erro: valor superior a 999 trilhões."_qs;
        QTest::newRow("reais and cents") << 21.05 << u"vinte e um reais e cinco centavos"_qs;
        QTest::newRow("cents only") << 0.50 << u"cinquenta centavos"_qs;
        QTest::newRow("one cent") << 0.01 << u"um centavo"_qs;
        QTest::newRow("one real and cents") << 1.25 << u"um real e vinte e cinco centavos"_qs;
        QTest::newRow("teen cents") << 3.17 << u"três reais e dezessete centavos"_qs;
        // 0.125 is exactly 12.5 cents and rounds to the even 12, while 13.5 cents rounds to the
        // even 14. This is half to even, unlike formatMoney's half away from zero, so the same
        // value can differ by a cent between the two.
        QTest::newRow("half cent to even, down") << 0.125 << u"doze centavos"_qs;
        QTest::newRow("half cent to even, up") << 0.135 << u"quatorze centavos"_qs;
        // 1.999 rounds to 200 cents, which carry into two reais with no centavos part.
        QTest::newRow("cents rounding to a whole real carry") << 1.999 << u"dois reais"_qs;
        // A negative value gets "menos" before the words for its magnitude.
        QTest::newRow("negative value") << -2.5 << u"menos dois reais e cinquenta centavos"_qs;
        QTest::newRow("negative beyond the limit: the refusal alone")
            << -1000000000000000.0 << u"Erro: valor superior a 999 trilhões."_qs;
        // -0.004 rounds to zero cents, and zero is written without a sign.
        QTest::newRow("negative below half a cent: zero, not menos zero") << -0.004 << u"zero"_qs;
    }
    void amountInWords()
    {
        QFETCH(double, value);
        QFETCH(QString, words);
        QCOMPARE(common::amountInWords(value), words);
    }
};

// Only text is produced here, so no widgets or QApplication are needed.
QTEST_GUILESS_MAIN(TestReceptionHelpers)
#include "tst_receptionhelpers.moc"

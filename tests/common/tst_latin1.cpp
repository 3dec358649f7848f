/*
 * Checks Latin-1 handling of typed text. toUpperLatin1 raises case without leaving Latin-1, and
 * writeLatin1File refuses text it cannot encode, naming the offending character whole.
 * firstNonLatin1 gives the index of the first such character, or -1, and characterAt reads the
 * character starting at an index.
 */
#include "common/Latin1.h"

#include <QTemporaryDir>
#include <QTest>

class TestLatin1 : public QObject
{
    Q_OBJECT
private slots:
    // What forcing upper case does to what is typed: Latin-1 text stays Latin-1.
    void toUpperLatin1_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain letters") << u"glicose"_qs << u"GLICOSE"_qs;
        QTest::newRow("accents") << u"ação à ü ç ñ"_qs << u"AÇÃO À Ü Ç Ñ"_qs;
        QTest::newRow("micro sign stays") << u"µg/dL"_qs << u"µG/DL"_qs;
        QTest::newRow("y diaeresis stays") << u"ÿ"_qs << u"ÿ"_qs;
        QTest::newRow("sharp s stays") << u"straße"_qs << u"STRAßE"_qs;
        QTest::newRow("already upper") << u"NÃO"_qs << u"NÃO"_qs;
    }
    void toUpperLatin1()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const QString upper = common::toUpperLatin1(typed);
        QCOMPARE(upper, expected);
        QCOMPARE(common::firstNonLatin1(upper), qsizetype(-1));
    }

    // The character a refusal names is the one the user typed, whole.
    void refusedCharacterIsNamedWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("euro sign") << u"R$ 10 €"_qs << u"€"_qs;
        // This emoji takes two UTF-16 units, a surrogate pair, so characterAt must return both
        // units, not just the first.
        QTest::newRow("emoji of two units") << u"OK 😀 FIM"_qs << u"😀"_qs;
        // Here the pair is the last two units of the string.
        QTest::newRow("emoji at the end") << u"OK 😀"_qs << u"😀"_qs;
    }
    void refusedCharacterIsNamedWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        QCOMPARE(common::characterAt(text, common::firstNonLatin1(text)), named);

        // QTemporaryDir removes itself and anything written into it when destroyed.
        QTemporaryDir dir;
        QString error;
        QCOMPARE(common::writeLatin1File(dir.filePath(u"x.txt"_qs), text, &error), false);
        // The character must appear between single quotes in the message.
        QVERIFY2(error.contains(u"'"_qs + named + u"'"_qs), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestLatin1)
#include "tst_latin1.moc"

/*
 * Tests results::DefineLimits::limits against two define rows for GLI, created once in
 * initTestCase and shared by every data row. Each case gives an exam and a control text, then
 * checks whether a pair is returned and, if so, its lower and upper values.
 */
#include "TestDatabase.h"

#include "results/DefineLimits.h"

#include <QTest>

class TestDefineLimits : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<TestDatabase>();
        data::Db &db = m_fixture->db();
        // Control 1 carries both limits; control 2 below has only text, so its lim and lsm columns
        // are left unset.
        db.exec(u"insert into define (c_exame, controle, lim, lsm) values ('GLI', 1, 70, 99)"_qs);
        db.exec(u"insert into define (c_exame, controle, texto) values ('GLI', 2, 'SEM LIMITES')"_qs);
    }
    void cleanupTestCase() { m_fixture.reset(); }

    void limits_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QVariant>("lim");
        QTest::addColumn<QVariant>("lsm");
        QTest::newRow("defined line") << u"GLI"_qs << u"1"_qs << true << QVariant(70.0) << QVariant(99.0);
        // Surrounding blanks in the control text still find control 1.
        QTest::newRow("control with blanks") << u"GLI"_qs << u" 1 "_qs << true << QVariant(70.0) << QVariant(99.0);
        // A row that exists but has no limits is still found, with both values empty QVariants.
        QTest::newRow("line without limits") << u"GLI"_qs << u"2"_qs << true << QVariant() << QVariant();
        QTest::newRow("no such line") << u"GLI"_qs << u"9"_qs << false << QVariant() << QVariant();
        QTest::newRow("no such exam") << u"XYZ"_qs << u"1"_qs << false << QVariant() << QVariant();
        // A control that is not a number is reported as not found rather than matching a row.
        QTest::newRow("control not a number") << u"GLI"_qs << u"A"_qs << false << QVariant() << QVariant();
    }
    void limits()
    {
        QFETCH(QString, exam);
        QFETCH(QString, control);
        QFETCH(bool, found);
        QFETCH(QVariant, lim);
        QFETCH(QVariant, lsm);
        // A new DefineLimits is built per data row over the same shared database.
        results::DefineLimits source(m_fixture->db());
        const auto got = source.limits(exam, control);
        QCOMPARE(got.has_value(), found);
        // The pair is compared only when one is expected; an absent optional has no first or
        // second to read.
        if (found) {
            QCOMPARE(got->first, lim);
            QCOMPARE(got->second, lsm);
        }
    }
};

QTEST_GUILESS_MAIN(TestDefineLimits)
#include "tst_definelimits.moc"

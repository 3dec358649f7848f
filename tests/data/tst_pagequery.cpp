/*
 * Checks data::PageQuery against a plain ordered select on a database filled once for all tests.
 * initTestCase seeds 3,000 requisitions and seven named ones. Each firstStartingWith row builds a
 * PageQuery with a list condition and one order column, gets the expected first id from
 * expectedId, and compares it with the last value of the position that firstStartingWith returns.
 * alphabeticalOrder reads the seven named rows two at a time with first, positionOf and after.
 * typedColumnNameIsRefused expects a DbError when the searched column is not a bare name.
 */
#include "TestDatabase.h"

#include "data/DatabaseSetup.h"
#include "data/Db.h"
#include "data/PageQuery.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Finding the first row that begins with what was typed, in the list's order, whether
// few rows or thousands begin with it and whichever column the list is ordered by.
class TestPageQuery : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_database;

    // Valid only between initTestCase and cleanupTestCase; m_database is null before and after.
    data::Db &db() { return m_database->db(); }

    // The answer the plain query gives: every matching row, ordered, the first one.
    QVariant expectedId(const data::PageQuery &query, const QString &column, const QString &prefix, const QString &where)
    {
        QStringList order;
        // Rebuilds the list's order with descending columns putting nulls last and ascending ones
        // nulls first, so the test requires PageQuery to place the missing dates the same way.
        for (const auto &o : query.order())
            order << o.column + (o.descending ? u" desc nulls last"_s : u" asc nulls first"_s);
        // ID breaks ties in the direction of the last order column, so rows with equal values
        // still have exactly one first row; the dates repeat every 50 requisitions.
        order << u"ID"_s + (query.order().last().descending ? u" desc"_s : u" asc"_s);
        // Column and condition are pasted into the text, so only the fixed names of the data table
        // reach here; the prefix travels as parameter :p, and an empty where leaves just the
        // starting with test.
        const data::Rows rows = db().query(u"select id from paciente where %1%2 starting with :p order by %3"_s.arg(
                                               where.isEmpty() ? QString() : where + u" and "_s, column,
                                               order.join(u", "_s)),
                                           {{u"p"_s, prefix}});
        // An invalid QVariant marks that no row begins with the prefix; otherwise this is the id
        // of the first ordered row.
        return rows.isEmpty() ? QVariant() : rows.value(0, 0);
    }

private slots:
    void initTestCase()
    {
        // The tests only read, so the rows seeded here serve every data row of every test.
        m_database = std::make_unique<TestDatabase>();
        // Creates the schema with default initial values before any insert.
        data::DatabaseSetup::prepare(db(), data::InitialValues{});
        // 3,000 requisitions. Patient numbers "A…" (1,500 of them) are many; "B7…" few.
        // Names run against the numbers, so the first name of a prefix is its last
        // number: reading only the first numbers of a prefix finds the wrong row. Every
        // seventh date is missing; every third requisition is paid.
        db().executeScript(uR"(set term ^ ;
execute block as declare i integer = 0; begin
  while (i < 3000) do begin
    insert into paciente (codigo_int, paciente, nome, d_cadastro, pago)
      values ('001-' || lpad(:i, 10, '0'),
              iif(mod(:i, 2) = 0, 'A', 'B') || lpad(:i, 5, '0'),
              'NOME ' || lpad(3000 - :i, 5, '0'),
              iif(mod(:i, 7) = 0, null, dateadd(mod(:i, 50) day to date '2020-01-01')),
              iif(mod(:i, 3) = 0, 'SIM', 'NÃO'));
    i = i + 1;
  end
end^
set term ; ^
)"_s);
        // Names with accents and cedilla, and one in lower case, for the alphabetical order.
        int n = 5000;
        // The seven rows share paciente 'X' so alphabeticalOrder can select only them; their codes
        // run from 002-5000 to 002-5006, apart from the 001- codes above.
        for (const QString &name : {u"ÁCIDO FÓLICO"_s, u"ACIDO URICO"_s, u"ácido úrico b"_s, u"ÇA"_s, u"CÁLCIO TOTAL"_s,
                                    u"CREATINOFOSFOQUINASE"_s, u"BETA"_s})
            db().exec(u"insert into paciente (codigo_int, paciente, nome) values (:c, 'X', :n)"_s,
                      {{u"c"_s, u"002-%1"_s.arg(n++)}, {u"n"_s, name}});
    }
    // Releases the database after the last test.
    void cleanupTestCase() { m_database.reset(); }

    void firstStartingWith_data()
    {
        // orderColumn and descending give the list's single order, where is its own condition,
        // column and prefix describe the search, and found says whether any row matches.
        QTest::addColumn<QString>("orderColumn");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("found");

        // A matches the 1,500 even i; names run against numbers, so by name ascending the first is
        // i = 2998 (NOME 00002, A02998), and descending it is i = 0 (NOME 03000).
        QTest::newRow("many, by name") << u"NOME"_s << false << QString() << u"PACIENTE"_s << u"A"_s << true;
        QTest::newRow("many, by name descending") << u"NOME"_s << true << QString() << u"PACIENTE"_s << u"A"_s << true;
        // B007 matches the odd i from 701 to 799, 50 rows.
        QTest::newRow("few, by name") << u"NOME"_s << false << QString() << u"PACIENTE"_s << u"B007"_s << true;
        QTest::newRow("few, by name descending") << u"NOME"_s << true << QString() << u"PACIENTE"_s << u"B007"_s << true;
        // B00777 is only i = 777.
        QTest::newRow("one") << u"NOME"_s << false << QString() << u"PACIENTE"_s << u"B00777"_s << true;
        QTest::newRow("none") << u"NOME"_s << false << QString() << u"PACIENTE"_s << u"C"_s << false;
        // pago = 'SIM' keeps every third i, so A now means the multiples of 6, 500 rows.
        QTest::newRow("many, list's own condition") << u"NOME"_s << false << u"pago = 'SIM'"_s << u"PACIENTE"_s << u"A"_s << true;
        QTest::newRow("few, list's own condition") << u"NOME"_s << true << u"pago = 'SIM'"_s << u"PACIENTE"_s << u"B007"_s << true;
        // B00001 is only i = 1, which is not a multiple of 3, so the condition removes it and
        // nothing is found.
        QTest::newRow("prefix only the condition leaves out") << u"NOME"_s << false << u"pago = 'SIM'"_s << u"PACIENTE"_s << u"B00001"_s << false;
        // Every seeded name begins with NOME, so all 3,000 match; ascending puts nulls first, so a
        // row without a date comes first, picked by ID.
        QTest::newRow("many, by a date with gaps") << u"D_CADASTRO"_s << false << QString() << u"NOME"_s << u"NOME"_s << true;
        QTest::newRow("many, by a date descending") << u"D_CADASTRO"_s << true << QString() << u"NOME"_s << u"NOME 0"_s << true;
        // NOME 0299 matches names 02990 to 02999, i from 1 to 10; i = 7 has no date, so with nulls
        // first it is the expected row.
        QTest::newRow("few, by a date") << u"D_CADASTRO"_s << false << QString() << u"NOME"_s << u"NOME 0299"_s << true;
        // NOME 01 matches names 01000 to 01999, i from 1001 to 2000; ascending the first is NOME
        // 01000 at i = 2000, descending NOME 01999 at i = 1001.
        QTest::newRow("the column of the order") << u"NOME"_s << false << QString() << u"NOME"_s << u"NOME 01"_s << true;
        QTest::newRow("the column of the order, descending") << u"NOME"_s << true << QString() << u"NOME"_s << u"NOME 01"_s << true;
        // The name is searched letter by letter, accents and case included, in the
        // alphabetical order of the list.
        QTest::newRow("plain letters skip the accented name") << u"NOME"_s << false << QString() << u"NOME"_s << u"AC"_s << true;
        // Only ÁCIDO FÓLICO begins with ÁC, and the alphabetical order places it first in the
        // list.
        QTest::newRow("accented prefix") << u"NOME"_s << false << QString() << u"NOME"_s << u"ÁC"_s << true;
        // Only the lower case ácido úrico b begins with ác.
        QTest::newRow("lower case as stored") << u"NOME"_s << false << QString() << u"NOME"_s << u"ác"_s << true;
        QTest::newRow("cedilla") << u"NOME"_s << true << QString() << u"NOME"_s << u"Ç"_s << true;
        // C matches CÁLCIO TOTAL and CREATINOFOSFOQUINASE but not ÇA; descending,
        // CREATINOFOSFOQUINASE comes first.
        QTest::newRow("plain C, descending") << u"NOME"_s << true << QString() << u"NOME"_s << u"C"_s << true;
        // No stored name begins with ÉT, so both answers are empty.
        QTest::newRow("no accented match") << u"NOME"_s << false << QString() << u"NOME"_s << u"ÉT"_s << false;
    }
    void firstStartingWith()
    {
        QFETCH(QString, orderColumn);
        QFETCH(bool, descending);
        QFETCH(QString, where);
        QFETCH(QString, column);
        QFETCH(QString, prefix);
        QFETCH(bool, found);

        // The list's own condition goes to the constructor; an empty QString means no condition.
        data::PageQuery query(u"paciente"_s, where);
        query.setOrder({{orderColumn, descending}});
        // The expectation is built from the order already set on query, so both sides sort alike.
        const QVariant expected = expectedId(query, column, prefix, where);
        // Guards the data row itself: found must agree with what the plain query sees.
        QCOMPARE(expected.isValid(), found);
        // The last entry of the position is the row's id; an empty list means no row.
        const QVariantList position = query.firstStartingWith(db(), column, prefix);
        QCOMPARE(position.isEmpty(), !found);
        if (found)
            QCOMPARE(position.last().toLongLong(), expected.toLongLong());
    }

    // Names in the order a Portuguese reader expects, read by pages in both directions.
    void alphabeticalOrder_data()
    {
        QTest::addColumn<bool>("descending");
        QTest::newRow("ascending") << false;
        QTest::newRow("descending") << true;
    }
    void alphabeticalOrder()
    {
        QFETCH(bool, descending);
        // paciente = 'X' limits the list to the seven named rows.
        data::PageQuery query(u"paciente"_s, u"paciente = 'X'"_s);
        query.setOrder({{u"NOME"_s, descending}});
        QStringList read;
        // Pages of two give four pages for seven rows, and one page edge falls between ACIDO URICO
        // and ácido úrico b.
        data::Rows page = query.first(db(), 2);
        while (page.size() > 0) {
            for (int i = 0; i < page.size(); ++i)
                read << page.text(i, u"NOME"_s);
            // Each next page starts after the last row read; an empty page ends the loop.
            page = query.after(db(), query.positionOf(page, page.size() - 1), 2);
        }
        // Á, A and á sort together before B, and Ç sits among the C names before CÁLCIO TOTAL.
        QStringList expected{u"ÁCIDO FÓLICO"_s, u"ACIDO URICO"_s,  u"ácido úrico b"_s,         u"BETA"_s,
                             u"ÇA"_s,           u"CÁLCIO TOTAL"_s, u"CREATINOFOSFOQUINASE"_s};
        if (descending)
            std::reverse(expected.begin(), expected.end());
        QCOMPARE(read, expected);
    }

    void typedColumnNameIsRefused()
    {
        data::PageQuery query(u"paciente"_s);
        query.setOrder({{u"NOME"_s}});
        // firstStartingWith must refuse a column that is not a plain name by throwing DbError.
        QVERIFY_THROWS_EXCEPTION(data::DbError, query.firstStartingWith(db(), u"nome; drop table paciente"_s, u"A"_s));
    }
};

QTEST_GUILESS_MAIN(TestPageQuery)
#include "tst_pagequery.moc"

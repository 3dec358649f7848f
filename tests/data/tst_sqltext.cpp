/*
 * Table tests for three text helpers. columnOfMarker names the column that a given question mark
 * is compared with or assigned to. toPositional turns :name parameters into question marks and
 * lists the names in order, and splitScript cuts a script into statements. Each helper has a _data
 * function of rows and a test that fetches them and compares one call's result.
 */
#include "data/SqlText.h"

#include <QTest>

class TestSqlText : public QObject
{
    Q_OBJECT
private slots:
    // The column a refusal of a too long text names.
    void columnOfMarker_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("marker");
        QTest::addColumn<QString>("column");
        // Markers count from zero, so 1 is the second question mark; it pairs with the second
        // column of the insert list, returned in upper case.
        QTest::newRow("insert by place") << u"insert into logs (usuario, atividade) values (?, ?)"_qs << 1 << u"ATIVIDADE"_qs;
        // The commas in coalesce(?, 1) and in 'x,y' must not shift the count: marker 1 is the
        // third value, so the column is C.
        QTest::newRow("insert after a function call")
            << u"insert into t (a, b, c) values (coalesce(?, 1), 'x,y', ?)"_qs << 1 << u"C"_qs;
        QTest::newRow("update set") << u"update paciente set nome = ? where id = ?"_qs << 0 << u"NOME"_qs;
        // A table prefix such as x. is dropped from the column.
        QTest::newRow("where equal") << u"select * from t where x.nome=? and b = 1"_qs << 0 << u"NOME"_qs;
        QTest::newRow("where different") << u"select * from t where a <> ?"_qs << 0 << u"A"_qs;
        QTest::newRow("starting with") << u"select * from t where nome starting with ?"_qs << 0 << u"NOME"_qs;
        QTest::newRow("like") << u"select * from t where nome LIKE ?"_qs << 0 << u"NOME"_qs;
        // The quoted '?' is no marker, so marker 1 is the one after b =.
        QTest::newRow("question mark in a literal skipped")
            << u"select '?' from t where a = ? and b = ?"_qs << 1 << u"B"_qs;
        // With no column in front of the marker an empty string is expected, and the same holds
        // for a marker past the last one.
        QTest::newRow("no column before") << u"select coalesce(?, 1) from t"_qs << 0 << QString();
        QTest::newRow("no such marker") << u"select 1 from t"_qs << 0 << QString();
    }
    void columnOfMarker()
    {
        QFETCH(QString, sql);
        QFETCH(int, marker);
        QFETCH(QString, column);
        QCOMPARE(data::columnOfMarker(sql, marker), column);
    }

    void positional_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("names");
        // Names keep their order of appearance, one per question mark.
        QTest::newRow("two names") << u"select * from logs where data >= :idata and data <= :fdata"_qs
                                   << u"select * from logs where data >= ? and data <= ?"_qs
                                   << QStringList{u"idata"_qs, u"fdata"_qs};
        // Names come back in lower case, so :v and :V both give v and each becomes its own marker.
        QTest::newRow("same name twice") << u"where a = :v or b = :V"_qs << u"where a = ? or b = ?"_qs
                                         << QStringList{u"v"_qs, u"v"_qs};
        // Text inside single quotes is copied unchanged.
        QTest::newRow("colon inside a literal") << u"select ':x' from t where a = :y"_qs
                                                << u"select ':x' from t where a = ?"_qs << QStringList{u"y"_qs};
        // A doubled quote stays inside the literal, so :b is not read as a parameter.
        QTest::newRow("doubled quote in a literal") << u"select 'a'':b' from t where c = :c"_qs
                                                    << u"select 'a'':b' from t where c = ?"_qs
                                                    << QStringList{u"c"_qs};
        // Line and block comments are copied, but their colons start no parameter.
        QTest::newRow("colon in comments") << u"select 1 -- :no\nfrom t /* :nope */ where a = :yes"_qs
                                           << u"select 1 -- :no\nfrom t /* :nope */ where a = ?"_qs
                                           << QStringList{u"yes"_qs};
        // A colon inside quotes gives no names at all.
        QTest::newRow("time literal is no parameter") << u"select '10:30' from t"_qs << u"select '10:30' from t"_qs
                                                      << QStringList{};
    }
    void positional()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QStringList, names);
        const data::PositionalSql p = data::toPositional(sql);
        QCOMPARE(p.sql, expected);
        QCOMPARE(p.names, names);
    }

    void splitScript_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        // Statements come back without their closing semicolon.
        QTest::newRow("plain") << u"create table a (x integer);\ncreate table b (y integer);"_qs
                               << QStringList{u"create table a (x integer)"_qs, u"create table b (y integer)"_qs};
        // A semicolon inside quotes does not end the statement.
        QTest::newRow("semicolon in literal") << u"insert into a values ('x;y');"_qs
                                              << QStringList{u"insert into a values ('x;y')"_qs};
        // set term switches the terminator to ^ and back; the set term lines yield no statement,
        // and the semicolon in the trigger body stays inside it.
        QTest::newRow("set term for a trigger")
            << u"set term ^ ;\ncreate trigger t for a before insert as begin new.x = 1; end^\nset term ; ^\ncreate table c (z integer);"_qs
            << QStringList{u"create trigger t for a before insert as begin new.x = 1; end"_qs,
                           u"create table c (z integer)"_qs};
        // Comments are removed, including ones that hold semicolons.
        QTest::newRow("comments dropped") << u"-- header; with semicolon\n/* block; */ create table d (w integer);"_qs
                                          << QStringList{u"create table d (w integer)"_qs};
    }
    void splitScript()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        // Both sides are simplified so whitespace and line breaks take no part in the comparison.
        QStringList got = data::splitScript(script);
        for (QString &s : got)
            s = s.simplified();
        for (QString &s : statements)
            s = s.simplified();
        QCOMPARE(got, statements);
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"

#include "data/SqlText.h"

#include <QTest>

class TestSqlText : public QObject
{
    Q_OBJECT
private slots:
    void positional_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two names") << u"select * from logs where data >= :idata and data <= :fdata"_qs
                                   << u"select * from logs where data >= ? and data <= ?"_qs
                                   << QStringList{u"idata"_qs, u"fdata"_qs};
        QTest::newRow("same name twice") << u"where a = :v or b = :V"_qs << u"where a = ? or b = ?"_qs
                                         << QStringList{u"v"_qs, u"v"_qs};
        QTest::newRow("colon inside a literal") << u"select ':x' from t where a = :y"_qs
                                                << u"select ':x' from t where a = ?"_qs << QStringList{u"y"_qs};
        QTest::newRow("doubled quote in a literal") << u"select 'a'':b' from t where c = :c"_qs
                                                    << u"select 'a'':b' from t where c = ?"_qs
                                                    << QStringList{u"c"_qs};
        QTest::newRow("colon in comments") << u"select 1 -- :no\nfrom t /* :nope */ where a = :yes"_qs
                                           << u"select 1 -- :no\nfrom t /* :nope */ where a = ?"_qs
                                           << QStringList{u"yes"_qs};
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
        QTest::newRow("plain") << u"create table a (x integer);\ncreate table b (y integer);"_qs
                               << QStringList{u"create table a (x integer)"_qs, u"create table b (y integer)"_qs};
        QTest::newRow("semicolon in literal") << u"insert into a values ('x;y');"_qs
                                              << QStringList{u"insert into a values ('x;y')"_qs};
        QTest::newRow("set term for a trigger")
            << u"set term ^ ;\ncreate trigger t for a before insert as begin new.x = 1; end^\nset term ; ^\ncreate table c (z integer);"_qs
            << QStringList{u"create trigger t for a before insert as begin new.x = 1; end"_qs,
                           u"create table c (z integer)"_qs};
        QTest::newRow("comments dropped") << u"-- header; with semicolon\n/* block; */ create table d (w integer);"_qs
                                          << QStringList{u"create table d (w integer)"_qs};
    }
    void splitScript()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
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

#include "TestDatabase.h"

#include "data/Db.h"

#include <QTest>

using data::DbError;
using data::Params;
using data::Rows;

class TestDb : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestDatabase> m_fixture;
    data::Db &db() { return m_fixture->db(); }

private slots:
    void initTestCase() { m_fixture = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { m_fixture.reset(); }

    void insertWithoutIdFillsId_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("table");
        QTest::newRow("PACIENTE") << u"insert into paciente (codigo_int, nome) values ('001-0000000001', 'ANA')"_qs
                                  << u"paciente"_qs;
        QTest::newRow("RESULTDIA") << u"insert into resultdia (codigo_int, c_exame) values ('001-0000000001', 'GLI')"_qs
                                   << u"resultdia"_qs;
        QTest::newRow("LOGS") << u"insert into logs (atividade) values ('X')"_qs << u"logs"_qs;
        QTest::newRow("CAIXA") << u"insert into caixa (doc) values ('D1')"_qs << u"caixa"_qs;
        QTest::newRow("SENHAS") << u"insert into senhas (usuario) values ('IDTEST')"_qs << u"senhas"_qs;
    }
    void insertWithoutIdFillsId()
    {
        QFETCH(QString, insert);
        QFETCH(QString, table);
        QCOMPARE(db().exec(insert), 1);
        const qint64 nullIds = db().scalarInt(u"select count(*) from "_qs + table + u" where id is null"_qs);
        QCOMPARE(nullIds, 0);
        QVERIFY(db().scalarInt(u"select max(id) from "_qs + table) > 0);
    }

    void accentsRoundTrip_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("varchar NÃO") << u"nome"_qs << u"NÃO"_qs;
        QTest::newRow("varchar SEÇÃO") << u"nome"_qs << u"SEÇÃO DE BIOQUÍMICA"_qs;
        QTest::newRow("varchar all accents") << u"nome"_qs << u"àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ"_qs;
        QTest::newRow("blob text NÃO") << u"obs"_qs << u"NÃO"_qs;
        QTest::newRow("blob text long") << u"obs"_qs << QString(u"SEÇÃO "_qs).repeated(20000);
    }
    void accentsRoundTrip()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        const QString code = QString::fromLatin1(QTest::currentDataTag()).left(20);
        db().exec(u"insert into paciente (codigo_int, "_qs + column + u") values (:c, :t)"_qs,
                  {{u"c"_qs, code}, {u"t"_qs, text}});
        const QVariant back = db().scalar(u"select "_qs + column + u" from paciente where codigo_int = :c"_qs,
                                          {{u"c"_qs, code}});
        QCOMPARE(back.toString(), text);
    }

    void characterOutsideLatin1IsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("euro sign") << u"R$ 10 €"_qs;
        QTest::newRow("polish l") << u"ŁÓDŹ"_qs;
        QTest::newRow("emoji") << u"OK 😀"_qs;
    }
    void characterOutsideLatin1IsRefused()
    {
        QFETCH(QString, text);
        const qint64 before = db().scalarInt(u"select count(*) from logs"_qs);
        try {
            db().exec(u"insert into logs (atividade) values (:t)"_qs, {{u"t"_qs, text}});
            QFAIL("a character outside Latin-1 was accepted");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains(u"caractere"_qs), qPrintable(e.text()));
        }
        QCOMPARE(db().scalarInt(u"select count(*) from logs"_qs), before);
    }

    void newDefineLineSortsLast_data()
    {
        QTest::addColumn<int>("existing");
        QTest::newRow("after 5") << 5;
        QTest::newRow("after 100") << 100;
    }
    void newDefineLineSortsLast()
    {
        QFETCH(int, existing);
        const QString exam = u"D"_qs + QString::number(existing);
        db().exec(u"insert into define (c_exame, controle, texto) values (:e, :c, 'OLD')"_qs,
                  {{u"e"_qs, exam}, {u"c"_qs, existing}});
        db().exec(u"insert into define (c_exame, texto) values (:e, 'NEW1')"_qs, {{u"e"_qs, exam}});
        db().exec(u"insert into define (c_exame, texto) values (:e, 'NEW2')"_qs, {{u"e"_qs, exam}});
        const Rows rows = db().query(u"select texto from define where c_exame = :e order by controle"_qs,
                                     {{u"e"_qs, exam}});
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.text(0, u"TEXTO"_qs), u"OLD"_qs);
        QCOMPARE(rows.text(1, u"TEXTO"_qs), u"NEW1"_qs);
        QCOMPARE(rows.text(2, u"TEXTO"_qs), u"NEW2"_qs);
    }

    void repeatedColumnsAreSuffixed()
    {
        db().exec(u"insert into result (codigo_int, c_exame, controle, texto) values ('J-1', 'HEM', 1, 'HEMACIAS')"_qs);
        db().exec(u"insert into texto (codigo_int, c_exame, texto) values ('J-1', 'HEM', 'OBSERVAÇÃO')"_qs);
        const Rows rows = db().query(u"select * from result join texto on (result.codigo_int = texto.codigo_int "
                                     "and texto.c_exame = result.c_exame) where result.codigo_int = 'J-1'"_qs);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.text(0, u"TEXTO"_qs), u"HEMACIAS"_qs);
        QCOMPARE(rows.text(0, u"TEXTO_1"_qs), u"OBSERVAÇÃO"_qs);
        QCOMPARE(rows.text(0, u"CODIGO_INT_1"_qs), u"J-1"_qs);
    }

    void parameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<Params>("params");
        QTest::addColumn<qint64>("expected");
        db().exec(u"insert into logs (usuario, atividade, data, hora) values ('MARIA', 'MARIA', '2026-03-01', '10:00')"_qs);
        QTest::newRow("same name twice") << u"select count(*) from logs where usuario = :u and atividade = :u"_qs
                                         << Params{{u"u"_qs, u"MARIA"_qs}} << qint64(1);
        QTest::newRow("name in other case") << u"select count(*) from logs where usuario = :VUSU"_qs
                                            << Params{{u"vusu"_qs, u"MARIA"_qs}} << qint64(1);
        QTest::newRow("date range includes both ends")
            << u"select count(*) from logs where data >= :idata and data <= :fdata and usuario = 'MARIA'"_qs
            << Params{{u"idata"_qs, QDate(2026, 3, 1)}, {u"fdata"_qs, QDate(2026, 3, 1)}} << qint64(1);
        QTest::newRow("null parameter") << u"select count(*) from logs where usuario = :u"_qs
                                        << Params{{u"u"_qs, QVariant()}} << qint64(0);
    }
    void parameters()
    {
        QFETCH(QString, sql);
        QFETCH(Params, params);
        QFETCH(qint64, expected);
        QCOMPARE(db().scalarInt(sql, params), expected);
    }

    void valueLongerThanTheColumnIsRefusedNotCut()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, db().exec(u"insert into logs (atividade) values (:t)"_qs,
                                                    {{u"t"_qs, QString(u"X"_qs).repeated(51)}}));
        QCOMPARE(db().scalarInt(u"select count(*) from logs where atividade starting with 'XXXXX'"_qs), 0);
    }

    void missingParameterIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, db().query(u"select * from logs where usuario = :nobody"_qs));
    }

    void valuesComeBackTyped()
    {
        db().exec(u"insert into laborato (titulo1, et_quant, tam_cab) values ('TYPED', :q, :t)"_qs,
                  {{u"q"_qs, u"12.3"_qs}, {u"t"_qs, 0.1}});
        const Rows rows = db().query(u"select et_quant, tam_cab from laborato where titulo1 = 'TYPED'"_qs);
        QCOMPARE(rows.text(0, u"ET_QUANT"_qs), u"12.3"_qs); // exact NUMERIC, no binary float on the way
        QCOMPARE(rows.value(0, u"TAM_CAB"_qs).toDouble(), 0.1);
        db().exec(u"delete from laborato where titulo1 = 'TYPED'"_qs);

        db().exec(u"insert into logs (data, hora, usuario) values (:d, :h, 'TYPES')"_qs,
                  {{u"d"_qs, QDate(2024, 2, 29)}, {u"h"_qs, QTime(23, 59, 58)}});
        const Rows logs = db().query(u"select data, hora from logs where usuario = 'TYPES'"_qs);
        QCOMPARE(logs.value(0, u"DATA"_qs).toDate(), QDate(2024, 2, 29));
        QCOMPARE(logs.value(0, u"HORA"_qs).toTime(), QTime(23, 59, 58));
    }

    void transactionRollsBackUnlessCommitted()
    {
        {
            data::Transaction tx(db());
            tx.exec(u"insert into logs (usuario) values ('ROLLBACK')"_qs);
            QCOMPARE(tx.scalarInt(u"select count(*) from logs where usuario = 'ROLLBACK'"_qs), 1);
        }
        QCOMPARE(db().scalarInt(u"select count(*) from logs where usuario = 'ROLLBACK'"_qs), 0);
        {
            data::Transaction tx(db());
            tx.exec(u"insert into logs (usuario) values ('COMMIT')"_qs);
            tx.commit();
        }
        QCOMPARE(db().scalarInt(u"select count(*) from logs where usuario = 'COMMIT'"_qs), 1);
    }

    void updateReturningWithoutMatchGivesNoRow_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("one line") << u"update posto set co_pacient = co_pacient + 1 where co_posto = 'ZZZ' returning co_pacient"_qs;
        QTest::newRow("line break after the verb") << u"update\nposto set co_pacient = co_pacient + 1\nwhere co_posto = 'ZZZ' returning co_pacient"_qs;
        QTest::newRow("leading blanks") << u"  \n delete from posto where co_posto = 'ZZZ' returning id"_qs;
    }
    void updateReturningWithoutMatchGivesNoRow()
    {
        QFETCH(QString, sql);
        QCOMPARE(db().execReturning(sql).size(), 0);
    }

    void emptyDatesAndTimesAreNull()
    {
        db().exec(u"insert into logs (usuario, data, hora) values ('NULOS', :d, :h)"_qs,
                  {{u"d"_qs, QDate()}, {u"h"_qs, QTime()}});
        const Rows rows = db().query(u"select data, hora from logs where usuario = 'NULOS'"_qs);
        QVERIFY(rows.value(0, u"DATA"_qs).isNull());
        QVERIFY(rows.value(0, u"HORA"_qs).isNull());
    }

    void unsupportedValueTypeIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, db().exec(u"insert into logs (usuario) values (:u)"_qs,
                                                    {{u"u"_qs, QStringList{u"A"_qs}}}));
    }

    void textInABinaryBlobReadsBackAsLatin1()
    {
        db().exec(u"insert into logs (usuario, obs) values ('BINARIO', :o)"_qs, {{u"o"_qs, u"OBSERVAÇÃO"_qs}});
        const Rows rows = db().query(u"select obs from logs where usuario = 'BINARIO'"_qs);
        QCOMPARE(rows.value(0, 0).typeId(), int(QMetaType::QByteArray));
        QCOMPARE(rows.text(0, u"OBS"_qs), u"OBSERVAÇÃO"_qs);
    }

    void failedFetchLeavesTheStatementUsable()
    {
        db().exec(u"insert into define (c_exame, controle, texto) values ('DIV', 1, 'A')"_qs);
        db().exec(u"insert into define (c_exame, controle, texto) values ('DIV', 2, 'B')"_qs);
        const QString sql = u"select 10 / (controle - 2) as q from define where c_exame = 'DIV'"_qs;
        data::Transaction tx(db());
        QVERIFY_THROWS_EXCEPTION(DbError, tx.query(sql)); // division by zero on the second row
        tx.exec(u"delete from define where c_exame = 'DIV' and controle = 2"_qs);
        QCOMPARE(tx.query(sql).size(), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, db().query(u"select 1 / 0 from rdb$database"_qs));
        QCOMPARE(db().query(u"select 1 / 1 from rdb$database"_qs).size(), 1);
    }

    void serverTextKeepsAccents()
    {
        db().exec(u"insert into exame (c_exame, nome) values ('JOSÉ', 'A')"_qs);
        try {
            db().exec(u"insert into exame (c_exame, nome) values ('JOSÉ', 'B')"_qs);
            QFAIL("a duplicate exam code was accepted");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains(u"JOSÉ"_qs), qPrintable(e.text()));
        }
    }

    void serverErrorTextIsKept()
    {
        try {
            db().query(u"select * from tabela_que_nao_existe"_qs);
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY2(e.text().contains(u"TABELA_QUE_NAO_EXISTE"_qs), qPrintable(e.text()));
        }
    }

    void seedRowsExist()
    {
        QCOMPARE(db().scalarInt(u"select count(*) from codigos"_qs), 1);
        QCOMPARE(db().scalarInt(u"select count(*) from prior"_qs), 3);
        QCOMPARE(db().scalarInt(u"select count(*) from posto where co_posto is not null"_qs), 1);
        QCOMPARE(db().scalar(u"select ativo from exame where 1 = 0"_qs), QVariant());
        db().exec(u"insert into exame (c_exame, nome) values ('NEW', 'NOVO')"_qs);
        QCOMPARE(db().scalar(u"select ativo from exame where c_exame = 'NEW'"_qs).toString(), u"S"_qs);
    }
};

QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"

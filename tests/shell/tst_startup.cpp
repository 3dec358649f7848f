#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "session/Session.h"
#include "shell/StartupService.h"

#include <QTest>

using shell::StartupService;

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void planCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("ok");
        QTest::newRow("1") << u"1"_qs << u"001"_qs << true;
        QTest::newRow("01") << u"01"_qs << u"001"_qs << true;
        QTest::newRow("001") << u"001"_qs << u"001"_qs << true;
        QTest::newRow("7") << u"7"_qs << u"007"_qs << true;
        QTest::newRow("1234 stays") << u"1234"_qs << u"1234"_qs << true;
        QTest::newRow("decimal comma rounds") << u"2,5"_qs << u"003"_qs << true;
        QTest::newRow("not a number stays") << u"AB"_qs << u"AB"_qs << false;
        QTest::newRow("point is no thousands separator") << u"1.000"_qs << u"1.000"_qs << false;
    }
    void planCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QFETCH(bool, ok);
        bool good = !ok;
        QCOMPARE(StartupService::normalisePlanCode(code, &good), expected);
        QCOMPARE(good, ok);
    }

    void initialisation()
    {
        TestDatabase fixture;
        data::Db &db = fixture.db();
        for (const char *code : {"1", "02", "003", "X1", "5", "005"})
            db.exec(u"insert into convenio (c_conv, nome) values (:c, :c)"_qs, {{u"c"_qs, QString::fromLatin1(code)}});
        db.exec(u"insert into posto (no_posto) values ('SEM CODIGO')"_qs);
        db.exec(u"insert into paciente (codigo_int, nome) values ('001-0000000001', 'ANA')"_qs);
        db.exec(u"insert into senhas (usuario, cadastro) values ('MARIA', 'S')"_qs);

        ScriptedDialogs dialogs;
        session::Session session(db, dialogs);
        session.setUser(u"MARIA"_qs, QString());
        StartupService::initialise(session);

        const data::Rows plans = db.query(u"select c_conv, nome from convenio order by nome"_qs);
        QStringList codes;
        for (int i = 0; i < plans.size(); ++i)
            codes << plans.text(i, u"NOME"_qs) + u"="_qs + plans.text(i, u"C_CONV"_qs);
        // "5" would become "005", which another plan already has: it is left alone.
        QCOMPARE(codes, (QStringList{u"003=003"_qs, u"005=005"_qs, u"02=002"_qs, u"1=001"_qs,
                                     u"5=5"_qs, u"X1=X1"_qs}));
        QCOMPARE(db.scalarInt(u"select count(*) from posto where co_posto is null"_qs), 0);
        QCOMPARE(session.patientCount(), 1);
        QVERIFY(session.hasRight(u"CADASTRO"_qs));
        QCOMPARE(session.lab(u"ESTACAO"_qs), u"CENTRAL"_qs);
        QVERIFY(session.templatePath(u"frLogs.fr3"_qs).endsWith(u"/relatorios/frLogs.fr3"_qs));

        // The count is the one taken at login: a later patient does not change it.
        db.exec(u"insert into paciente (codigo_int, nome) values ('001-0000000002', 'BIA')"_qs);
        QCOMPARE(session.patientCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"

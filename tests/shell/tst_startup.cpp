/*
 * Tests shell::StartupService: row-by-row checks of normalisePlanCode, then the effects of
 * initialise on a seeded database. initialise is expected to pad numeric plan codes to three
 * digits unless that would clash with an existing code, give every post a code, count patients
 * once, and load the user's rights and laboratory record into the session. Each test builds its
 * own TestDatabase, and setUser must precede initialise so rights are read for that user.
 */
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
        // Short whole numbers are zero-padded to three digits, and leading zeros already present
        // do not change that.
        QTest::newRow("1") << u"1"_qs << u"001"_qs << true;
        QTest::newRow("01") << u"01"_qs << u"001"_qs << true;
        QTest::newRow("001") << u"001"_qs << u"001"_qs << true;
        QTest::newRow("7") << u"7"_qs << u"007"_qs << true;
        // A code longer than three digits is accepted as it is, not cut down.
        QTest::newRow("1234 stays") << u"1234"_qs << u"1234"_qs << true;
        // The comma is read as a decimal separator and 2.5 rounds up to 3, giving 003.
        QTest::newRow("decimal comma rounds") << u"2,5"_qs << u"003"_qs << true;
        QTest::newRow("not a number stays") << u"AB"_qs << u"AB"_qs << false;
        // A point is neither a decimal nor a thousands separator here, so the code fails and is
        // returned unchanged.
        QTest::newRow("point is no thousands separator") << u"1.000"_qs << u"1.000"_qs << false;
        QTest::newRow("negative stays") << u"-1"_qs << u"-1"_qs << false;
        QTest::newRow("exponent stays") << u"1e5"_qs << u"1e5"_qs << false;
    }
    void planCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QFETCH(bool, ok);
        // good starts as the opposite of the expected flag, so the comparison below only passes if
        // the call actually writes it.
        bool good = !ok;
        QCOMPARE(StartupService::normalisePlanCode(code, &good), expected);
        QCOMPARE(good, ok);
    }

    // One plan code, or one step, that cannot be dealt with: the other plans are still
    // rewritten and the session still gets its laboratory record and rights.
    void oddPlanCodeKeepsRightsLoaded_data()
    {
        QTest::addColumn<QString>("odd");
        QTest::addColumn<QString>("script"); // run on the database first
        QTest::addColumn<bool>("reported");
        QTest::newRow("negative code") << u"-1"_qs << QString() << false;
        QTest::newRow("code with an exponent") << u"1e5"_qs << QString() << false;
        QTest::newRow("code with a decimal point") << u"1.5"_qs << QString() << false;
        // The trigger raises an exception on every update of convenio, so the rewrite fails in the
        // database itself.
        QTest::newRow("rewrite refused by the database")
            << u"8"_qs
            << u"create exception e_recusa 'recusado';\n"
               "set term ^ ;\n"
               "create trigger t_recusa for convenio before update as begin exception e_recusa; end^\n"
               "set term ; ^"_qs
            << true;
    }
    void oddPlanCodeKeepsRightsLoaded()
    {
        QFETCH(QString, odd);
        QFETCH(QString, script);
        QFETCH(bool, reported);
        TestDatabase fixture;
        data::Db &db = fixture.db();
        if (!script.isEmpty())
            db.executeScript(script);
        // Each run pairs the odd code with "7", a code that should still become 007 when only the
        // odd one is skipped.
        for (const QString &code : {odd, u"7"_qs})
            db.exec(u"insert into convenio (c_conv, nome) values (:c, :c)"_qs, {{u"c"_qs, code}});
        db.exec(u"insert into senhas (usuario, cadastro) values ('MARIA', 'S')"_qs);

        ScriptedDialogs dialogs;
        shell::Session session(db, dialogs);
        session.setUser(u"MARIA"_qs, QString());
        QString error;
        try {
            StartupService::initialise(session);
        } catch (const data::DbError &e) {
            error = e.text();
        }
        // Only the database refusal surfaces as a DbError; codes that are not plain numbers are
        // skipped without one.
        QCOMPARE(!error.isEmpty(), reported);
        QVERIFY(session.hasRight(u"CADASTRO"_qs));
        QCOMPARE(session.lab(u"ESTACAO"_qs), u"CENTRAL"_qs);
        QCOMPARE(db.scalar(u"select c_conv from convenio where nome = :n"_qs, {{u"n"_qs, odd}}).toString(), odd);
        // When the database refuses updates, "7" also stays as it is, since the trigger covers
        // every row.
        QCOMPARE(db.scalar(u"select c_conv from convenio where nome = '7'"_qs).toString(),
                 reported ? u"7"_qs : u"007"_qs);
    }

    void initialisation()
    {
        TestDatabase fixture;
        data::Db &db = fixture.db();
        // "1", "02" and "5" pad to 001, 002 and 005; "005" already exists, and "X1" is not a
        // number.
        for (const char *code : {"1", "02", "003", "X1", "5", "005"})
            db.exec(u"insert into convenio (c_conv, nome) values (:c, :c)"_qs, {{u"c"_qs, QString::fromLatin1(code)}});
        // A post inserted without co_posto, which initialise must fill in.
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
        // Report templates are looked up in a relatorios folder.
        QVERIFY(session.templatePath(u"frLogs.fr3"_qs).endsWith(u"/relatorios/frLogs.fr3"_qs));

        // The count is the one taken at login: a later patient does not change it.
        db.exec(u"insert into paciente (codigo_int, nome) values ('001-0000000002', 'BIA')"_qs);
        QCOMPARE(session.patientCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"

/*
 * A Qt Test suite that drives the shell's login, user, first-administrator and log screens through
 * their real widgets, each against a database built fresh for that test. init seeds an
 * administrator ADMIN before every test, and cleanup drops the database, so no rows carry over
 * between tests. The screens' prompts go to ScriptedDialogs: tests read them back with texts() or
 * lastText(), and set the next yes/no reply with answer() before the click that raises the prompt.
 * Widgets are reached through the object names passed to child, so renaming a widget on a form
 * breaks these tests.
 */
#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "common/ui/DateField.h"
#include "session/Session.h"
#include "shell/UserStore.h"
#include "shell/ui/FrmLogin.h"
#include "shell/ui/FrmLogs.h"
#include "shell/ui/FrmPrimeiroAcesso.h"
#include "shell/ui/FrmSenhas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestShellScreens : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;
    data::Db &db() { return m_fixture->db(); }

private slots:
    void init()
    {
        // A new TestDatabase per test function keeps the record counts below independent of test
        // order.
        m_fixture = std::make_unique<TestDatabase>();
        // ADMIN is the user the login combo must preselect, the name the duplicate test collides
        // with and the password "SENHA" the login test types in lower case.
        shell::UserStore(db()).createAdministrator(u"ADMIN"_qs, u"ADMINISTRADOR"_qs, u"SENHA"_qs, u"0001"_qs);
    }
    void cleanup() { m_fixture.reset(); }

    void loginRefusesToCloseAndEndsAfterThreeFailures()
    {
        ScriptedDialogs dialogs;
        shell::FrmLogin login(db(), dialogs);
        login.show();
        QCOMPARE(child<QComboBox>(&login, "cbUsuario")->currentText(), u"ADMIN"_qs);
        QVERIFY(!login.close()); // the window's close command does not leave the login
        QVERIFY(login.isVisible());
        // Three wrong passwords in a row; the form is expected to give up after the third rather
        // than offer a fourth try.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClicks(child<QLineEdit>(&login, "edSenha"), u"errada"_qs);
            QTest::mouseClick(child<QPushButton>(&login, "btnOk"), Qt::LeftButton);
        }
        // Ending after the failures means a rejected dialog, unlike the plain close above which
        // leaves it open.
        QCOMPARE(login.result(), int(QDialog::Rejected));
        QVERIFY(!login.isVisible());
    }

    void loginAcceptsLowerCaseTyping()
    {
        ScriptedDialogs dialogs;
        shell::FrmLogin login(db(), dialogs);
        login.show();
        QTest::keyClicks(child<QLineEdit>(&login, "edSenha"), u"senha"_qs);
        // The password field turns typing into capitals as it goes, which is why lower-case
        // "senha" matches the stored "SENHA".
        QCOMPARE(child<QLineEdit>(&login, "edSenha")->text(), u"SENHA"_qs);
        // Return submits the form just as btnOk does.
        QTest::keyClick(child<QLineEdit>(&login, "edSenha"), Qt::Key_Return);
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(login.usuario(), u"ADMIN"_qs);
        QCOMPARE(login.nome(), u"ADMINISTRADOR"_qs);
    }

    void userScreenRefusesIncompleteRecord()
    {
        ScriptedDialogs dialogs;
        session::Session session(db(), dialogs);
        // The screen is built from a session whose laboratory record is already loaded.
        session.loadLaboratory();
        shell::FrmSenhas screen(session);
        screen.show();
        QTest::mouseClick(child<QPushButton>(&screen, "btnNova"), Qt::LeftButton);
        // While a new record is pending, navigation, a second new record and deletion are all
        // locked.
        for (const char *name : {"btnAnterior", "btnProxima", "btnNova", "btnExcluir"})
            QVERIFY2(!child<QPushButton>(&screen, name)->isEnabled(), name);
        QTest::keyClicks(child<QLineEdit>(&screen, "edUsuario"), u"jose"_qs);
        // The password is left empty, so the first save must be refused.
        QTest::keyClicks(child<QLineEdit>(&screen, "edCADASTRO"), u"s"_qs);
        QTest::mouseClick(child<QPushButton>(&screen, "btnGravar"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{u"Não posso gravar um cadastro incompleto!"_qs});
        // A refused save writes nothing, not even a partial row.
        QCOMPARE(db().scalarInt(u"select count(*) from senhas where usuario = 'JOSE'"_qs), 0);

        // With a password added the same pending record becomes complete and saves.
        QTest::keyClicks(child<QLineEdit>(&screen, "edSenha"), u"abc"_qs);
        QTest::mouseClick(child<QPushButton>(&screen, "btnGravar"), Qt::LeftButton);
        const data::Rows row = db().query(u"select senha, cadastro, codnet from senhas where usuario = 'JOSE'"_qs);
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.text(0, u"CADASTRO"_qs), u"S"_qs);
        // CODNET is filled with 0001, the same value init passed to createAdministrator, without
        // the form asking for it.
        QCOMPARE(row.text(0, u"CODNET"_qs), u"0001"_qs);
        // The stored password is not the typed text in capitals.
        QVERIFY(!row.text(0, u"SENHA"_qs).contains(u"ABC"_qs));
        // After a save the new-record button is available again.
        QVERIFY(child<QPushButton>(&screen, "btnNova")->isEnabled());
    }

    // Without an administrator nobody could log in: Esc asks, and only "Sim" ends.
    void firstAdministratorCannotBeSkipped_data()
    {
        QTest::addColumn<bool>("endProgram");
        QTest::newRow("Não keeps the dialog open") << false;
        QTest::newRow("Sim closes it without an administrator") << true;
    }
    void firstAdministratorCannotBeSkipped()
    {
        QFETCH(bool, endProgram);
        // With the senhas table empty there is no administrator, which is the case this form
        // exists for.
        db().exec(u"delete from senhas"_qs);
        ScriptedDialogs dialogs;
        // The reply must be queued before Escape because the question is asked during the key
        // press.
        dialogs.answer(endProgram);
        shell::UserStore store(db());
        shell::FrmPrimeiroAcesso first(store, u"0001"_qs, dialogs);
        first.show();
        QTest::keyClick(&first, Qt::Key_Escape);
        QCOMPARE(dialogs.texts(), QStringList{u"Sem um administrador ninguém poderá entrar no Kestrova.\n"
                                              "Deseja encerrar o programa?"_qs});
        QCOMPARE(first.isVisible(), !endProgram);
        // When the dialog stays open no result has been set yet, so it reads 0 rather than
        // Rejected.
        QCOMPARE(first.result(), endProgram ? int(QDialog::Rejected) : 0);
    }

    void duplicateUserNameRefusedInPortuguese()
    {
        ScriptedDialogs dialogs;
        session::Session session(db(), dialogs);
        session.loadLaboratory();
        shell::FrmSenhas screen(session);
        screen.show();
        QTest::mouseClick(child<QPushButton>(&screen, "btnNova"), Qt::LeftButton);
        QTest::keyClicks(child<QLineEdit>(&screen, "edUsuario"), u"admin"_qs);
        QTest::keyClicks(child<QLineEdit>(&screen, "edSenha"), u"xyz"_qs);
        QTest::keyClicks(child<QLineEdit>(&screen, "edCADASTRO"), u"s"_qs);
        QTest::mouseClick(child<QPushButton>(&screen, "btnGravar"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{u"Já existe um usuário ADMIN. Escolha outro nome de usuário."_qs});
        // The existing ADMIN row is neither replaced nor duplicated.
        QCOMPARE(db().scalarInt(u"select count(*) from senhas where usuario = 'ADMIN'"_qs), qint64(1));
        // The new record stays on screen to be corrected.
        QCOMPARE(child<QLineEdit>(&screen, "edUsuario")->text(), u"ADMIN"_qs);
        QVERIFY(child<QPushButton>(&screen, "btnGravar")->isEnabled());
    }

    void deletingLogsAsksFirst()
    {
        // One log row gives the delete something to remove.
        db().exec(u"insert into logs (data, hora, atividade) values (current_date, current_time, 'A')"_qs);
        ScriptedDialogs dialogs;
        session::Session session(db(), dialogs);
        session.loadLaboratory();
        shell::FrmLogs screen(session);
        screen.show();
        // Answering "Não" first proves the delete waits for confirmation.
        dialogs.answer(false);
        QTest::mouseClick(child<QPushButton>(&screen, "btnExcluir"), Qt::LeftButton);
        QCOMPARE(dialogs.lastText(), u"Você tem certeza excluir registro de logs?"_qs);
        QCOMPARE(db().scalarInt(u"select count(*) from logs"_qs), 1);
        dialogs.answer(true);
        QTest::mouseClick(child<QPushButton>(&screen, "btnExcluir"), Qt::LeftButton);
        QCOMPARE(db().scalarInt(u"select count(*) from logs"_qs), 0);

        // Printing opens a preview of the frLogs.fr3 report, recorded by the dialogs object, even
        // with the log empty.
        QTest::mouseClick(child<QPushButton>(&screen, "btnImprimir"), Qt::LeftButton);
        QCOMPARE(dialogs.previews.size(), 1);
        QVERIFY(dialogs.previews.first().templatePath.endsWith(u"frLogs.fr3"_qs));

        // Both dates left blank must be rejected before any search is run.
        child<DateField>(&screen, "edDataInicial")->clear();
        child<DateField>(&screen, "edDataFinal")->clear();
        QTest::mouseClick(child<QPushButton>(&screen, "btnVerificar"), Qt::LeftButton);
        QCOMPARE(dialogs.lastText(), u"Data Inválida. Digite uma data válida!"_qs);
    }
};

QTEST_MAIN(TestShellScreens)
#include "tst_shellscreens.moc"

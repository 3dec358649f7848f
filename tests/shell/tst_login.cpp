/*
 * Tests the login service and user rights against a fresh test database that holds one user, added
 * in init with a known password. LoginService::tryLogin returns an outcome for each attempt and
 * shows its messages through ScriptedDialogs, which records them in texts() for comparison.
 * Successful and refused logins are checked through rows in the logs table, password storage
 * through PasswordHasher::isHash, and rights through a Session that loads them after setUser.
 */
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "session/Session.h"
#include "shell/LoginService.h"
#include "shell/PasswordHasher.h"
#include "shell/UserStore.h"

#include <QTest>

using shell::LoginService;

class TestLogin : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;
    data::Db &db() { return m_fixture->db(); }

    // Saves through UserStore, so the password takes the same path as a real user's. The CADASTRO
    // right defaults to S.
    void addUser(const QString &usuario, const QString &password, const QString &cadastro = u"S"_qs)
    {
        shell::UserRecord u;
        u.usuario = usuario;
        u.nome = u"NOME DE "_qs + usuario;
        u.newPassword = password;
        u.rights.insert(u"CADASTRO"_qs, cadastro);
        shell::UserStore(db()).save(u, u"0001"_qs);
    }
    // Counts log rows with exactly this activity text, which tells a logged attempt apart from a
    // logged login.
    qint64 logRows(const QString &atividade)
    {
        return db().scalarInt(u"select count(*) from logs where atividade = :a"_qs, {{u"a"_qs, atividade}});
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<TestDatabase>();
        // Every test starts with this one user, whose password UserStore has stored.
        addUser(u"MARIA"_qs, u"SEGREDO"_qs);
    }
    void cleanup() { m_fixture.reset(); }

    // After three wrong passwords, the first two give TryAgain and log nothing; the third refuses
    // and writes one attempt row.
    void wrongPasswordsCountDown()
    {
        ScriptedDialogs dialogs;
        LoginService login(db(), dialogs);
        QCOMPARE(login.tryLogin(u"MARIA"_qs, u"ERRADA"_qs), LoginService::Outcome::TryAgain);
        QCOMPARE(login.tryLogin(u"MARIA"_qs, u"ERRADA"_qs), LoginService::Outcome::TryAgain);
        QCOMPARE(logRows(u"Usuário tentou logar no sistema."_qs), 0);
        QCOMPARE(login.tryLogin(u"MARIA"_qs, u"ERRADA"_qs), LoginService::Outcome::Refused);
        // %1 is the number of chances left: 2, 1 and 0 over the three tries, followed by the
        // refusal text.
        const QString wrong = u"Você não está cadastrado ou sua senha não conferi!!\nVocê tem mais %1 chances!!"_qs;
        QCOMPARE(dialogs.texts(),
                 (QStringList{wrong.arg(2), wrong.arg(1), wrong.arg(0),
                              u"Usuário não autorizado. Procure o administrador e faça seu cadastro!!!"_qs}));
        QCOMPARE(logRows(u"Usuário tentou logar no sistema."_qs), 1);
        const data::Rows row = db().query(u"select usuario, codnet from logs where atividade = 'Usuário tentou logar no sistema.'"_qs);
        QCOMPARE(row.text(0, u"USUARIO"_qs), u"MARIA"_qs);
        // The refused attempt records the user but no CODNET, unlike the successful login checked
        // in login().
        QVERIFY(row.value(0, u"CODNET"_qs).isNull());
        QCOMPARE(logRows(u"Usuário logou no sistema."_qs), 0);
    }

    void login_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("as stored") << u"SEGREDO"_qs << true;
        // The lower-case form is accepted, so the password check ignores case here.
        QTest::newRow("typed in lower case") << u"segredo"_qs << true;
        QTest::newRow("wrong") << u"SEGRED"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }
    void login()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        ScriptedDialogs dialogs;
        LoginService service(db(), dialogs);
        QCOMPARE(service.tryLogin(u"MARIA"_qs, typed) == LoginService::Outcome::LoggedIn, accepted);
        QCOMPARE(logRows(u"Usuário logou no sistema."_qs), accepted ? 1 : 0);
        if (accepted) {
            QCOMPARE(service.usuario(), u"MARIA"_qs);
            QCOMPARE(service.nome(), u"NOME DE MARIA"_qs);
            // A successful login writes CODNET 0001 into its log row.
            QCOMPARE(db().scalar(u"select codnet from logs where atividade = 'Usuário logou no sistema.'"_qs).toString(),
                     u"0001"_qs);
        }
    }

    void passwordIsNeverStoredInTheClear()
    {
        const QString stored = db().scalar(u"select senha from senhas where usuario = 'MARIA'"_qs).toString();
        QVERIFY(!stored.contains(u"SEGREDO"_qs));
        QVERIFY(shell::PasswordHasher::isHash(stored));
    }

    void clearPasswordOfAnOlderInstallationIsHashedAtLogin()
    {
        // A plain-text password is inserted directly into senhas, bypassing UserStore and its
        // hashing.
        db().exec(u"insert into senhas (usuario, senha, cadastro) values ('ANTIGO', 'ABC', 'S')"_qs);
        ScriptedDialogs dialogs;
        LoginService service(db(), dialogs);
        // Logging in with the lower-case form succeeds and also rewrites the column as a hash.
        QCOMPARE(service.tryLogin(u"ANTIGO"_qs, u"abc"_qs), LoginService::Outcome::LoggedIn);
        const QString stored = db().scalar(u"select senha from senhas where usuario = 'ANTIGO'"_qs).toString();
        QVERIFY(shell::PasswordHasher::isHash(stored));
        // A second service working on the rehashed row still accepts the password, this time in
        // upper case.
        QCOMPARE(LoginService(db(), dialogs).tryLogin(u"ANTIGO"_qs, u"ABC"_qs), LoginService::Outcome::LoggedIn);
    }

    void usersAreListedInOrder()
    {
        addUser(u"ANA"_qs, u"X"_qs);
        addUser(u"ZECA"_qs, u"Y"_qs);
        ScriptedDialogs dialogs;
        // users() returns the names sorted alphabetically, whatever the insertion order.
        QCOMPARE(LoginService(db(), dialogs).users(), (QStringList{u"ANA"_qs, u"MARIA"_qs, u"ZECA"_qs}));
    }

    void rights_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("granted");
        QTest::newRow("S") << QVariant(u"S"_qs) << true;
        // Only an exact upper-case S grants a right; s, N, empty and NULL all deny it.
        QTest::newRow("lower-case s") << QVariant(u"s"_qs) << false;
        QTest::newRow("N") << QVariant(u"N"_qs) << false;
        QTest::newRow("empty") << QVariant(QString()) << false;
        QTest::newRow("NULL") << QVariant() << false;
    }
    void rights()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, granted);
        // FATURAMENTO is set to S in the same update, showing that one right's value does not
        // affect another.
        db().exec(u"update senhas set cadastro = :v, faturamento = 'S' where usuario = 'MARIA'"_qs, {{u"v"_qs, value}});
        ScriptedDialogs dialogs;
        session::Session session(db(), dialogs);
        // loadRights reads the rights of the user set here.
        session.setUser(u"MARIA"_qs, QString());
        session.loadRights();
        QCOMPARE(session.hasRight(u"CADASTRO"_qs), granted);
        QVERIFY(session.hasRight(u"FATURAMENTO"_qs));
    }
};

QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"

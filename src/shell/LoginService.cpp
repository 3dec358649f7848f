/*
 * Checks logins against SENHAS and keeps the attempt counter and the logged-in USUARIO and NOME in
 * the instance between calls. tryLogin() upper-cases the typed password and tests each row of the
 * chosen user, in id order, with PasswordHasher. A clear-text match is rewritten as a hash, and
 * the login is logged. A miss spends one attempt, and the last miss also logs the refusal.
 */
#include "shell/LoginService.h"

#include "common/Dialogs.h"
#include "data/Db.h"
#include "session/ActivityLog.h"
#include "shell/PasswordHasher.h"

namespace shell {

LoginService::LoginService(data::Db &db, Dialogs &dialogs) : m_db(db), m_dialogs(dialogs) {}

QStringList LoginService::users()
{
    QStringList names;
    const data::Rows rows = m_db.query(QStringLiteral("Select usuario from senhas order by usuario"));
    for (int i = 0; i < rows.size(); ++i)
        names << rows.value(i, 0).toString();
    return names;
}

LoginService::Outcome LoginService::tryLogin(const QString &usuario, const QString &typedPassword)
{
    // Upper-cased before both verify and hash, so stored hashes come from upper-case text and
    // typed case never matters.
    const QString password = typedPassword.toUpper();
    const data::Rows rows = m_db.query(QStringLiteral("Select * from senhas where usuario = :vusa order by id"),
                                       {{QStringLiteral("vusa"), usuario}});
    // Several rows may share a user name; the first whose password verifies wins.
    for (int i = 0; i < rows.size(); ++i) {
        const QString stored = rows.text(i, QStringLiteral("SENHA"));
        if (!PasswordHasher::verify(stored, password))
            continue;
        m_usuario = rows.text(i, QStringLiteral("USUARIO"));
        m_nome = rows.text(i, QStringLiteral("NOME"));
        if (!PasswordHasher::isHash(stored)) // a password kept in the clear by an older installation
            m_db.exec(QStringLiteral("update senhas set senha = :vsenha where id = :vid"),
                      {{QStringLiteral("vsenha"), PasswordHasher::hash(password)},
                       {QStringLiteral("vid"), rows.value(i, QStringLiteral("ID"))}});
        session::LogEntry entry;
        entry.atividade = QStringLiteral("Usuário logou no sistema.");
        entry.usuario = m_usuario;
        entry.codnet = rows.text(i, QStringLiteral("CODNET"));
        session::ActivityLog(m_db).append(entry);
        return Outcome::LoggedIn;
    }

    // Starting at 3: the first miss says "mais 2 chances" and returns TryAgain. The third reaches
    // 0, says "mais 0 chances", then refuses.
    --m_attemptsLeft;
    m_dialogs.warn(QStringLiteral("Você não está cadastrado ou sua senha não conferi!!\nVocê tem mais %1 chances!!")
                       .arg(m_attemptsLeft));
    if (m_attemptsLeft > 0)
        return Outcome::TryAgain;

    m_dialogs.warn(QStringLiteral("Usuário não autorizado. Procure o administrador e faça seu cadastro!!!"));
    session::LogEntry entry;
    entry.atividade = QStringLiteral("Usuário tentou logar no sistema.");
    // Logged under the name as chosen, with no CODNET, since no row matched.
    entry.usuario = usuario;
    session::ActivityLog(m_db).append(entry);
    return Outcome::Refused;
}

} // namespace shell

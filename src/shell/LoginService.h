#pragma once

#include <QString>
#include <QStringList>

class Dialogs;
namespace data { class Db; }

namespace shell {

// The login against SENHAS: three attempts, the messages of each failure, and the
// activity-log rows of a login and of a refused user.
class LoginService
{
public:
    enum class Outcome { LoggedIn, TryAgain, Refused };
    static constexpr int kAttempts = 3;

    LoginService(data::Db &db, Dialogs &dialogs);

    // Every login name in ascending order (the first query of the process).
    QStringList users();

    // Checks the typed password of the chosen user. Throws data::DbError when the
    // database cannot be read; such an attempt is not counted.
    Outcome tryLogin(const QString &usuario, const QString &typedPassword);

    int attemptsLeft() const { return m_attemptsLeft; }
    const QString &usuario() const { return m_usuario; }
    const QString &nome() const { return m_nome; }

private:
    data::Db &m_db;
    Dialogs &m_dialogs;
    int m_attemptsLeft = kAttempts;
    QString m_usuario;
    QString m_nome;
};

} // namespace shell

#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace data { class Executor; }

namespace shell {

// One user of SENHAS as the user screen edits it. The password is never read back:
// passwordHash holds what is stored, newPassword what was typed since.
struct UserRecord
{
    int id = 0; // 0 while the row is not in the database yet
    QString usuario;
    QString nome;
    QString passwordHash;
    QString newPassword;
    QMap<QString, QString> rights; // column -> "S", "N" ...

    bool hasPassword() const { return !newPassword.isEmpty() || !passwordHash.isEmpty(); }
};

// Users and their rights (SENHAS).
class UserStore
{
public:
    struct Right
    {
        QString column;
        QString label;
    };
    // The right columns in the order the user screen shows them, with their labels.
    static const QList<Right> &rights();

    explicit UserStore(data::Executor &db) : m_db(db) {}

    // Every user in the table's natural order.
    QList<UserRecord> loadAll();
    // Name, password and the CADASTRO right are required to save from the screen.
    static bool isComplete(const UserRecord &user);
    // Inserts or updates; a typed password is stored as a hash. Sets id on insert. A name
    // another user already has is refused (common::TextError).
    void save(UserRecord &user, const QString &codnet);
    void remove(int id);
    // Creates a user with every right granted (the first administrator).
    void createAdministrator(const QString &usuario, const QString &nome, const QString &password,
                             const QString &codnet);

private:
    data::Executor &m_db;
};

} // namespace shell

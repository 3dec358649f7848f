/*
 * Loads, checks and writes the user rows in SENHAS, whose right columns come from the fixed rights
 * list. loadAll reads one text per listed column into each record, and save writes every listed
 * column back in the same order. save also turns a new or plain-text password into a hash before
 * writing, and sets id after an insert. createAdministrator builds a user with every right set to
 * "S" and saves it through the same path.
 */
#include "shell/UserStore.h"

#include "common/UserError.h"
#include "data/Executor.h"
#include "shell/PasswordHasher.h"

namespace shell {

const QList<UserStore::Right> &UserStore::rights()
{
    // Built once on first call. Its order is the column order of every insert and update below.
    static const QList<Right> list = {
        {QStringLiteral("CADASTRO"), QStringLiteral("Cadastro de requisições")},
        {QStringLiteral("ORCAMENTO"), QStringLiteral("Orçamento")},
        {QStringLiteral("RESULTADO"), QStringLiteral("Resultados")},
        {QStringLiteral("EXAMES"), QStringLiteral("Exames")},
        {QStringLiteral("PROFISSIONAIS"), QStringLiteral("Cadastro deProfissionais")},
        {QStringLiteral("CONVENIO"), QStringLiteral("Convênios")},
        {QStringLiteral("CAIXA"), QStringLiteral("Caixa")},
        {QStringLiteral("MAPAS"), QStringLiteral("Mapas")},
        {QStringLiteral("FATURAMENTO"), QStringLiteral("Faturamento e Estatísticas")},
        {QStringLiteral("CONFIGURACAO"), QStringLiteral("Configurações")},
        {QStringLiteral("POSTOS"), QStringLiteral("Postos de Coleta")},
        {QStringLiteral("INTERNET"), QStringLiteral("Internet")},
        {QStringLiteral("SENHAS"), QStringLiteral("Controle de Senhas")},
        {QStringLiteral("LOGS"), QStringLiteral("Logs")},
        {QStringLiteral("EXCLUIR_CAIXA"), QStringLiteral("Excluir Caixa")},
        {QStringLiteral("LIB_RESULTADO"), QStringLiteral("Liberar Requisição")},
    };
    return list;
}

QList<UserRecord> UserStore::loadAll()
{
    QList<UserRecord> users;
    const data::Rows rows = m_db.query(QStringLiteral("Select * from senhas order by id"));
    for (int i = 0; i < rows.size(); ++i) {
        UserRecord u;
        u.id = rows.value(i, QStringLiteral("ID")).toInt();
        u.usuario = rows.text(i, QStringLiteral("USUARIO"));
        u.nome = rows.text(i, QStringLiteral("NOME"));
        u.passwordHash = rows.text(i, QStringLiteral("SENHA"));
        for (const Right &r : rights())
            u.rights.insert(r.column, rows.text(i, r.column));
        users << u;
    }
    return users;
}

bool UserStore::isComplete(const UserRecord &user)
{
    // Of all the rights, only CADASTRO must be filled for a user to count as complete.
    return !user.usuario.trimmed().isEmpty() && user.hasPassword()
        && !user.rights.value(QStringLiteral("CADASTRO")).trimmed().isEmpty();
}

// For a new user id is 0, so any row with that login counts. For an existing user, its own row is
// excluded.
void UserStore::save(UserRecord &user, const QString &codnet)
{
    // Said in Portuguese before the unique key refuses it in the server's English.
    if (m_db.scalarInt(QStringLiteral("select count(*) from senhas where usuario = :vusuario and id <> :vid"),
                       {{QStringLiteral("vusuario"), user.usuario}, {QStringLiteral("vid"), user.id}})
        > 0)
        throw common::Refusal(QStringLiteral("Já existe um usuário %1. Escolha outro nome de usuário.").arg(user.usuario));
    // A new password is uppercased before hashing, so the stored hash is of the uppercase text. It
    // is cleared afterwards so a repeated save keeps the hash just made.
    if (!user.newPassword.isEmpty()) {
        user.passwordHash = PasswordHasher::hash(user.newPassword.toUpper());
        user.newPassword.clear();
    } else if (!user.passwordHash.isEmpty() && !PasswordHasher::isHash(user.passwordHash)) {
        // A password an older installation kept in the clear is not written back as it was.
        user.passwordHash = PasswordHasher::hash(user.passwordHash);
    }
    // An empty hash and empty right values are written as null, not as empty text.
    data::Params params{{QStringLiteral("usuario"), user.usuario},
                        {QStringLiteral("nome"), user.nome},
                        {QStringLiteral("senha"), user.passwordHash.isEmpty() ? QVariant() : QVariant(user.passwordHash)},
                        {QStringLiteral("codnet"), codnet}};
    QStringList columns{QStringLiteral("USUARIO"), QStringLiteral("NOME"), QStringLiteral("SENHA"),
                        QStringLiteral("CODNET")};
    for (const Right &r : rights()) {
        columns << r.column;
        const QString v = user.rights.value(r.column);
        // Parameter names are the lowercase column names, which match the markers and set clauses
        // built below: column CADASTRO binds :cadastro.
        params.insert(r.column.toLower(), v.isEmpty() ? QVariant() : QVariant(v));
    }
    // Column names come from the fixed list above, never from the user.
    if (user.id == 0) {
        QStringList markers;
        for (const QString &c : columns)
            markers << QLatin1Char(':') + c.toLower();
        // With the list above, the statement names 20 columns: USUARIO, NOME, SENHA, CODNET and
        // the 16 rights.
        const data::Rows back = m_db.execReturning(QStringLiteral("insert into senhas (%1) values (%2) returning id")
                                                       .arg(columns.join(QStringLiteral(", ")),
                                                            markers.join(QStringLiteral(", "))),
                                                   params);
        user.id = back.value(0, 0).toInt();
    } else {
        QStringList sets;
        for (const QString &c : columns)
            sets << c + QStringLiteral(" = :") + c.toLower();
        params.insert(QStringLiteral("vid"), user.id);
        // Every column is written, so a right absent from user.rights becomes null on update.
        m_db.exec(QStringLiteral("update senhas set %1 where id = :vid").arg(sets.join(QStringLiteral(", "))), params);
    }
}

void UserStore::remove(int id)
{
    m_db.exec(QStringLiteral("delete from senhas where id = :vid"), {{QStringLiteral("vid"), id}});
}

void UserStore::createAdministrator(const QString &usuario, const QString &nome, const QString &password,
                                    const QString &codnet)
{
    UserRecord admin;
    // Login and name are stored uppercase. The password is uppercased here and again in save,
    // which changes nothing the second time.
    admin.usuario = usuario.toUpper();
    admin.nome = nome.toUpper();
    admin.newPassword = password.toUpper();
    for (const Right &r : rights())
        admin.rights.insert(r.column, QStringLiteral("S"));
    // id is still 0, so save inserts. An existing login with the same name makes save throw the
    // Refusal instead.
    save(admin, codnet);
}

} // namespace shell

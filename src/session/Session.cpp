/*
 * Holds what is read once after the login: the user, the LABORATO row and the user's SENHAS row.
 * Every lookup reads row 0, so setUser must come before loadRights, and both loads must run before
 * any value or right means anything.
 */
#include "session/Session.h"

#include "common/UserError.h"
#include "data/Db.h"

namespace session {

Session::Session(data::Db &db, Dialogs &dialogs) : m_db(db), m_dialogs(dialogs) {}

void Session::setUser(const QString &usuario, const QString &nome)
{
    m_usuario = usuario;
    m_nome = nome;
}

void Session::loadLaboratory()
{
    m_laboratory = m_db.query(QStringLiteral("Select * from laborato"));
}

QVariant Session::laboratory(const QString &column) const
{
    // With no rows every column reads as an invalid QVariant, which lab() turns into an empty
    // string.
    return m_laboratory.isEmpty() ? QVariant() : m_laboratory.value(0, column);
}

QString Session::templatePath(const QString &fileName) const
{
    // Plain concatenation: no separator is added, so RELATORIOS must end with one.
    return lab(QStringLiteral("RELATORIOS")) + fileName;
}

void Session::loadRights()
{
    m_rights = m_db.query(QStringLiteral("Select * from senhas where usuario = :vusuario"),
                          {{QStringLiteral("vusuario"), m_usuario}});
}

bool Session::hasRight(const QString &column) const
{
    // No rights row means no right; only an exact "S" grants one, so "s" or "SIM" refuse.
    return !m_rights.isEmpty() && m_rights.value(0, column).toString() == QLatin1String("S");
}

void Session::requireRight(const QString &column, const QString &refusal) const
{
    if (!hasRight(column))
        throw common::Refusal(refusal);
}

} // namespace session

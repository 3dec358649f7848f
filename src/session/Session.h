#pragma once

#include "data/Db.h"

#include <QString>
#include <QVariant>

class Dialogs;

namespace session {

class ScreenRegistry;

// What the main screen owns for the life of the process: the connection, the
// laboratory record and the logged-in user's rights row, read once after the login.
// Screens receive it; nothing re-reads LABORATO or SENHAS behind its back.
class Session
{
public:
    Session(data::Db &db, Dialogs &dialogs);

    data::Db &db() const { return m_db; }
    Dialogs &dialogs() const { return m_dialogs; }

    // v_usuario and v_nome.
    const QString &usuario() const { return m_usuario; }
    const QString &nome() const { return m_nome; }
    void setUser(const QString &usuario, const QString &nome);

    // "Select * from laborato", one row; empty values when the table is empty.
    void loadLaboratory();
    QVariant laboratory(const QString &column) const;
    QString lab(const QString &column) const { return laboratory(column).toString(); }
    const data::Rows &laboratoryRecord() const { return m_laboratory; }
    // The template folder followed by the file name (LABORATO.RELATORIOS + name).
    QString templatePath(const QString &fileName) const;

    // "Select * from senhas where usuario = :vusuario".
    void loadRights();
    // Granted only when the column holds exactly "S".
    bool hasRight(const QString &column) const;
    // Refuses, with the menu's own words unless told otherwise, a user without the right:
    // services check the right of the action they run, not only the menu that led there.
    void requireRight(const QString &column, const QString &refusal = noAccess()) const;
    static QString noAccess() { return QStringLiteral("Usuário sem acesso a esta função!"); }
    const data::Rows &rightsRow() const { return m_rights; }
    // A session nobody logged into (a loader run from the command line) is handed its
    // rights row instead of reading one from SENHAS.
    void setRights(data::Rows rights) { m_rights = std::move(rights); }

    // The screens registered at start-up, for a screen that opens another by its name;
    // null where a screen is built alone (tests).
    const ScreenRegistry *screens() const { return m_screens; }
    void setScreens(const ScreenRegistry *screens) { m_screens = screens; }

    // Patient count taken at initialisation (not refreshed afterwards).
    qint64 patientCount() const { return m_patientCount; }
    void setPatientCount(qint64 count) { m_patientCount = count; }

private:
    data::Db &m_db;
    Dialogs &m_dialogs;
    QString m_usuario;
    QString m_nome;
    data::Rows m_laboratory;
    data::Rows m_rights;
    qint64 m_patientCount = 0;
    const ScreenRegistry *m_screens = nullptr;
};

} // namespace session

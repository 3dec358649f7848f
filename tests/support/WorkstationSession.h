#pragma once

#include "ScriptedDialogs.h"

#include "data/Db.h"
#include "session/Session.h"

// One workstation of a race test: a connection of its own to the shared database and the
// logged-in user (whose SENHAS row the test wrote). Only for tests that link session_core.
struct WorkstationSession
{
    data::Db db;
    ScriptedDialogs dialogs;
    session::Session session{db, dialogs};

    explicit WorkstationSession(const data::ConnectionSettings &settings, const QString &user = QStringLiteral("ANA"))
        : db(settings)
    {
        session.setUser(user, user);
        session.loadLaboratory();
        session.loadRights();
    }
};

// True while a statement of another connection is running on the server: a second
// workstation waiting for a row the first one holds.
inline bool anotherStatementWaits(data::Db &monitor)
{
    return monitor.scalarInt(QStringLiteral("select count(*) from mon$statements where mon$state = 1 "
                                            "and mon$attachment_id <> current_connection")) > 0;
}

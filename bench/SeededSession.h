#pragma once

#include "common/SilentDialogs.h"
#include "data/Db.h"
#include "session/Session.h"

namespace bench {

// A seeded laboratory opened as its user "ANA" (every right), nobody at the screen.
struct SeededSession
{
    explicit SeededSession(const QString &file) : db(connection(file))
    {
        session.setUser(QStringLiteral("ANA"), QStringLiteral("ANA"));
        session.loadLaboratory();
        session.loadRights();
    }

    static data::ConnectionSettings connection(const QString &file)
    {
        data::ConnectionSettings settings;
        settings.database = file;
        return settings;
    }

    data::Db db;
    common::SilentDialogs dialogs{true};
    session::Session session{db, dialogs};
};

} // namespace bench

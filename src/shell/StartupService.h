#pragma once

#include <QString>

#include <functional>

namespace session { class Session; }

namespace data { class Db; }

namespace shell {

using session::Session;

// The main screen's one-time initialisation after the first login.
class StartupService
{
public:
    // A plan code as its number written with at least three digits ("7" -> "007",
    // "1234" stays); the number is read with the decimal comma. ok is false, and the
    // code comes back as it was, for anything but digits with an optional decimal
    // comma ("AB", "-1", "1e5", "1.000").
    static QString normalisePlanCode(const QString &code, bool *ok);

    // Makes a new, empty database ready (tables, single rows) with the template and backup
    // folders under rootFolder, creating those folders; a ready database is left alone.
    // progress is told each slow step of bringing an older database up to date.
    static void prepareDatabase(data::Db &db, const QString &rootFolder,
                                const std::function<void(const QString &)> &progress = {});

    // Rewrites plan codes, removes posts without a code, reads the laboratory record,
    // the patient count and the user's rights row into the session. Each step runs
    // whatever failed before it; the first failure is thrown after the last step.
    static void initialise(Session &session);

    // Rewrites every CONVENIO.C_CONV with normalisePlanCode. A code that is not a
    // number, whose rewritten form would not fit the column, or whose rewritten form
    // another plan already has, is left as it is.
    static void normalisePlanCodes(Session &session);
};

} // namespace shell

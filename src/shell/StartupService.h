#pragma once

#include <QString>

namespace session { class Session; }

namespace shell {

using session::Session;

// The main screen's one-time initialisation after the first login.
class StartupService
{
public:
    // A plan code as its number written with at least three digits ("7" -> "007",
    // "1234" stays); the number is read with the decimal comma. ok is false for a
    // code that is not a number.
    static QString normalisePlanCode(const QString &code, bool *ok);

    // Rewrites plan codes, removes posts without a code, reads the laboratory record,
    // the patient count and the user's rights row into the session.
    static void initialise(Session &session);

    // Rewrites every CONVENIO.C_CONV with normalisePlanCode. A code that is not a
    // number, or whose rewritten form another plan already has, is left as it is.
    static void normalisePlanCodes(Session &session);
};

} // namespace shell

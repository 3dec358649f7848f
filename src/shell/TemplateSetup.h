#pragma once

#include <QStringList>

namespace session { class Session; }

namespace shell {

using session::Session;

// Puts the default report templates into the laboratory's template folder and the four
// standard folders, copying only the files that are missing there.
class TemplateSetup
{
public:
    // Returns one message per template or folder that could not be written.
    static QStringList install(const Session &session, const QString &rootFolder);
};

} // namespace shell

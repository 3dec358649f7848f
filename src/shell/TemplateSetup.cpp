#include "shell/TemplateSetup.h"

#include "reports/TemplateInstaller.h"
#include "session/Session.h"
#include "shell/LaboratoryStore.h"

namespace shell {

QStringList TemplateSetup::install(const Session &session, const QString &rootFolder)
{
    QStringList folders;
    // An empty LABORATO.RELATORIOS would mean the current directory: nothing goes there.
    const QString labFolder = session.lab(QStringLiteral("RELATORIOS")).trimmed();
    if (!labFolder.isEmpty())
        folders << labFolder;
    for (const QString &folder : LaboratoryStore::standardTemplateFolders(rootFolder))
        if (!folders.contains(folder))
            folders << folder;
    return reports::installTemplates(folders).failed;
}

} // namespace shell

#pragma once

#include "reports/TemplateSet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace reports {

// What an installation did: files copied and files that could not be written.
struct TemplateInstallResult
{
    QStringList installed; // full paths of the templates copied
    QStringList failed;    // one message per template or folder that failed
};

// Copies the default templates that ship inside the program into each folder, creating
// the folder when needed, in the set the folder's name says (TemplateSet). A template
// already there (its name compared without regard to letter case) is never touched, so a
// laboratory's edited templates stay as they are.
TemplateInstallResult installTemplates(const QStringList &folders);

// A template that ships inside the program as installed for a set; empty when there is no
// such template.
QByteArray defaultTemplate(const QString &name, const TemplateSet &set);

// File names of the templates that ship inside the program.
QStringList defaultTemplateNames();

} // namespace reports

#pragma once

#include "reports/engine/Template.h"

#include <QByteArray>
#include <QString>

namespace reports {

// Reads and writes the XML template files (see docs/templates.md); errors throw TemplateError.
class TemplateFile
{
public:
    static Template load(const QString &path);
    static void save(const Template &tmpl, const QString &path);

    static Template fromXml(const QByteArray &xml, const QString &origin);
    static QByteArray toXml(const Template &tmpl);

    // The existing file for path, matching its file name without regard to letter case.
    static QString resolve(const QString &path);
};

} // namespace reports

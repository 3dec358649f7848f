/*
 * Writes the program's built-in templates into report folders, each adapted to the folder's
 * TemplateSet, without replacing any file already there. installTemplates walks the folders and
 * lists what each one holds. For every missing name it asks defaultTemplate for the set's version,
 * which reads the resource, applies the set and serialises the result back to XML. Failures are
 * collected as messages, one per folder or template, and never stop the run.
 */
#include "reports/TemplateInstaller.h"

#include "reports/engine/TemplateError.h"
#include "reports/engine/TemplateFile.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace reports {

namespace {
const QString kResourceDir = QStringLiteral(":/templates");
}

QStringList defaultTemplateNames()
{
    // Sorted by name ignoring letter case, so templates install in a stable order.
    return QDir(kResourceDir).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QByteArray defaultTemplate(const QString &name, const TemplateSet &set)
{
    QFile source(kResourceDir + u'/' + name);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    // May throw TemplateError on a malformed resource; installTemplates catches it and reports
    // that template as not written.
    Template tmpl = TemplateFile::fromXml(source.readAll(), name);
    set.apply(tmpl);
    return TemplateFile::toXml(tmpl);
}

TemplateInstallResult installTemplates(const QStringList &folders)
{
    TemplateInstallResult result;
    const QStringList names = defaultTemplateNames();
    for (const QString &folder : folders) {
        if (folder.trimmed().isEmpty())
            continue;
        QDir dir(folder);
        // A folder that can neither be found nor created gets one message, and its templates are
        // skipped.
        if (!dir.exists() && !QDir().mkpath(folder)) {
            result.failed << QStringLiteral("Não foi possível criar a pasta de relatórios %1").arg(QDir::toNativeSeparators(folder));
            continue;
        }
        const TemplateSet set = TemplateSet::forFolder(folder);
        QSet<QString> present;
        // Lower-cased so that an existing laudo.XML counts as present for a shipped LAUDO.xml.
        for (const QString &existing : dir.entryList(QDir::Files))
            present.insert(existing.toLower());
        for (const QString &name : names) {
            if (present.contains(name.toLower()))
                continue;
            const QString target = dir.filePath(name);
            QByteArray content;
            try {
                content = defaultTemplate(name, set);
            } catch (const TemplateError &) {
                // left empty: reported below like a file that could not be written
            }
            QFile out(target);
            const auto fail = [&] {
                result.failed << QStringLiteral("Não foi possível gravar o modelo de relatório %1: %2")
                                     .arg(QDir::toNativeSeparators(target), out.errorString());
            };
            // NewOnly: a file that appeared meanwhile is left alone, never overwritten.
            if (content.isEmpty() || !out.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
                fail();
                continue;
            }
            // NewOnly guaranteed this file was created here, so after a failed write or flush it
            // can be deleted without losing anyone's template.
            if (out.write(content) < 0 || !out.flush()) {
                fail();
                out.close();
                out.remove(); // only a partial copy of our own
                continue;
            }
            result.installed << target;
        }
    }
    return result;
}

} // namespace reports

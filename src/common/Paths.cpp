/*
 * Builds the installation's paths from a root folder that is fixed on Windows and under the home
 * folder elsewhere.
 */
#include "common/Paths.h"

#include <QDir>

namespace common {

QString defaultRootFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/kestrova17");
#else
    return QDir::homePath() + QStringLiteral("/kestrova17");
#endif
}

QString folder(const QString &root, const QString &name)
{
    // The sub-folder name is lower-cased, so "EMAIL" and "email" name the same place.
    return QDir(root).filePath(name.toLower());
}

QString defaultDatabasePath(const QString &root)
{
    return QDir(root).filePath(QStringLiteral("KESTROVAFB17.FDB"));
}

QString withTrailingSeparator(const QString &path)
{
    // An empty path stays empty rather than becoming "/".
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('/');
}

} // namespace common

#pragma once

#include <QString>

// The fixed folders of the installation. On Windows they are the documented
// C:\kestrova17\... folders; elsewhere they live under one root folder (setting
// pasta_raiz, default ~/kestrova17) with the same sub-folder names in lower case.
namespace common {

QString defaultRootFolder();

// root + sub-folder, e.g. folder(root, "email") -> ~/kestrova17/email
QString folder(const QString &root, const QString &name);

// The working database file under the root folder (KESTROVAFB17.FDB).
QString defaultDatabasePath(const QString &root);

// The folder with a trailing separator, as LABORATO.RELATORIOS keeps it.
QString withTrailingSeparator(const QString &path);

} // namespace common

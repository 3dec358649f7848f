#pragma once

#include "data/Rows.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

namespace data { class Executor; }

namespace shell {

// The laboratory's configuration row (LABORATO) as the configuration screen edits it.
// Saving changes the table only: the running program keeps the record it read at start.
class LaboratoryStore
{
public:
    explicit LaboratoryStore(data::Executor &db) : m_db(db) {}

    // The columns the configuration screen edits; save() writes these and no other.
    static const QStringList &editableColumns();
    // The four standard template folders under the root folder, each ending with a separator.
    static QStringList standardTemplateFolders(const QString &rootFolder);
    // Whether typed paths are kept in upper case: only where file names ignore case.
    static bool pathsInUpperCase();

    // The length of each text column of LABORATO.
    QHash<QString, int> columnSizes();
    // "Select * from laborato": the row, or a row of empty values when the table is empty.
    QVariantMap load();
    // "Gravar": an unused logo or signature loses its path, the template folder ends with
    // a separator, a missing row is created.
    void save(QVariantMap values);
    // "Logomarca": values' LOGOMARCA (the chosen picture) and CODNET are stored at once.
    // With no row yet, the whole row is saved from values instead, where an unused logo
    // keeps no path. Returns the LOGOMARCA now stored.
    QString setLogo(const QVariantMap &values);
    // The backup file LABORATO.BACKUP names, read afresh; a folder gets the working
    // database's backup file name inside it.
    QString backupFile();

private:
    data::Executor &m_db;
};

} // namespace shell

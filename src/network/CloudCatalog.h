#pragma once

#include "network/ExchangeFields.h"

#include <QDateTime>
#include <QString>

namespace data { class Db; }

namespace network {

// A catalog the central laboratory keeps and its posts take over whole through the cloud:
// its records (one table) each with child records (another table), in one file.
struct CatalogKind
{
    const char *record;         // "exame"
    const char *table;          // "exame"
    const char *order;          // "nome"
    const char *child;          // "define"
    const char *childTable;     // "define"
    const char *key;            // the column linking a child to its record, "C_EXAME"
    const char *childOrder;     // "controle"
    bool codnetOnRows;          // CODNET of the loading installation written on every row
    QString fileSuffix;         // "EXAMES17.xml"
    QList<ExchangeField> fields;
    QList<ExchangeField> childFields;

    static const CatalogKind &exams();
    static const CatalogKind &groups();
    static const CatalogKind &plans();
};

// Writes a catalog to its file and loads a received file into a post's database.
class CloudCatalog
{
public:
    CloudCatalog(data::Db &db, const CatalogKind &kind, QString codnet, QString folder);

    QString filePath() const;

    // Writes every record with its children; returns how many records.
    int write(const QDateTime &now) const;
    // Reads the whole file and converts every value first, then replaces the catalog's two
    // tables in one transaction: a file that is cut, malformed or holds an unreadable value
    // leaves the catalog as it was. Returns how many records were loaded.
    int load() const;

private:
    data::Db &m_db;
    const CatalogKind &m_kind;
    QString m_codnet;
    QString m_folder;
};

} // namespace network

#pragma once

#include "catalog/CatalogTable.h"

namespace data { class Db; }

namespace catalog {

// A company's code: the network code followed by a number of at least three digits
// ("L138" and 5 give "L138005").
QString companyCode(const QString &codnet, qint64 number);

// Companies (EMPRESA), coded from the counter CODIGOS.EMPRESA.
class CompanyService
{
public:
    explicit CompanyService(data::Db &db);

    data::Rows list(const QString &orderColumn = {}, bool descending = false);
    data::Rows byId(int id);
    // The code shown on a new company: the counter as it stands. Two forms opened at once
    // show the same code; only saving draws the number.
    QString proposedCode(const QString &codnet);
    // "Código" and "Nome" are required.
    static bool isComplete(const QVariantMap &values);
    // A new company (id 0) draws its number from the counter in one atomic step, so two
    // workstations never store the same code; its code is the counter's value before the
    // raise. Returns the ID; values["CODIGO"] holds the code stored.
    int save(int id, QVariantMap &values, const QString &codnet);
    void remove(int id);

private:
    data::Db &m_db;
    CatalogTable m_table;
};

} // namespace catalog

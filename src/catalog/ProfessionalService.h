#pragma once

#include "catalog/CatalogTable.h"

namespace catalog {

// Requesting professionals (MEDICO), known by their council registration C_MEDI.
class ProfessionalService
{
public:
    explicit ProfessionalService(data::Executor &db);

    data::Rows list(const QString &orderColumn = {}, bool descending = false);
    data::Rows byId(int id);
    // "Código" and "Nome" are required.
    static bool isComplete(const QVariantMap &values);
    int save(int id, QVariantMap values, const QString &codnet);
    void remove(int id);
    // The councils offered in "Conselho": each code (TB_CONSELHO_PROF.CD_CONSELHO_PROF,
    // what MEDICO.CONSELHO_NOME stores) with the text the list shows, "06 - CRM".
    QList<std::pair<QString, QString>> councils();

private:
    data::Executor &m_db;
    CatalogTable m_table;
};

} // namespace catalog

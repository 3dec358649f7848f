#pragma once

#include "catalog/CatalogTable.h"

namespace catalog {

// Price tables (TABPRECO), named by the plans' C_TAB and the exams' TAB1..TAB15.
class PriceTableService
{
public:
    explicit PriceTableService(data::Executor &db);

    data::Rows list();
    // Code and description are required.
    static bool isComplete(const QVariantMap &values);
    int save(int id, QVariantMap values, const QString &codnet);
    void remove(int id);
    // The Yes/No question before deleting, naming how many exams and plans still use it.
    QString deleteQuestion(const QString &code);

private:
    data::Executor &m_db;
    CatalogTable m_tables;
};

} // namespace catalog

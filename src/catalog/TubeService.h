#pragma once

#include "catalog/CatalogTable.h"

namespace catalog {

// Collection tubes (TUBOS); CODNR is the tube's number on the sample labels.
class TubeService
{
public:
    explicit TubeService(data::Executor &db);

    data::Rows list(const QString &orderColumn = {}, bool descending = false);
    // The highest number plus one; 1 when there is no tube yet.
    qint64 nextNumber();
    // "CÓDIGO" and "CODNR" are required.
    static bool isComplete(const QVariantMap &values);
    int save(int id, QVariantMap values, const QString &codnet);
    void remove(int id);

private:
    data::Executor &m_db;
    CatalogTable m_table;
};

} // namespace catalog

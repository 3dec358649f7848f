/*
 * Gives the tube screens access to TUBOS: listing, storing and removing go through a CatalogTable
 * over four columns, ordered by description by default, while numbering reads TUBOS directly.
 */
#include "catalog/TubeService.h"

namespace catalog {

using namespace Qt::StringLiterals;

TubeService::TubeService(data::Executor &db)
    : m_db(db), m_table(db, u"TUBOS"_s, {u"CODIGO"_s, u"DESCRICAO"_s, u"CODNR"_s, u"CODNET"_s}, u"descricao asc"_s)
{
}

data::Rows TubeService::list(const QString &orderColumn, bool descending)
{
    return m_table.list(orderColumn, descending);
}

qint64 TubeService::nextNumber()
{
    // Takes the highest CODNR and adds one, so a highest number of 41 gives 42.
    return m_db.scalarInt(u"SELECT MAX(CODNR) AS ULTIMO_CODNR FROM TUBOS"_s) + 1;
}

bool TubeService::isComplete(const QVariantMap &values)
{
    return !values.value(u"CODIGO"_s).toString().trimmed().isEmpty() && !values.value(u"CODNR"_s).isNull();
}

int TubeService::save(int id, QVariantMap values, const QString &codnet)
{
    // Every save stamps the given CODNET, replacing any value passed in.
    values.insert(u"CODNET"_s, codnet);
    return m_table.store(id, values);
}

void TubeService::remove(int id)
{
    m_table.remove(id);
}

} // namespace catalog

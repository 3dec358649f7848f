#include "reception/CatalogLookup.h"

#include "data/Executor.h"
#include "data/NameOrder.h"


namespace reception {

data::Rows CatalogLookup::ordered(const QString &table, const QString &defaultColumn, const QString &orderColumn,
                                  bool descending)
{
    const QString column = orderColumn.isEmpty() ? defaultColumn : orderColumn;
    data::requirePlainColumn(column, QStringLiteral("Coluna inválida para ordenar a lista"));
    // A name is listed in alphabetical order, by its key.
    const QString key = data::orderColumn(table, column);
    return m_db.query(QStringLiteral("Select * from %1 order by %2 %3")
                          .arg(table, key, descending ? QStringLiteral("desc") : QStringLiteral("asc")));
}

data::Rows CatalogLookup::plans(const QString &orderColumn, bool descending)
{
    return ordered(QStringLiteral("convenio"), QStringLiteral("NOME"), orderColumn, descending);
}

data::Rows CatalogLookup::professionals(const QString &orderColumn, bool descending)
{
    return ordered(QStringLiteral("medico"), QStringLiteral("NOME"), orderColumn, descending);
}

data::PageQuery CatalogLookup::people()
{
    // "q.id + 0": compared on the person's own indexes, not by walking the primary key
    // below p.id, which the optimiser would otherwise choose and pay once per row.
    data::PageQuery query(QStringLiteral("paciente p"),
                          QStringLiteral("not exists (select 1 from paciente q where q.paciente is not distinct from "
                                         "p.paciente and q.data_nasc is not distinct from p.data_nasc and q.nome is "
                                         "not distinct from p.nome and q.id + 0 < p.id)"));
    query.setOrder({{QStringLiteral("NOME")}});
    return query;
}

data::PageQuery CatalogLookup::requisitionsByName()
{
    data::PageQuery query(QStringLiteral("paciente"));
    query.setOrder({{QStringLiteral("NOME")}});
    return query;
}

} // namespace reception

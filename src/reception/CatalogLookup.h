#pragma once

#include "data/PageQuery.h"

namespace data { class Executor; }

namespace reception {

// The catalog lists the reception's pickers read (plans, professionals) and the people
// behind the requisitions (client lists).
class CatalogLookup
{
public:
    explicit CatalogLookup(data::Executor &db) : m_db(db) {}

    // "Select * from convenio order by nome", or by the clicked column.
    data::Rows plans(const QString &orderColumn = {}, bool descending = false);
    // "Select * from medico order by nome", or by the clicked column.
    data::Rows professionals(const QString &orderColumn = {}, bool descending = false);

    // One row per person (name, birth date, patient number) of every requisition, by name,
    // read by pages: the lowest-ID requisition stands for the person.
    static data::PageQuery people();
    // One row per requisition, by name, read by pages.
    static data::PageQuery requisitionsByName();

private:
    data::Rows ordered(const QString &table, const QString &defaultColumn, const QString &orderColumn, bool descending);
    data::Executor &m_db;
};

} // namespace reception

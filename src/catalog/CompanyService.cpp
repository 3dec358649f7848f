/*
 * Keeps the EMPRESA table through a CatalogTable and codes new companies from the CODIGOS counter.
 * proposedCode() only reads the counter; save() raises it and inserts the code in one step for a
 * new company, or updates the row as given otherwise.
 */
#include "catalog/CompanyService.h"

#include "data/Counters.h"
#include "data/Db.h"

namespace catalog {

using namespace Qt::StringLiterals;

QString companyCode(const QString &codnet, qint64 number)
{
    // Padding only widens, it never cuts: "L138" and 1234 give "L1381234".
    return codnet + u"%1"_s.arg(number, 3, 10, QChar(u'0'));
}

CompanyService::CompanyService(data::Db &db)
    : m_db(db),
      m_table(db, u"EMPRESA"_s,
              {u"CODIGO"_s, u"NOME"_s, u"ENDERECO"_s, u"TELEFONE"_s, u"OBS"_s, u"SENHA"_s, u"LANCA_NET"_s, u"CODNET"_s},
              u"nome"_s)
{
}

data::Rows CompanyService::list(const QString &orderColumn, bool descending)
{
    return m_table.list(orderColumn, descending);
}

data::Rows CompanyService::byId(int id)
{
    return m_table.byId(id);
}

QString CompanyService::proposedCode(const QString &codnet)
{
    // A read of the counter, with no raise, so the displayed code may differ from the one saved.
    return companyCode(codnet, m_db.scalarInt(u"Select empresa from codigos"_s));
}

bool CompanyService::isComplete(const QVariantMap &values)
{
    return !values.value(u"CODIGO"_s).toString().trimmed().isEmpty()
        && !values.value(u"NOME"_s).toString().trimmed().isEmpty();
}

int CompanyService::save(int id, QVariantMap &values, const QString &codnet)
{
    // CODNET is always overwritten with the caller's network code, whatever values held.
    values.insert(u"CODNET"_s, codnet);
    // OBS is a binary blob holding Latin-1 text.
    if (values.value(u"OBS"_s).typeId() == QMetaType::QString)
        values.insert(u"OBS"_s, values.value(u"OBS"_s).toString().toLatin1());
    // An update keeps whatever CODIGO values carries; no counter is drawn.
    if (id != 0) {
        m_table.update(id, values);
        return id;
    }
    const qint64 raised = data::nextCounter(m_db, data::Counter::Empresa);
    // The counter row takes the same network code as the new company.
    m_db.exec(u"update codigos set codnet = :vcodnet"_s, {{u"vcodnet"_s, codnet}});
    values.insert(u"CODIGO"_s, companyCode(codnet, raised - 1));
    return m_table.insert(values);
}

void CompanyService::remove(int id)
{
    m_table.remove(id);
}

} // namespace catalog

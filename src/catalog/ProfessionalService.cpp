/*
 * Maintains requesting professionals (MEDICO) through a CatalogTable that refuses a repeated
 * C_MEDI. It also builds the council list for the form's choice box from TB_CONSELHO_PROF.
 */
#include "catalog/ProfessionalService.h"

namespace catalog {

using namespace Qt::StringLiterals;

ProfessionalService::ProfessionalService(data::Executor &db)
    : m_db(db),
      m_table(db, u"MEDICO"_s,
              {u"C_MEDI"_s, u"NOME"_s, u"CONSELHO_NOME"_s, u"CONSELHO_UF"_s, u"SENHA"_s, u"LANCA_NET"_s, u"NO_ENDER"_s,
               u"CIDADE"_s, u"ESTADO"_s, u"CO_CEP"_s, u"NO_FONE"_s, u"NO_FONE1"_s, u"NO_FONE2"_s, u"EMAIL"_s,
               u"HOMEPAGE"_s, u"CODNET"_s},
              u"nome"_s)
{
    m_table.setUnique(u"C_MEDI"_s, u"Já existe um profissional com o código %1."_s);
}

data::Rows ProfessionalService::list(const QString &orderColumn, bool descending)
{
    return m_table.list(orderColumn, descending);
}

data::Rows ProfessionalService::byId(int id)
{
    return m_table.byId(id);
}

bool ProfessionalService::isComplete(const QVariantMap &values)
{
    // Both values are trimmed first, so blanks fail.
    return !values.value(u"C_MEDI"_s).toString().trimmed().isEmpty()
        && !values.value(u"NOME"_s).toString().trimmed().isEmpty();
}

int ProfessionalService::save(int id, QVariantMap values, const QString &codnet)
{
    // CODNET comes from the argument and overwrites any CODNET in values.
    values.insert(u"CODNET"_s, codnet);
    return m_table.store(id, values);
}

void ProfessionalService::remove(int id)
{
    m_table.remove(id);
}

QList<std::pair<QString, QString>> ProfessionalService::councils()
{
    const data::Rows rows =
        m_db.query(u"Select cd_conselho_prof, ds_conselho_prof from tb_conselho_prof order by cd_conselho_prof"_s);
    QList<std::pair<QString, QString>> councils;
    for (int i = 0; i < rows.size(); ++i) {
        // Both values are trimmed before they are compared and shown.
        const QString code = rows.text(i, u"CD_CONSELHO_PROF"_s).trimmed();
        const QString name = rows.text(i, u"DS_CONSELHO_PROF"_s).trimmed();
        // The first value of each pair is the stored code and the second is the text shown. "06"
        // with "CRM" shows "06 - CRM"; an empty name, or a name equal to the code, shows the code
        // alone.
        councils.append({code, name.isEmpty() || name == code ? code : code + u" - "_s + name});
    }
    return councils;
}

} // namespace catalog

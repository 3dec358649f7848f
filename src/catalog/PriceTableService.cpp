/*
 * Maintains price tables (TABPRECO) through a CatalogTable ordered by code, with C_TAB unique.
 * deleteQuestion warns about exams whose TAB1..TAB15 and plans whose C_TAB still name the table
 * before asking for confirmation.
 */
#include "catalog/PriceTableService.h"

namespace catalog {

using namespace Qt::StringLiterals;

PriceTableService::PriceTableService(data::Executor &db)
    : m_db(db), m_tables(db, u"TABPRECO"_s, {u"C_TAB"_s, u"DESCRICAO"_s, u"TABTISS"_s, u"CODNET"_s}, u"c_tab"_s)
{
    m_tables.setUnique(u"C_TAB"_s, u"Já existe uma tabela com o código %1."_s);
}

data::Rows PriceTableService::list()
{
    return m_tables.list();
}

bool PriceTableService::isComplete(const QVariantMap &values)
{
    // Whitespace-only text counts as missing.
    return !values.value(u"C_TAB"_s).toString().trimmed().isEmpty()
        && !values.value(u"DESCRICAO"_s).toString().trimmed().isEmpty();
}

int PriceTableService::save(int id, QVariantMap values, const QString &codnet)
{
    values.insert(u"CODNET"_s, codnet);
    return m_tables.store(id, values);
}

void PriceTableService::remove(int id)
{
    m_tables.remove(id);
}

QString PriceTableService::deleteQuestion(const QString &code)
{
    QStringList tabs;
    // This builds "tab1 = :vtab or ... or tab15 = :vtab", with the one parameter reused 15 times.
    for (int i = 1; i <= 15; ++i)
        tabs << u"tab%1 = :vtab"_s.arg(i);
    const data::Params params{{u"vtab"_s, code}};
    // Counts exam rows, so an exam naming the table in several pairs counts once.
    const qint64 exams = m_db.scalarInt(u"Select count(*) from exame where "_s + tabs.join(u" or "_s), params);
    const qint64 plans = m_db.scalarInt(u"Select count(*) from convenio where c_tab = :vtab"_s, params);
    const QString question = u"Você tem certeza que deseja Excluir a tabela %1?"_s.arg(code);
    if (exams == 0 && plans == 0)
        return question;
    QStringList users;
    // Only the nonzero counts are named. With 2 exams and no plans, the warning names only the
    // exams and no " e " joins it.
    if (exams > 0)
        users << countOf(exams, u"exame"_s, u"exames"_s);
    if (plans > 0)
        users << countOf(plans, u"convênio"_s, u"convênios"_s);
    return u"A tabela %1 ainda é usada por %2, que ficarão com uma tabela inexistente. "_s.arg(code, users.join(u" e "_s))
        + question;
}

} // namespace catalog

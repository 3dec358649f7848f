/*
 * Maintains insurance plans (CONVENIO) and their contacts (CONTATO) through two CatalogTables, and
 * proposes the next plan code. save fills in TABELATISS and TABELA_DESCRICAO from the TABPRECO row
 * named by C_TAB, and stamps CODNET. Before deleting a plan, the delete question counts the
 * requisitions that still name it.
 */
#include "catalog/PlanService.h"

#include "common/UserError.h"

namespace catalog {

using namespace Qt::StringLiterals;

namespace {

// CONVENIO.C_CONV and the plan code of every requisition, ordered exam and appointment.
constexpr int kPlanCodeWidth = 3;

} // namespace

// For example "099" becomes 100, padded to "100"; "7" becomes "008"; "999" becomes "1000", which
// newCode then refuses.
QString nextPlanCode(const QString &lastCode)
{
    const QString code = lastCode.trimmed();
    if (code.isEmpty())
        return u"001"_s;
    // Any non-digit, including a sign or an inner space, sets digits to false, so ok stays false
    // and the call throws.
    bool digits = true;
    for (const QChar c : code)
        digits = digits && c >= u'0' && c <= u'9';
    bool ok = false;
    // A digit string too long for qlonglong also leaves ok false and throws.
    const qlonglong number = digits ? code.toLongLong(&ok) : 0;
    if (!ok)
        throw common::UserError(
            u"O último código de convênio (\"%1\") não é um número: não posso propor o código do novo convênio."_s.arg(code));
    // The field width of 3 pads with leading zeros but never truncates a longer number.
    return u"%1"_s.arg(number + 1, kPlanCodeWidth, 10, QChar(u'0'));
}

PlanService::PlanService(data::Executor &db)
    : m_db(db),
      m_plans(db, u"CONVENIO"_s,
              {u"C_CONV"_s, u"NOME"_s, u"RAZAO"_s, u"C_TAB"_s, u"V_US"_s, u"FATURA"_s, u"TABELATISS"_s,
               u"TABELA_DESCRICAO"_s, u"CODIGO_OPERADORA"_s, u"REGISTRO_ANS"_s, u"CGI"_s, u"INSCRICAO"_s,
               u"NO_ENDER"_s, u"NO_BAIRRO"_s, u"NO_CIDADE"_s, u"CO_UF"_s, u"CO_CEP"_s, u"CODNET"_s},
              u"nome"_s),
      m_contacts(db, u"CONTATO"_s,
                 {u"C_CONV"_s, u"NOME"_s, u"FUNC"_s, u"SETOR"_s, u"TEL1"_s, u"TEL2"_s, u"TEL3"_s, u"E_MAIL"_s,
                  u"CODNET"_s},
                 u"nome"_s)
{
    // The %1 in the refusal receives the repeated code.
    m_plans.setUnique(u"C_CONV"_s, u"Já existe um convênio com o código %1."_s);
}

data::Rows PlanService::list(const QString &orderColumn, bool descending)
{
    return m_plans.list(orderColumn, descending);
}

data::Rows PlanService::byId(int id)
{
    return m_plans.byId(id);
}

QString PlanService::newCode()
{
    // Codes compare as text, which orders zero-padded three-digit codes the same as their numbers.
    // A null result converts to empty text, which gives "001".
    const QVariant last = m_db.scalar(u"Select c_conv from convenio where c_conv is not null "
                                      "order by c_conv desc rows 1"_s);
    const QString code = nextPlanCode(last.toString());
    // Only a last code of "999" or a longer one can reach this refusal.
    if (code.size() > kPlanCodeWidth)
        throw common::UserError(u"O último código de convênio é %1 e o código tem no máximo %2 caracteres: "
                                "não há código livre para um novo convênio."_s
                                    .arg(last.toString())
                                    .arg(kPlanCodeWidth));
    return code;
}

int PlanService::save(int id, QVariantMap values, const QString &codnet)
{
    const data::Rows table = m_db.query(u"Select tabtiss, descricao from tabpreco where c_tab = :vtab"_s,
                                        {{u"vtab"_s, values.value(u"C_TAB"_s).toString()}});
    // When C_TAB names no table, or is absent, both copied columns become null.
    values.insert(u"TABELATISS"_s, table.isEmpty() ? QVariant() : table.value(0, u"TABTISS"_s));
    values.insert(u"TABELA_DESCRICAO"_s, table.isEmpty() ? QVariant() : table.value(0, u"DESCRICAO"_s));
    // This overwrites any CODNET the caller put in values.
    values.insert(u"CODNET"_s, codnet);
    return m_plans.store(id, values);
}

void PlanService::remove(int id)
{
    m_plans.remove(id);
}

qint64 PlanService::requisitionsUsing(const QString &code)
{
    return m_db.scalarInt(u"Select count(*) from paciente where c_conv = :vconv"_s, {{u"vconv"_s, code}});
}

QString PlanService::deleteQuestion(const QString &code, const QString &nome)
{
    const QString question = u"Você tem certeza que deseja Excluir o Convênio %1?"_s.arg(nome);
    // Counts requisitions (PACIENTE) by the plan code, not by the plan's ID.
    const qint64 used = requisitionsUsing(code);
    if (used == 0)
        return question;
    // The warning goes before the question. The count and both word forms go to countOf.
    return u"O convênio %1 ainda é usado por %2, que ficarão com um convênio inexistente. "_s.arg(
               nome, countOf(used, u"requisição"_s, u"requisições"_s))
        + question;
}

QStringList PlanService::tableCodes()
{
    return textsOf(m_db.query(u"Select c_tab from tabpreco order by c_tab"_s), u"C_TAB"_s);
}

data::Rows PlanService::contacts(const QString &planCode)
{
    // Contacts are found by plan code and ordered by name, with the ID settling ties.
    return m_db.query(u"Select * from contato where c_conv = :vconv order by nome, id"_s, {{u"vconv"_s, planCode}});
}

int PlanService::saveContact(int id, QVariantMap values, const QString &planCode, const QString &codnet)
{
    // The plan code and CODNET are forced, whatever values holds.
    values.insert(u"C_CONV"_s, planCode);
    values.insert(u"CODNET"_s, codnet);
    return m_contacts.store(id, values);
}

void PlanService::removeContact(int id)
{
    m_contacts.remove(id);
}

} // namespace catalog

#pragma once

#include "catalog/CatalogTable.h"

namespace catalog {

// The code of the plan after lastCode: its number plus one, with at least three digits
// ("099" -> "100", "999" -> "1000"); "001" when there is no plan yet. A code that is not a
// whole number has no successor: the refusal says so in Portuguese.
QString nextPlanCode(const QString &lastCode);

// Insurance plans (CONVENIO) and their contacts (CONTATO).
class PlanService
{
public:
    explicit PlanService(data::Executor &db);

    data::Rows list(const QString &orderColumn = {}, bool descending = false);
    data::Rows byId(int id);
    // The code proposed for a new plan: after the last plan in code order. Refused when it
    // would not fit the plan code of the requisitions (three characters).
    QString newCode();
    // Stores the plan with the laboratory's CODNET, copying TABELATISS and
    // TABELA_DESCRICAO from the price table named in C_TAB; returns its ID.
    int save(int id, QVariantMap values, const QString &codnet);
    void remove(int id);
    // Requisitions (PACIENTE) that name the plan code.
    qint64 requisitionsUsing(const QString &code);
    // The Yes/No question before deleting, naming how many requisitions still use it.
    QString deleteQuestion(const QString &code, const QString &nome);

    // The price table codes offered in "Tabela".
    QStringList tableCodes();

    data::Rows contacts(const QString &planCode);
    int saveContact(int id, QVariantMap values, const QString &planCode, const QString &codnet);
    void removeContact(int id);

private:
    data::Executor &m_db;
    CatalogTable m_plans;
    CatalogTable m_contacts;
};

} // namespace catalog

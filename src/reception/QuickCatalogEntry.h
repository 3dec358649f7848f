#pragma once

#include "reception/RequisitionStore.h"

namespace data { class Executor; }

namespace reception {

// The reception's quick registrations of a missing professional (FrmMedico2) or plan
// with its contacts (FrmConv2).
class QuickCatalogEntry
{
public:
    explicit QuickCatalogEntry(data::Executor &db) : m_db(db) {}

    static QString professionalIncomplete() { return QStringLiteral("Não posso gravar um cadastro incompleto!"); }
    static QString planIncomplete() { return QStringLiteral("Não posso gravar registro incompleto!"); }

    // A professional needs a code and a name; codnet stamps the row.
    void addProfessional(Record record, const QString &codnet);

    // The code proposed for a new plan: the last plan's code plus one in three digits
    // ("041" gives "042"); "001" for the first.
    QString nextPlanCode();
    data::Rows priceTables();
    // A plan needs a code and a name; its TISS table and table name come from the chosen
    // price table; "Valor US" is read the Brazilian way.
    void addPlan(Record record, const QString &codnet);

    data::Rows contacts(const QString &plan);
    // A contact needs a name; it belongs to plan. A null id adds one. Returns its ID.
    QVariant saveContact(const QVariant &id, Record record, const QString &plan, const QString &codnet);
    void removeContact(const QVariant &id);

private:
    data::Executor &m_db;
};

} // namespace reception

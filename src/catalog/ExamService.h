#pragma once

#include "data/Rows.h"
#include "reports/PrintJob.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace data { class Db; }

namespace catalog {

// The price of one exam under one plan: US units and reais, both null when none of the
// exam's table/value pairs names the plan's table.
struct ExamPrice
{
    QVariant us;
    QVariant valor;
};

// The exam catalog's multi-step writes and its price list.
class ExamService
{
public:
    ExamService(data::Db &db, QString codnet, QString usuario)
        : m_db(db), m_codnet(std::move(codnet)), m_usuario(std::move(usuario)) {}

    // A new exam with its first report line: both rows or neither.
    void create(const QVariantMap &values);
    // "Excluir" of the list: the log row, the abbreviations, the report lines and the
    // exam, all or nothing.
    void removeWithLines(const QString &code, const QString &name);

    // The reception's rule: pair n prices the exam when TABn equals the plan's table
    // (exact text); a later matching pair wins; US × the plan's value in reais.
    static ExamPrice priceOf(const data::Rows &exams, int row, const QString &cTab, const QVariant &vUs);

    // "Select * from convenio order by nome".
    data::Rows plans();
    // The price list of every exam under the plan coded planCode (frListaExames.fr3,
    // dataset "protocolo", variable "vconv"), each exam priced by its own pairs.
    reports::PrintJob priceList(const QString &planCode, const QString &templatePath);

private:
    data::Db &m_db;
    QString m_codnet;
    QString m_usuario;
};

} // namespace catalog

/*
 * Exam catalog operations over the database. Creating an exam and removing one with its report
 * lines each run through a data::Transaction that is committed at the end, and a removal also
 * writes its activity log entry in that same transaction. Prices come from finding the plan's
 * table code among an exam's fifteen TABn columns and multiplying the paired CHn value by the
 * plan's V_US. priceList uses these prices to build a print job from every exam row.
 */
#include "catalog/ExamService.h"

#include "catalog/ExamStore.h"
#include "data/Db.h"
#include "session/ActivityLog.h"

namespace catalog {

void ExamService::create(const QVariantMap &values)
{
    data::Transaction tx(m_db);
    ExamStore(tx).insert(values, m_codnet);
    tx.commit();
}

void ExamService::removeWithLines(const QString &code, const QString &name)
{
    // The log entry and the deletion both go through tx, so the single commit below persists them
    // together.
    data::Transaction tx(m_db);
    session::LogEntry entry;
    entry.atividade = QStringLiteral("Excluiu o exame ") + code;
    entry.codint = QStringLiteral("----");
    entry.paciente = name;
    entry.usuario = m_usuario;
    entry.codnet = m_codnet;
    session::ActivityLog(tx).append(entry);
    ExamStore(tx).removeWithLines(code);
    tx.commit();
}

ExamPrice ExamService::priceOf(const data::Rows &exams, int row, const QString &cTab, const QVariant &vUs)
{
    ExamPrice price;
    // The loop never breaks, so if several TABn equal cTab the last one wins. Example: TAB3 =
    // cTab, CH3 = 10 and V_US = 2.5 give us 10 and valor 25.0. A null CH or V_US leaves valor
    // null, and an empty cTab matches nothing.
    for (int n = 1; n <= 15; ++n) {
        if (exams.text(row, QStringLiteral("TAB%1").arg(n)) != cTab || cTab.isEmpty())
            continue;
        const QVariant us = exams.value(row, QStringLiteral("CH%1").arg(n));
        price.us = us;
        price.valor = us.isNull() || vUs.isNull() ? QVariant() : QVariant(us.toDouble() * vUs.toDouble());
    }
    return price;
}

data::Rows ExamService::plans()
{
    return m_db.query(QStringLiteral("Select * from convenio order by nome_ordem, id"));
}

reports::PrintJob ExamService::priceList(const QString &planCode, const QString &templatePath)
{
    const data::Rows plan = m_db.query(QStringLiteral("Select nome, c_tab, v_us from convenio where c_conv = :vconv"),
                                       {{QStringLiteral("vconv"), planCode}});
    QString columns = QStringLiteral("c_exame, nome, c_secao, prazo");
    for (int n = 1; n <= 15; ++n)
        columns += QStringLiteral(", tab%1").arg(n);
    columns += QStringLiteral(", cod, cod1, cod2, cod3, cod4");
    for (int n = 1; n <= 15; ++n)
        columns += QStringLiteral(", ch%1").arg(n);
    data::Rows exams = m_db.query(QStringLiteral("Select %1 from exame order by nome_ordem, id").arg(columns));

    // An unknown planCode leaves cTab empty and vUs null, so every VPRE1 is null and vconv is
    // empty.
    const QString cTab = plan.isEmpty() ? QString() : plan.text(0, QStringLiteral("C_TAB"));
    const QVariant vUs = plan.isEmpty() ? QVariant() : plan.value(0, QStringLiteral("V_US"));
    QStringList names = exams.columns();
    // VPRE1 is added as the last column, matching the price appended at the end of each row below.
    names << QStringLiteral("VPRE1");
    data::Rows priced(names);
    for (int row = 0; row < exams.size(); ++row) {
        QVariantList values = exams.row(row);
        values << priceOf(exams, row, cTab, vUs).valor;
        priced.append(values);
    }

    reports::PrintJob job;
    job.templatePath = templatePath;
    job.title = QStringLiteral("Lista de Exames");
    job.datasets.insert(QStringLiteral("protocolo"), priced);
    job.variables.insert(QStringLiteral("vconv"), plan.isEmpty() ? QString() : plan.text(0, QStringLiteral("NOME")));
    return job;
}

} // namespace catalog

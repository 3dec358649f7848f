/*
 * Rebuilds the label table (etiqueta) for one requisition and hands its rows to a print. write()
 * empties the table, inserts one row per sample of each of the requisition's exams, and reads them
 * back grouped, all inside one RequisitionWrite. job() puts that result and the laboratory record
 * into a PrintJob for the "fretiquetas.fr3" template.
 */
#include "reception/LabelService.h"

#include "reception/RequisitionStore.h"

#include "common/Formats.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/Session.h"

namespace reception {

// The parts are joined with no separator. For example, codPosto 12, cPaciente "0045", codNr 3 and
// n 2 give "12004532".
QString LabelService::sampleId(qint64 codPosto, const QString &cPaciente, qint64 codNr, int n)
{
    return QString::number(codPosto) + cPaciente + QString::number(codNr) + QString::number(n);
}

data::Rows LabelService::write(const QString &codigoInt)
{
    // The delete, the new labels and their reading share one transaction: a workstation
    // printing at the same moment neither sees nor removes this one's labels. The
    // requisition is locked, so its exams cannot change or vanish while they are read.
    data::Rows labels;
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
    data::Transaction &tx = w.tx();
    // Removes every row of the table, not only this requisition's rows.
    tx.exec(QStringLiteral("delete from etiqueta"));
    // The joins are inner: an exam with no matching posto, exame or tubos row gives no labels.
    // Ordering by section keeps each section's labels together.
    const data::Rows exams = tx.query(
        QStringLiteral("select resultdia.amostra, resultdia.tubo, paciente.c_paciente, paciente.nome, "
                       "paciente.d_cadastro, paciente.horario, paciente.data_nasc, posto.codposto, tubos.codnr "
                       "from resultdia "
                       "join paciente on paciente.codigo_int = resultdia.codigo_int "
                       "join posto on resultdia.lab = posto.co_posto "
                       "join exame on exame.c_exame = resultdia.c_exame "
                       "join tubos on resultdia.tubo = tubos.codigo "
                       "where resultdia.codigo_int = :vpac order by resultdia.c_secao"),
        {{QStringLiteral("vpac"), codigoInt}});
    for (int row = 0; row < exams.size(); ++row) {
        // A count of zero, a negative count or a non-numeric AMOSTRA (toInt gives 0) inserts no
        // label for that exam.
        const int samples = exams.value(row, QStringLiteral("AMOSTRA")).toInt();
        for (int n = 1; n <= samples; ++n)
            insertRecord(tx, QStringLiteral("etiqueta"),
                         {{QStringLiteral("CODIGO_INT"), codigoInt},
                          {QStringLiteral("PACIENTE"), exams.value(row, QStringLiteral("C_PACIENTE"))},
                          {QStringLiteral("NOME"), exams.value(row, QStringLiteral("NOME"))},
                          {QStringLiteral("DATA"), exams.value(row, QStringLiteral("D_CADASTRO"))},
                          {QStringLiteral("HORA"),
                           QTime::fromString(exams.text(row, QStringLiteral("HORARIO")), QStringLiteral("HH:mm"))},
                          {QStringLiteral("SECAO"), exams.value(row, QStringLiteral("TUBO"))},
                          {QStringLiteral("DATANASC"),
                           common::formatDate(exams.value(row, QStringLiteral("DATA_NASC")).toDate())},
                          {QStringLiteral("AMOSTRA"),
                           sampleId(exams.value(row, QStringLiteral("CODPOSTO")).toLongLong(),
                                    exams.text(row, QStringLiteral("C_PACIENTE")),
                                    exams.value(row, QStringLiteral("CODNR")).toLongLong(), n)}});
    }
    // count(amostra) gives how many inserted rows share each grouped set of values.
    labels = tx.query(
        QStringLiteral("Select amostra, codigo_int, paciente, nome, data, hora, secao, datanasc, count(amostra) "
                       "from etiqueta where codigo_int = :vcodigo "
                       "group by secao, amostra, codigo_int, paciente, nome, data, datanasc, hora"),
        {{QStringLiteral("vcodigo"), codigoInt}});
    });
    return labels;
}

reports::PrintJob LabelService::job(const QString &codigoInt)
{
    reports::PrintJob job;
    job.templatePath = m_session.templatePath(QStringLiteral("fretiquetas.fr3"));
    job.title = QStringLiteral("Etiquetas");
    // The labels are written when the job is built, so each call to job() rewrites the etiqueta
    // table.
    job.datasets.insert(QStringLiteral("Etiquetas"), write(codigoInt));
    job.datasets.insert(QStringLiteral("labo"), m_session.laboratoryRecord());
    return job;
}

} // namespace reception

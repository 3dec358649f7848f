/*
 * Serves the long free-text report of an exam in a requisition: its name, its text in RESULTDIA,
 * the exam's model text, saving an edited text, and the print job for the preview. Each call goes
 * straight to the session's database; the two shared parameter names bind the requisition code and
 * the exam the same way in every query.
 */
#include "results/LongReportService.h"

#include "results/PreviewMail.h"
#include "results/ReportTemplates.h"

#include "common/UserError.h"
#include "data/Db.h"
#include "session/Session.h"

namespace results {

namespace {
const QString kCode = QStringLiteral("vpac");
const QString kExam = QStringLiteral("vexame");
} // namespace

QString LongReportService::examName(const QString &codigoInt, const QString &exam, bool fromResultLine)
{
    const data::Params pair{{kCode, codigoInt}, {kExam, exam}};
    // From the result lines the name is the EXTENSO of the lowest CONTROLE; otherwise it is the
    // DESCRICAO of the requisition's exam row.
    if (fromResultLine)
        return data::Rows::textOf(m_session.db().scalar(
            QStringLiteral("select first 1 extenso from result where codigo_int = :vpac and c_exame = :vexame "
                           "order by controle"),
            pair));
    return data::Rows::textOf(m_session.db().scalar(
        QStringLiteral("select descricao from resultdia where codigo_int = :vpac and c_exame = :vexame"), pair));
}

QString LongReportService::text(const QString &codigoInt, const QString &exam)
{
    const data::Rows row = m_session.db().query(
        QStringLiteral("Select longo From resultdia where  codigo_int = :vpac and c_exame = :vexame"),
        {{kCode, codigoInt}, {kExam, exam}});
    // With no row the call is refused with a message naming exam and requisition, whereas
    // modelText answers an empty text for an unknown exam.
    if (row.isEmpty())
        throw common::Refusal(QStringLiteral("O exame %1 não está mais na requisição %2.").arg(exam, codigoInt));
    return row.text(0, u"LONGO"_qs);
}

QString LongReportService::modelText(const QString &exam)
{
    const data::Rows row =
        m_session.db().query(QStringLiteral("Select * from exame where c_exame = :vexame"), {{kExam, exam}});
    return row.isEmpty() ? QString() : row.text(0, u"LONGO"_qs);
}

void LongReportService::save(const QString &codigoInt, const QString &exam, const QString &text)
{
    m_session.db().exec(
        QStringLiteral("update resultdia set longo = :vlongo where codigo_int = :vpac and c_exame = :vexame"),
        {{u"vlongo"_qs, text}, {kCode, codigoInt}, {kExam, exam}});
}

reports::PrintJob LongReportService::printJob(const QString &codigoInt, const QString &exam, bool emailAllowed)
{
    // The laboratory record is read at call time and chooses the template as well as filling the
    // "longoLab" dataset.
    const data::Rows lab = reporttemplates::laboratoryNow(m_session.db());
    reports::PrintJob job;
    job.templatePath = reporttemplates::resultTemplate(lab, u"frlongo.fr3"_qs);
    job.title = QStringLiteral("Laudo ") + codigoInt;
    job.datasets.insert(u"longoLab"_qs, lab);
    job.datasets.insert(u"FrAssina"_qs, reporttemplates::activeSignatures(m_session.db()));
    const data::Rows rows = m_session.db().query(QStringLiteral("Select * From resultdia "
                                                                "join paciente on resultdia.codigo_int = paciente.codigo_int "
                                                                "where resultdia.codigo_int = :vpac and resultdia.c_exame = :vexame"),
                                                 {{kCode, codigoInt}, {kExam, exam}});
    job.datasets.insert(u"Longo_result"_qs, rows);
    job.pdfFileName = QStringLiteral("RESULTADOS") + codigoInt + QStringLiteral(".pdf");
    // E-mail is offered only when the caller allows it and the joined patient row has a non-blank
    // EMAIL; with no row the dataset is empty and nothing is offered.
    job.offerEmail = emailAllowed && !rows.isEmpty() && !rows.text(0, u"EMAIL"_qs).trimmed().isEmpty();
    offerPreviewMail(job, m_session.db(), m_session.dialogs(), codigoInt, PreviewMail::Desk::ResultEntry);
    return job;
}

} // namespace results

/*
 * Builds and shows result-report print jobs, then writes the printed, released and chosen marks.
 * Every result job is built by resultJob: the template from the laboratory rows, the rows under
 * the dataset name that template expects, the signatures as FrAssina, limits for the range
 * picture, the PDF name and the e-mail button. Callers then add the laboratory rows under further
 * names. Each write to paciente, resultdia or result runs inside RequisitionWrite::run for that
 * requisition. m_desk decides whether printing also sets LIBERADO back to "N".
 */
#include "results/ReportPrinting.h"

#include "results/DefineLimits.h"
#include "results/PreviewMail.h"
#include "results/ReportTemplates.h"

#include "common/Dialogs.h"
#include "common/UserError.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/ActivityLog.h"
#include "session/Session.h"

namespace results {

namespace {

// Most queries bind their requisition under this key, so it must match ":vpac" in the query texts.
const QString kCode = QStringLiteral("vpac");

// The rows of a requisition's report: each result line with its exam, the requisition and
// the exam's standard text (TEXTO_1, the line's own label being TEXTO).
const QString kRequisitionRows = QStringLiteral(
    "Select * From resultdia "
    "join paciente on resultdia.codigo_int = paciente.codigo_int "
    "join result on resultdia.codigo_int = result.codigo_int and  resultdia.c_exame = result.c_exame "
    "left join texto on resultdia.codigo_int = texto.codigo_int and texto.c_exame = resultdia.c_exame "
    "where resultdia.codigo_int = :vpac and (resultdia.dep is null or (resultdia.dep = :vdep or resultdia.dep = :vdep2)) ");

// The exams marked for printing; one marked and then put back to pending (the print screen
// marks without looking at DEP) stays out, as pending exams do from every requisition report.
const QString kChosenRows = QStringLiteral(
    "Select * From resultdia "
    "  join paciente on resultdia.codigo_int = paciente.codigo_int "
    "  left join result on resultdia.codigo_int = result.codigo_int and  resultdia.c_exame = result.c_exame "
    "  left join texto on resultdia.codigo_int = texto.codigo_int and texto.c_exame = resultdia.c_exame "
    "where paciente.codigo_int = :vpac and result.net = 'X' and (resultdia.dep is null or resultdia.dep <> 'P') "
    "  order by paciente.codigo_int, result.ordem desc, result.c_exame, result.controle");

// Has no WHERE or ORDER BY; dayRows appends both. The inner joins leave out a requisition that has
// no result lines.
const QString kDayJoins = QStringLiteral(
    "Select * From paciente "
    "join resultdia on resultdia.codigo_int = paciente.codigo_int "
    "join result on result.codigo_int = paciente.codigo_int and  resultdia.c_exame = result.c_exame "
    "left join texto on texto.codigo_int = paciente.codigo_int and texto.c_exame = result.c_exame ");

// Ordered only when the caller appends an ORDER BY. printExam does so only for the requisition
// screen, so the other screen gets the database's own order.
const QString kExamRows = QStringLiteral(
    "Select * From resultdia "
    "  join paciente on (resultdia.codigo_int = paciente.codigo_int) "
    "  join result on (resultdia.codigo_int = result.codigo_int and  resultdia.c_exame = result.c_exame) "
    "  left join texto on (resultdia.codigo_int = texto.codigo_int and texto.c_exame = resultdia.c_exame) "
    "  where resultdia.codigo_int = :vpac and resultdia.c_exame = :vexame");

const QString kCadastro = QStringLiteral("CADASTRO");
const QString kAlfabetica = QStringLiteral("ALFABETICA");

// The day's order for the laboratory's setting; an unknown setting is refused before any
// query runs, naming the value, instead of ending in the database's own error.
QString dayOrder(const QString &ordem)
{
    // The match is exact: "cadastro" or "CADASTRO " is refused.
    if (ordem == kCadastro)
        return QStringLiteral("order by resultdia.id, result.controle");
    if (ordem == kAlfabetica)
        return QStringLiteral("  order by paciente.codigo_int, result.ordem desc, resultdia.c_exame, result.controle");
    throw common::Refusal(ReportPrinting::unknownOrder(ordem));
}

} // namespace

ReportPrinting::ReportPrinting(session::Session &session, PrintDesk desk) : m_session(session), m_desk(desk) {}

QString ReportPrinting::unknownOrder(const QString &ordem)
{
    return QStringLiteral("A ordem de impressão dos laudos \"%1\" não é conhecida. Escolha CADASTRO ou ALFABETICA "
                          "em Configurações, \"Configurações II\", \"Ordem de Impressão\", e imprima de novo.")
        .arg(ordem);
}

QString ReportPrinting::requisitionQuery(const QString &ordem)
{
    // kRequisitionRows ends with a space, so the ORDER BY can be appended directly.
    if (ordem == kCadastro)
        return kRequisitionRows + QStringLiteral("order by resultdia.id, result.controle");
    if (ordem == kAlfabetica)
        return kRequisitionRows
               + QStringLiteral("order by paciente.codigo_int, result.ordem desc, resultdia.c_exame, result.controle");
    throw common::Refusal(unknownOrder(ordem));
}

data::Rows ReportPrinting::requisitionRows(const QString &codigoInt, const QString &ordem)
{
    // DEP empty or "X": released or never marked; "P" (pending) stays out of the report.
    return m_session.db().query(requisitionQuery(ordem),
                                {{kCode, codigoInt}, {u"vdep"_qs, QString()}, {u"vdep2"_qs, u"X"_qs}});
}

data::Rows ReportPrinting::laboratory()
{
    return reporttemplates::laboratoryNow(m_session.db());
}

data::Rows ReportPrinting::activeSignatures()
{
    return reporttemplates::activeSignatures(m_session.db());
}

data::Rows ReportPrinting::requisition(const QString &codigoInt)
{
    const data::Rows row =
        m_session.db().query(QStringLiteral("select * from paciente where codigo_int = :vpac"), {{kCode, codigoInt}});
    // An empty result throws, so no caller goes on to build a job. It also guarantees that the
    // text(0, ...) reads that follow have a row.
    if (row.isEmpty())
        throw common::Refusal(data::RequisitionWrite::gone(codigoInt));
    return row;
}

reports::PrintJob ReportPrinting::resultJob(const QString &file, const data::Rows &lab, const QString &rowsName,
                                            const data::Rows &rows, const QString &codigoInt, bool offerEmail)
{
    reports::PrintJob job;
    job.templatePath = reporttemplates::resultTemplate(lab, file);
    job.title = QStringLiteral("Laudo ") + codigoInt;
    job.datasets.insert(rowsName, rows);
    job.datasets.insert(u"FrAssina"_qs, activeSignatures());
    // The range picture is bound by the same name as the rows, so the two stay paired whatever
    // rowsName is.
    job.rangePictureDataset = rowsName;
    job.definitionLimits = std::make_shared<DefineLimits>(m_session.db());
    job.pdfFileName = QStringLiteral("RESULTADOS") + codigoInt + QStringLiteral(".pdf");
    job.offerEmail = offerEmail;
    // The day's print has no single requisition to address.
    if (codigoInt.isEmpty())
        reporttemplates::emailArrivesLater(job, m_session.dialogs());
    else
        offerPreviewMail(job, m_session.db(), m_session.dialogs(), codigoInt, previewDesk());
    return job;
}

reports::PrintJob ReportPrinting::requisitionJob(const QString &codigoInt)
{
    return buildRequisitionJob(codigoInt, false);
}

reports::PrintJob ReportPrinting::signedRequisitionJob(const QString &codigoInt)
{
    return buildRequisitionJob(codigoInt, true);
}

reports::PrintJob ReportPrinting::buildRequisitionJob(const QString &codigoInt, bool alwaysSigned)
{
    const data::Rows lab = laboratory();
    const data::Rows patient = requisition(codigoInt);
    // With no laboratory row, ordem is empty and requisitionRows refuses it. The print then stops
    // with the unknown-order message naming "".
    const QString ordem = lab.isEmpty() ? QString() : lab.text(0, u"ORDEM"_qs);
    reports::PrintJob job = resultJob(u"frlaudos.fr3"_qs, lab, u"frxDBDataset2"_qs, requisitionRows(codigoInt, ordem),
                                      codigoInt, !patient.text(0, u"EMAIL"_qs).trimmed().isEmpty());
    // Replaced after resultJob, so the datasets and the e-mail binding are kept. Only the template
    // file changes, taken from plainTemplate.
    if (alwaysSigned)
        job.templatePath = reporttemplates::plainTemplate(lab, u"frlaudos_ass.fr3"_qs);
    // The same laboratory rows go under two names, since the template reads both.
    job.datasets.insert(u"labo1"_qs, lab);
    job.datasets.insert(u"labo3"_qs, lab);
    return job;
}

ReportPrinting::Outcome ReportPrinting::printRequisition(const ListState &list)
{
    Dialogs &dialogs = m_session.dialogs();
    // Each check warns and returns Stopped before anything is logged or written. Their order
    // decides which message the user sees first.
    if (!list.loaded) {
        dialogs.warn(noListYet());
        return Outcome::Stopped;
    }
    if (list.rows == 0) {
        dialogs.warn(emptyList());
        return Outcome::Stopped;
    }
    const QString code = list.code;
    if (code.isEmpty()) {
        dialogs.warn(noPatient());
        return Outcome::Stopped;
    }
    // Decided on the stored row, not on the list, which another workstation may have outdated.
    const data::Rows patient = requisition(code);
    // Only an exact "S" counts; null, "N" or lowercase text is refused.
    if (patient.text(0, u"LIBERADO"_qs) != u"S") {
        dialogs.warn(notReleased());
        return Outcome::Stopped;
    }
    const data::Rows lab = laboratory();
    if (reporttemplates::signedReports(lab)) {
        const data::Rows signatures = activeSignatures();
        // Informational only. With no active signature, the message ends in an empty name and the
        // print goes on.
        dialogs.inform(signedBy(signatures.isEmpty() ? QString() : signatures.text(0, u"DESCRICAO"_qs)));
    }
    // The day may have been erased from the date field after the list was read.
    if (!list.dateEntered) {
        dialogs.warn(noPatient());
        return Outcome::Stopped;
    }
    if (patient.text(0, u"PAGO"_qs) != u"SIM") {
        dialogs.warn(notPaid());
        return Outcome::Stopped;
    }
    const QString nome = patient.text(0, u"NOME"_qs);
    // Logged before the question, so a run that ends in ChooseExams is logged as well.
    session::LogEntry entry = session::userEntry(m_session, logActivity(), code, nome);
    entry.codnet.clear();
    session::ActivityLog(m_session.db()).append(entry);

    const bool hasBloodType = !m_session.db()
                                   .query(QStringLiteral("Select * from resultdia where codigo_int = :vcodigoint "
                                                         "and c_exame = 'ABO'"),
                                          {{u"vcodigoint"_qs, code}})
                                   .isEmpty();
    // Answering No writes nothing more. The screen then opens the choice built on choosableExams.
    if (!dialogs.ask(allOrChoose(nome)))
        return Outcome::ChooseExams;

    const reports::PrintJob job = requisitionJob(code);
    dialogs.preview(job);
    // The mark is written after the preview returns. On the print screen it also sets LIBERADO
    // "N", so a second Imprimir meets notReleased.
    markPrinted(code);
    if (hasBloodType && dialogs.ask(bloodCardQuestion()))
        printBloodCard(code);
    return Outcome::Printed;
}

data::Rows ReportPrinting::choosableExams(const QString &codigoInt)
{
    return m_session.db().query(QStringLiteral("Select  * from resultdia where codigo_int = :vpac order by controle, id"),
                                {{kCode, codigoInt}});
}

void ReportPrinting::toggleChosen(const QString &codigoInt, const QString &exam)
{
    // The read and both updates share one locked run. Example: NET "X" clears both tables; null,
    // blank or any other value sets "X". Both tables are written because kChosenRows filters on
    // result.net while the choice lists resultdia.
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        const data::Params pair{{u"vexame"_qs, exam}, {u"vcodigo"_qs, codigoInt}};
        const bool marked =
            data::Rows::textOf(w.tx().scalar(
                QStringLiteral("select net from resultdia where codigo_int = :vcodigo and c_exame = :vexame"), pair))
            == u"X";
        const QString value = marked ? QString() : u"X"_qs;
        w.tx().exec(QStringLiteral("update resultdia set net = :vx where codigo_int = :vcodigo and c_exame = :vexame"),
                    {{u"vx"_qs, value}, {u"vexame"_qs, exam}, {u"vcodigo"_qs, codigoInt}});
        w.tx().exec(QStringLiteral("update result set net = :vx where codigo_int = :vcodigo and c_exame = :vexame "),
                    {{u"vx"_qs, value}, {u"vexame"_qs, exam}, {u"vcodigo"_qs, codigoInt}});
    });
}

void ReportPrinting::printChosen(const QString &codigoInt)
{
    const data::Rows lab = laboratory();
    const data::Rows patient = requisition(codigoInt);
    const data::Rows rows = m_session.db().query(kChosenRows, {{kCode, codigoInt}});
    // Marked before the preview: the choice was made, the report is out of the workbench's list.
    markPrinted(codigoInt);
    const bool signedReport = reporttemplates::signedReports(lab);
    // Unlike the whole requisition's job, e-mail is offered here only when signed reports are on
    // and an address exists.
    reports::PrintJob job = resultJob(u"frlaudos3.fr3"_qs, lab, u"resultado3"_qs, rows, codigoInt,
                                      signedReport && !patient.text(0, u"EMAIL"_qs).trimmed().isEmpty());
    job.datasets.insert(u"labo3"_qs, lab);
    m_session.dialogs().preview(job);
}

void ReportPrinting::closeChoice(const QString &codigoInt)
{
    // On the workbench nothing is written.
    if (m_desk == PrintDesk::PrintScreen)
        setReleased(codigoInt, u"N"_qs);
}

data::Rows ReportPrinting::dayRows(const QDate &day, bool signedReport, const QString &ordem)
{
    // The signed branch always orders by controle and never reads ordem, so an unknown ORDEM is
    // refused only when reports are unsigned.
    if (signedReport)
        return m_session.db().query(
            kDayJoins
                + QStringLiteral("  where resultdia.data = :vdata and lancado = 'X' and ( impresso is null or impresso = ' ') "
                                 "and liberado = 'S'  order by resultdia.controle, result.controle"),
            {{u"vdata"_qs, day}});
    return m_session.db().query(
        kDayJoins
            + QStringLiteral("where resultdia.data = :vdata and lancado = :vx and ( impresso is null or impresso = :vespaco) "
                             "and liberado = :vs ")
            + dayOrder(ordem),
        {{u"vdata"_qs, day}, {u"vx"_qs, u"X"_qs}, {u"vs"_qs, u"S"_qs}, {u"vespaco"_qs, QString()}});
}

bool ReportPrinting::printDay(const QDate &day, const QString &typedDate, const ListState &list)
{
    // These cases return false with no message. A selected requisition is required even though the
    // print covers the whole day.
    if (!day.isValid() || !list.dateEntered || list.code.isEmpty())
        return false;
    Dialogs &dialogs = m_session.dialogs();
    if (!dialogs.ask(dayQuestion(typedDate)))
        return false;
    const data::Rows lab = laboratory();
    const bool signedReport = reporttemplates::signedReports(lab);
    const data::Rows rows = dayRows(day, signedReport, lab.isEmpty() ? QString() : lab.text(0, u"ORDEM"_qs));
    // Nothing is marked when the day has no rows.
    if (rows.isEmpty()) {
        dialogs.warn(nothingReleasedThatDay());
        return false;
    }
    // Never offered for e-mail: the print holds every patient of the day, and the address at
    // hand is only the selected requisition's, so the mail would hand one patient the
    // others' reports.
    reports::PrintJob job = resultJob(u"frtodos.fr3"_qs, lab, u"frxDBDataset4"_qs, rows, QString(), false);
    job.title = QStringLiteral("Laudos do dia ") + typedDate;
    job.pdfFileName = QStringLiteral("RESULTADOS") + day.toString(u"yyyyMMdd"_qs) + QStringLiteral(".pdf");
    job.datasets.insert(u"frxDBDataset3"_qs, lab);
    dialogs.preview(job);

    // Every requisition of the day that the print took, decided again under each one's lock:
    // one released or launched meanwhile on another workstation was not in this print.
    const data::Rows candidates = m_session.db().query(
        QStringLiteral("select codigo_int from paciente where d_cadastro = :vdata and lancado = 'X' "
                       "and (impresso is null or impresso = ' ' or impresso = '') and liberado = 'S'"),
        {{u"vdata"_qs, day}});
    for (int r = 0; r < candidates.size(); ++r) {
        const QString code = candidates.text(r, u"CODIGO_INT"_qs);
        data::RequisitionWrite::run(m_session.db(), code, [&](data::RequisitionWrite &w) {
            // A trimmed empty IMPRESSO covers null, " " and "". A requisition already printed, or
            // blocked meanwhile, is skipped.
            if (w.text("LANCADO") == u"X" && w.text("LIBERADO") == u"S" && w.text("IMPRESSO").trimmed().isEmpty())
                w.tx().exec(QStringLiteral("update paciente set impresso = 'S' where codigo_int = :vpac"), {{kCode, code}});
        });
    }
    return true;
}

QString ReportPrinting::bloodTypeText(const data::Rows &aboLines)
{
    QString text;
    // Example: lines "A" and "POSITIVO" give " A POSITIVO", with a leading space. No lines give
    // empty text.
    for (int r = 0; r < aboLines.size(); ++r)
        text += u' ' + aboLines.text(r, u"RESULTADO"_qs);
    return text;
}

void ReportPrinting::printBloodCard(const QString &codigoInt)
{
    const data::Rows lab = laboratory();
    const data::Rows patient = requisition(codigoInt);
    const data::Rows lines = m_session.db().query(
        QStringLiteral("Select * From result where codigo_int = :vpac and c_exame = 'ABO' order by controle"),
        {{kCode, codigoInt}});
    reports::PrintJob job;
    job.templatePath = reporttemplates::plainTemplate(lab, u"cartaoabo.fr3"_qs);
    job.title = QStringLiteral("Cartão de Tipagem Sanguínea");
    job.datasets.insert(u"frxDBDataset7"_qs, lab);
    job.datasets.insert(u"frxDBDataset8"_qs, patient);
    // The engine's variables are plain values, never evaluated: the text goes as it reads.
    job.variables.insert(u"vexames"_qs, bloodTypeText(lines));
    // Offered whenever an address exists, whatever the signature setting.
    job.offerEmail = !patient.text(0, u"EMAIL"_qs).trimmed().isEmpty();
    offerPreviewMail(job, m_session.db(), m_session.dialogs(), codigoInt, previewDesk());
    job.pdfFileName = QStringLiteral("ABO") + codigoInt + QStringLiteral(".pdf");
    m_session.dialogs().preview(job);
}

void ReportPrinting::printExam(EntryScreen screen, const QString &codigoInt, const QString &exam)
{
    Dialogs &dialogs = m_session.dialogs();
    const data::Rows patient = requisition(codigoInt);
    // Checked on every screen. The pending-DEP check that follows applies only to the requisition
    // screen.
    if (patient.text(0, u"LIBERADO"_qs) != u"S") {
        dialogs.warn(notReleased());
        return;
    }
    if (screen == EntryScreen::Requisition) {
        if (exam.isEmpty()) {
            dialogs.warn(chooseExam());
            return;
        }
        const QString dep = data::Rows::textOf(m_session.db().scalar(
            QStringLiteral("select dep from resultdia where codigo_int = :vpac and c_exame = :vexame"),
            {{kCode, codigoInt}, {u"vexame"_qs, exam}}));
        if (dep == u"P") {
            dialogs.warn(examPending());
            return;
        }
    }
    // Answering No ends the print with nothing written. No path in this method marks the
    // requisition printed.
    if (!dialogs.ask(onlyThisReport()))
        return;
    const data::Rows lab = laboratory();
    const bool byRequisition = screen == EntryScreen::Requisition;
    const data::Rows rows = m_session.db().query(
        byRequisition ? kExamRows + QStringLiteral(" order by result.controle") : kExamRows,
        {{kCode, codigoInt}, {u"vexame"_qs, exam}});
    reports::PrintJob job = resultJob(byRequisition ? u"frlaudo1.fr3"_qs : u"frlaudo1Ex.fr3"_qs, lab,
                                      byRequisition ? u"result_resultado"_qs : u"result_resultadoEx"_qs, rows,
                                      codigoInt, byRequisition && !patient.text(0, u"EMAIL"_qs).trimmed().isEmpty());
    job.datasets.insert(byRequisition ? u"resultLab"_qs : u"resultLabEx"_qs, lab);
    dialogs.preview(job);
}

PreviewMail::Desk ReportPrinting::previewDesk() const
{
    // The workbench maps to ResultEntry, so its mail subject uses ASSUNTOLAUDO.
    return m_desk == PrintDesk::PrintScreen ? PreviewMail::Desk::PrintScreen : PreviewMail::Desk::ResultEntry;
}

void ReportPrinting::markPrinted(const QString &codigoInt)
{
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        // On the print screen a release lasts for one print: the next print needs a new release.
        if (m_desk == PrintDesk::PrintScreen)
            w.tx().exec(QStringLiteral("update paciente set impresso = 'S', liberado = 'N' where codigo_int = :vpac"),
                        {{kCode, codigoInt}});
        else
            w.tx().exec(QStringLiteral("update paciente set impresso = 'S' where codigo_int = :vpac"), {{kCode, codigoInt}});
    });
}

void ReportPrinting::setReleased(const QString &codigoInt, const QString &value)
{
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        w.tx().exec(QStringLiteral("update paciente set liberado = :vvalor where codigo_int = :vpac"),
                    {{u"vvalor"_qs, value}, {kCode, codigoInt}});
    });
}

} // namespace results

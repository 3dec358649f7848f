/*
 * Builds the billing and statistics reports: their template, title, dataset name, CSV columns and
 * file name, the chooser each needs, and their rows. The constructor checks the FATURAMENTO right.
 * detail validates the selection, then reads the period through PeriodReader, week by week for
 * detail lines and month by month for grouped counts. printJob adds to those rows the extra
 * datasets and variables each template reads. The same Report value drives every lookup, so a new
 * report needs a case in each switch.
 */
#include "office/BillingReports.h"

#include "office/PeriodReader.h"

#include "common/UserError.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QSet>

namespace office {
namespace {

using Report = BillingReports::Report;

// Detail lines are read a week at a time (their order starts with the day), so a month
// shows its progress in a few steps without a query per day; counts by exam or plan a
// month at a time, the parts' counts added up.
constexpr int kDetailDays = 7;
// A grouped step covers at most 31 days. grouped merges the parts' rows on the key columns given
// in detail and sums the count columns.
constexpr int kGroupDays = 31;

// Filters by the plan's name, not its code. The joins drop requisitions without exam lines and
// exam lines whose exam is missing from EXAME.
const QString kPlanDetail = QStringLiteral(
    "Select paciente.d_cadastro, paciente.codigo_int, paciente.nome, paciente.d_conv, paciente.no_medico, "
    "paciente.t_exame, paciente.titular, paciente.matricula, paciente.idt, "
    "resultdia.descricao, resultdia.codigo_proc, resultdia.us, resultdia.valor, paciente.desconto, paciente.acresc, "
    "paciente.saldo, paciente.preco, paciente.sinal, paciente.sus, exame.cod4 "
    "from paciente "
    "join resultdia on resultdia.codigo_int = paciente.codigo_int "
    "join exame on exame.c_exame = resultdia.c_exame "
    "where paciente.d_conv = :vconv and d_cadastro >= :idata and d_cadastro <= :fdata "
    "order by d_cadastro, paciente.codigo_int, resultdia.descricao");

// Filtered by FATURADO alone. It carries C_CONV and D_CONV because this report's CSV has a plan
// column.
const QString kGeneralDetail = QStringLiteral(
    "Select paciente.d_cadastro, paciente.codigo_int, paciente.nome, paciente.c_conv, paciente.d_conv, "
    "paciente.no_medico, paciente.t_exame, paciente.titular, paciente.matricula, paciente.idt, paciente.faturado, "
    "resultdia.c_exame, resultdia.descricao, resultdia.codigo_proc, resultdia.us, resultdia.valor, paciente.desconto, "
    "paciente.acresc, paciente.saldo, paciente.preco, paciente.sinal "
    "from paciente "
    "join resultdia on resultdia.codigo_int = paciente.codigo_int "
    "where paciente.d_cadastro >= :idata and paciente.d_cadastro <= :fdata and paciente.faturado = :vfat "
    "order by paciente.d_cadastro, paciente.codigo_int, resultdia.descricao");

// The plan "3" is left out of the post's billing (the laboratory's own, not billed).
const QString kPostDetail = QStringLiteral(
    "Select paciente.d_cadastro, paciente.codigo_int, paciente.nome, paciente.d_conv, paciente.no_medico, "
    "paciente.t_exame, paciente.titular, paciente.matricula, paciente.idt, "
    "resultdia.descricao, resultdia.codigo_proc, resultdia.us, resultdia.valor, paciente.desconto, paciente.acresc, "
    "paciente.saldo, paciente.preco, paciente.sinal "
    "from paciente "
    "join resultdia on resultdia.codigo_int = paciente.codigo_int "
    "where d_cadastro >= :idata and d_cadastro <= :fdata and paciente.lab = :vposto and paciente.c_conv <> '3' "
    "order by d_cadastro, paciente.codigo_int, resultdia.descricao");

// The post's whole movement, every plan included.
const QString kPostTotals = QStringLiteral(
    "Select count(distinct(codigo_int)) as conv, sum(t_exame) as exame, sum(us) as vus, sum(sinal) as vpreco "
    "From paciente where (d_cadastro >= :idata and d_cadastro <= :fdata) and lab = :vposto");

// One row per plan name and code. CONV counts requisitions and VUS sums their US.
const QString kPlanStatistics = QStringLiteral(
    "select paciente.c_conv, paciente.d_conv, count(paciente.c_conv) as conv, sum(paciente.t_exame) as exame, "
    "sum(paciente.us) as vus From paciente "
    "where paciente.faturado = :vfat and paciente.d_cadastro >= :idata and paciente.d_cadastro <= :fdata "
    "group by paciente.d_conv, paciente.c_conv");

// Counts one post's exam lines by resultdia's own date and lab, not by the requisition's date.
const QString kExamsOfPost = QStringLiteral(
    "Select c_exame, count(c_exame) as exame, descricao from resultdia "
    "where data >= :idata and data <= :fdata and lab = :vlab group by descricao, c_exame");
// The same counts with no post filter, used when no post is chosen.
const QString kExamsOfEveryPost = QStringLiteral(
    "Select c_exame, count(c_exame) as exame, descricao from resultdia "
    "where data >= :idata and data <= :fdata group by descricao, c_exame");

// Each exam at each price it was charged is a line of its own.
const QString kExamsOfPlan = QStringLiteral(
    "Select resultdia.c_exame, resultdia.valor, count(resultdia.c_exame) as exame, resultdia.descricao, exame.cod4 "
    "from resultdia join exame on (resultdia.c_exame = exame.c_exame) "
    "where (resultdia.data >= :idata and resultdia.data <= :fdata) and resultdia.c_conv = :vcod "
    "group by resultdia.descricao, resultdia.c_exame, resultdia.valor, exame.cod4");

// Counts the lines whose c_medico is the chosen doctor.
const QString kExamsOfDoctor = QStringLiteral(
    "Select c_exame, count(c_exame) as exame, descricao from resultdia "
    "where data >= :idata and data <= :fdata and c_medico = :vcod group by descricao, c_exame");

// Every requisition column, by day and then by time of arrival.
const QString kDailyPatients = QStringLiteral(
    "Select * from paciente where d_cadastro >= :idata and d_cadastro <= :fdata order by d_cadastro, horario");

// CONV requisitions, EXAME exam lines, VUS their US and VPRECO their value: the totals of
// the detail lines themselves, so the totals band and the lines above it agree.
data::Rows totalsOf(const data::Rows &detail)
{
    // Requisitions are counted once each through the set. Two requisitions with three exam lines
    // give CONV 2 and EXAME 3. An empty detail gives a single row of zeros.
    QSet<QString> requisitions;
    double us = 0, valor = 0;
    for (int r = 0; r < detail.size(); ++r) {
        requisitions.insert(detail.text(r, QStringLiteral("CODIGO_INT")));
        us += detail.value(r, QStringLiteral("US")).toDouble();
        valor += detail.value(r, QStringLiteral("VALOR")).toDouble();
    }
    data::Rows totals({QStringLiteral("CONV"), QStringLiteral("EXAME"), QStringLiteral("VUS"), QStringLiteral("VPRECO")});
    totals.append({qint64(requisitions.size()), qint64(detail.size()), us, valor});
    return totals;
}

// The amount of the exam lines: count times price of each line.
data::Rows grandTotalOf(const data::Rows &exams)
{
    // For example, lines (EXAME 4, VALOR 10) and (EXAME 2, VALOR 25) give TOTAL_GERAL 90.
    double total = 0;
    for (int r = 0; r < exams.size(); ++r)
        total += exams.value(r, QStringLiteral("EXAME")).toDouble() * exams.value(r, QStringLiteral("VALOR")).toDouble();
    data::Rows rows({QStringLiteral("TOTAL_GERAL")});
    rows.append({total});
    return rows;
}

// withPlan inserts "Convênio" after "Paciente"; only the general billing asks for it.
QList<CsvColumn> billingColumns(bool withPlan)
{
    QList<CsvColumn> columns{{QStringLiteral("D_CADASTRO"), QStringLiteral("Data"), CsvColumn::Date},
                             {QStringLiteral("CODIGO_INT"), QStringLiteral("Requisição")},
                             {QStringLiteral("NOME"), QStringLiteral("Paciente")}};
    if (withPlan)
        columns << CsvColumn{QStringLiteral("D_CONV"), QStringLiteral("Convênio")};
    columns << CsvColumn{QStringLiteral("MATRICULA"), QStringLiteral("Matrícula")}
            << CsvColumn{QStringLiteral("DESCRICAO"), QStringLiteral("Exame")}
            << CsvColumn{QStringLiteral("CODIGO_PROC"), QStringLiteral("Proc.")}
            << CsvColumn{QStringLiteral("US"), QStringLiteral("US"), CsvColumn::Number}
            << CsvColumn{QStringLiteral("VALOR"), QStringLiteral("Valor"), CsvColumn::Number};
    return columns;
}

// withPrice adds COD4, VALOR and TOTAL, which only the exam-by-plan rows carry.
QList<CsvColumn> examCountColumns(bool withPrice)
{
    QList<CsvColumn> columns{{QStringLiteral("C_EXAME"), QStringLiteral("Código")}};
    if (withPrice)
        columns << CsvColumn{QStringLiteral("COD4"), QStringLiteral("Cód. 4")};
    columns << CsvColumn{QStringLiteral("DESCRICAO"), QStringLiteral("Exame")}
            << CsvColumn{QStringLiteral("EXAME"), QStringLiteral("Quantidade"), CsvColumn::Number};
    if (withPrice)
        columns << CsvColumn{QStringLiteral("VALOR"), QStringLiteral("Valor"), CsvColumn::Number}
                << CsvColumn{QStringLiteral("TOTAL"), QStringLiteral("Total"), CsvColumn::Number};
    return columns;
}

} // namespace

BillingReports::BillingReports(session::Session &session) : m_session(session)
{
    // The right is checked once, when the object is built, before any report is read.
    m_session.requireRight(QStringLiteral("FATURAMENTO"));
}

QString BillingReports::templateFile(Report report)
{
    switch (report) {
    case Report::PlanBilling: return QStringLiteral("frFatconvenios2.fr3");
    case Report::GeneralBilling: return QStringLiteral("frFatura_Geral.fr3");
    case Report::PostBilling: return QStringLiteral("frFatPostos.fr3");
    case Report::PlanStatistics: return QStringLiteral("frEstatConv.fr3");
    case Report::ExamStatistics: return QStringLiteral("frEstatExames.fr3");
    case Report::ExamPlanStatistics: return QStringLiteral("frEstatExamesconv.fr3");
    case Report::ExamDoctorStatistics: return QStringLiteral("frEstatExamesMed.fr3");
    case Report::DailyPatients: return QStringLiteral("frEstatdia.fr3");
    }
    return {};
}

// The name's first part comes from the report, the dates from the period.
QString BillingReports::csvFileName(Report report, const ReportPeriod &period)
{
    QString name;
    switch (report) {
    case Report::PlanBilling: name = QStringLiteral("faturamento-convenio"); break;
    case Report::GeneralBilling: name = QStringLiteral("faturamento-geral"); break;
    case Report::PostBilling: name = QStringLiteral("faturamento-posto"); break;
    case Report::PlanStatistics: name = QStringLiteral("estatistica-convenio"); break;
    case Report::ExamStatistics: name = QStringLiteral("estatistica-exames"); break;
    case Report::ExamPlanStatistics: name = QStringLiteral("estatistica-exames-convenio"); break;
    case Report::ExamDoctorStatistics: name = QStringLiteral("estatistica-exames-medico"); break;
    case Report::DailyPatients: name = QStringLiteral("estatistica-paciente-dia"); break;
    }
    // A whole calendar month reads as the month; any other period by its two days.
    const bool wholeMonth = period.from.day() == 1 && period.to == period.from.addMonths(1).addDays(-1);
    if (wholeMonth)
        return name + u'-' + period.from.toString(QStringLiteral("yyyy-MM")) + QStringLiteral(".csv");
    return name + u'-' + period.from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("-a-")
           + period.to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
}

QString BillingReports::title(Report report)
{
    switch (report) {
    case Report::PlanBilling: return QStringLiteral("Faturamento por Convênio");
    case Report::GeneralBilling: return QStringLiteral("FATURAMENTO GERAL");
    case Report::PostBilling: return QStringLiteral("Faturamento por Posto");
    case Report::PlanStatistics: return QStringLiteral("ESTATÍSTICA POR CONVÊNIO");
    case Report::ExamStatistics: return QStringLiteral("ESTATÍSTICA POR EXAMES");
    case Report::ExamPlanStatistics: return QStringLiteral("ESTATÍSTICA POR EXAMES X CONVÊNIOS");
    case Report::ExamDoctorStatistics: return QStringLiteral("ESTATÍSTICA POR EXAMES X MÉDICOS");
    case Report::DailyPatients: return QStringLiteral("ESTATÍSTICA PACIENTE X DIA");
    }
    return {};
}

QString BillingReports::detailDataset(Report report)
{
    switch (report) {
    case Report::PlanBilling: return QStringLiteral("FatConv");
    case Report::GeneralBilling: return QStringLiteral("fatgeral_fatura");
    case Report::PostBilling: return QStringLiteral("FatPosto");
    case Report::PlanStatistics: return QStringLiteral("Estatconv");
    case Report::ExamStatistics:
    case Report::ExamPlanStatistics:
    case Report::ExamDoctorStatistics: return QStringLiteral("exames");
    case Report::DailyPatients: return QStringLiteral("Estatdia");
    }
    return {};
}

QList<CsvColumn> BillingReports::csvColumns(Report report)
{
    switch (report) {
    case Report::PlanBilling:
    case Report::PostBilling: return billingColumns(false);
    case Report::GeneralBilling: return billingColumns(true);
    case Report::PlanStatistics:
        return {{QStringLiteral("C_CONV"), QStringLiteral("Código")},
                {QStringLiteral("D_CONV"), QStringLiteral("Convênio")},
                {QStringLiteral("CONV"), QStringLiteral("Requisições"), CsvColumn::Number},
                {QStringLiteral("EXAME"), QStringLiteral("Exames"), CsvColumn::Number},
                {QStringLiteral("VUS"), QStringLiteral("US"), CsvColumn::Number}};
    case Report::ExamStatistics:
    case Report::ExamDoctorStatistics: return examCountColumns(false);
    case Report::ExamPlanStatistics: return examCountColumns(true);
    case Report::DailyPatients:
        return {{QStringLiteral("D_CADASTRO"), QStringLiteral("Data"), CsvColumn::Date},
                {QStringLiteral("HORARIO"), QStringLiteral("Hora")},
                {QStringLiteral("CODIGO_INT"), QStringLiteral("Requisição")},
                {QStringLiteral("NOME"), QStringLiteral("Paciente")},
                {QStringLiteral("D_CONV"), QStringLiteral("Convênio")},
                {QStringLiteral("T_EXAME"), QStringLiteral("Exames"), CsvColumn::Number},
                {QStringLiteral("PRECO"), QStringLiteral("Valor"), CsvColumn::Number}};
    }
    return {};
}

// An empty caption means the report shows no chooser.
QString BillingReports::chooserCaption(Report report)
{
    switch (report) {
    case Report::PlanBilling:
    case Report::ExamPlanStatistics: return QStringLiteral("Convênio");
    case Report::PostBilling: return QStringLiteral("Código do Posto");
    case Report::ExamStatistics: return QStringLiteral("Posto");
    case Report::ExamDoctorStatistics: return QStringLiteral("Médico");
    default: return {};
    }
}

bool BillingReports::choiceRequired(Report report)
{
    // Exam statistics has a chooser but may run with nothing chosen.
    return !chooserCaption(report).isEmpty() && report != Report::ExamStatistics;
}

bool BillingReports::asksFaturado(Report report)
{
    return report == Report::GeneralBilling || report == Report::PlanStatistics;
}

// Doubles inner quotes and wraps the text in quotes: O'Brien becomes 'O''Brien'. The result goes
// into template variables, not into bound SQL.
QString BillingReports::quotedLiteral(const QString &text)
{
    QString inner = text;
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

// A report without a chooser returns an empty list without querying.
QList<BillingReports::Choice> BillingReports::choices(Report report) const
{
    QString sql, textColumn, valueColumn;
    switch (report) {
    case Report::PlanBilling:
    case Report::ExamPlanStatistics:
        sql = QStringLiteral("select c_conv, nome from convenio order by nome_ordem, id");
        textColumn = QStringLiteral("NOME");
        valueColumn = QStringLiteral("C_CONV");
        break;
    case Report::PostBilling:
        sql = QStringLiteral("select co_posto from posto order by co_posto");
        // Post billing shows and uses the bare code.
        textColumn = valueColumn = QStringLiteral("CO_POSTO");
        break;
    case Report::ExamStatistics:
        sql = QStringLiteral("Select * from posto order by no_posto");
        textColumn = QStringLiteral("NO_POSTO");
        valueColumn = QStringLiteral("CO_POSTO");
        break;
    case Report::ExamDoctorStatistics:
        sql = QStringLiteral("select c_medi, nome from medico order by nome_ordem, id");
        textColumn = QStringLiteral("NOME");
        valueColumn = QStringLiteral("C_MEDI");
        break;
    default: return {};
    }
    const data::Rows rows = m_session.db().query(sql);
    QList<Choice> list;
    for (int r = 0; r < rows.size(); ++r)
        list << Choice{rows.text(r, textColumn).trimmed(), rows.value(r, valueColumn)};
    return list;
}

// The checks run in this order: period, then the required choice, then FATURADO. The first failure
// is the one reported.
void BillingReports::check(Report report, const ReportSelection &selection)
{
    selection.period.check();
    if (choiceRequired(report) && !selection.chosen())
        throw common::Refusal(ReportPeriod::invalid());
    // The requisitions hold only S or N: any other letter would print an empty report.
    if (asksFaturado(report) && selection.faturado != QLatin1String("S") && selection.faturado != QLatin1String("N"))
        throw common::Refusal(invalidFaturado());
}

data::Rows BillingReports::detail(Report report, const ReportSelection &selection, const ReportProgress &progress) const
{
    // Validating here covers every caller of detail, printJob included.
    check(report, selection);
    data::Db &db = m_session.db();
    // Both readers are built on every call, though each report uses only one of them.
    const PeriodReader byDay(db, selection.period, progress, kDetailDays);
    const PeriodReader byMonth(db, selection.period, progress, kGroupDays);
    const QStringList examKeys{QStringLiteral("DESCRICAO"), QStringLiteral("C_EXAME")};
    const QStringList examCount{QStringLiteral("EXAME")};
    switch (report) {
    case Report::PlanBilling:
        // The requisitions keep the plan's name (D_CONV), as the reception wrote it.
        return byDay.rows(kPlanDetail, {{QStringLiteral("vconv"), selection.chosenText}});
    case Report::GeneralBilling:
        return byDay.rows(kGeneralDetail, {{QStringLiteral("vfat"), selection.faturado}});
    case Report::PostBilling:
        // Post billing binds the chosen code, whereas plan billing above binds the name.
        return byDay.rows(kPostDetail, {{QStringLiteral("vposto"), selection.chosenValue}});
    case Report::PlanStatistics:
        return byMonth.grouped(kPlanStatistics, {{QStringLiteral("vfat"), selection.faturado}},
                               {QStringLiteral("D_CONV"), QStringLiteral("C_CONV")},
                               {QStringLiteral("CONV"), QStringLiteral("EXAME"), QStringLiteral("VUS")});
    case Report::ExamStatistics:
        // No post chosen: the exams of every post, as the page then names none.
        if (!selection.chosen())
            return byMonth.grouped(kExamsOfEveryPost, {}, examKeys, examCount);
        return byMonth.grouped(kExamsOfPost, {{QStringLiteral("vlab"), selection.chosenValue}}, examKeys, examCount);
    case Report::ExamPlanStatistics: {
        // VALOR and COD4 are part of the merge key, so the monthly parts of one exam at one price
        // add into a single line.
        data::Rows exams = byMonth.grouped(kExamsOfPlan, {{QStringLiteral("vcod"), selection.chosenValue}},
                                           {QStringLiteral("DESCRICAO"), QStringLiteral("C_EXAME"),
                                            QStringLiteral("VALOR"), QStringLiteral("COD4")},
                                           examCount);
        // The line's amount, for the spreadsheet; the page multiplies the same two fields.
        data::Rows withTotal(exams.columns() + QStringList{QStringLiteral("TOTAL")});
        // For example, EXAME 3 and VALOR 12.5 give TOTAL 37.5.
        for (int r = 0; r < exams.size(); ++r)
            withTotal.append(exams.row(r) + QVariantList{exams.value(r, QStringLiteral("EXAME")).toDouble()
                                                         * exams.value(r, QStringLiteral("VALOR")).toDouble()});
        return withTotal;
    }
    case Report::ExamDoctorStatistics:
        return byMonth.grouped(kExamsOfDoctor, {{QStringLiteral("vcod"), selection.chosenValue}}, examKeys, examCount);
    case Report::DailyPatients: return byDay.rows(kDailyPatients, {});
    }
    return {};
}

reports::PrintJob BillingReports::printJob(Report report, const ReportSelection &selection,
                                           const ReportProgress &progress) const
{
    const data::Rows rows = detail(report, selection, progress);
    data::Db &db = m_session.db();
    reports::PrintJob job;
    job.templatePath = m_session.templatePath(templateFile(report));
    job.title = title(report);
    // Every job starts with the period's variables; each case below adds what its template reads.
    job.variables = selection.period.variables();
    job.datasets.insert(detailDataset(report), rows);
    switch (report) {
    case Report::PlanBilling:
        job.datasets.insert(QStringLiteral("totais"), totalsOf(rows));
        // The plan's own row is looked up by code, while the detail lines were matched by name.
        job.datasets.insert(QStringLiteral("Conv"), db.query(QStringLiteral("Select * From Convenio where c_conv = :vconv"),
                                                             {{QStringLiteral("vconv"), selection.chosenValue}}));
        break;
    case Report::GeneralBilling:
        job.datasets.insert(QStringLiteral("fatgeral_totais"), totalsOf(rows));
        break;
    case Report::PostBilling: {
        // The totals are queried separately and include every plan, so they can differ from the
        // detail lines, which leave out plan "3".
        data::Params params = selection.period.params();
        params.insert(QStringLiteral("vposto"), selection.chosenValue);
        job.datasets.insert(QStringLiteral("PostoTotais"), db.query(kPostTotals, params));
        job.datasets.insert(QStringLiteral("Posto"), db.query(QStringLiteral("Select * From posto where co_posto = :vposto"),
                                                              {{QStringLiteral("vposto"), selection.chosenValue}}));
        break;
    }
    case Report::ExamStatistics:
        // With no post chosen, both variables are empty strings rather than left out.
        job.variables.insert(QStringLiteral("escolha"), selection.chosen() ? selection.chosenText : QString());
        job.variables.insert(QStringLiteral("posto"), selection.chosen() ? quotedLiteral(selection.chosenText) : QString());
        break;
    case Report::ExamPlanStatistics:
        job.datasets.insert(QStringLiteral("Vtotais"), grandTotalOf(rows));
        job.variables.insert(QStringLiteral("vconv"), quotedLiteral(selection.chosenText));
        job.variables.insert(QStringLiteral("escolha"), selection.chosenText);
        break;
    case Report::ExamDoctorStatistics:
        job.variables.insert(QStringLiteral("vmed"), quotedLiteral(selection.chosenText));
        job.variables.insert(QStringLiteral("escolha"), selection.chosenText);
        break;
    default: break;
    }
    return job;
}

// Returns twelve months ending with lastMonth's month, each dated on its 1st, with months that
// have no billing left at 0.
QList<QPair<QDate, double>> BillingReports::monthlyBilling(const QString &planName, const QDate &lastMonth) const
{
    const QDate last(lastMonth.year(), lastMonth.month(), 1);
    // first is eleven months before last; the query runs from first up to the last day of last's
    // month.
    const QDate first = last.addMonths(-11);
    const data::Rows rows = m_session.db().query(
        QStringLiteral("select extract(year from paciente.d_cadastro) as ano, extract(month from paciente.d_cadastro) "
                       "as mes, sum(resultdia.valor) as valor from paciente "
                       "join resultdia on resultdia.codigo_int = paciente.codigo_int "
                       "where paciente.d_conv = :vconv and paciente.d_cadastro >= :idata and paciente.d_cadastro <= :fdata "
                       "group by 1, 2"),
        {{QStringLiteral("vconv"), planName}, {QStringLiteral("idata"), first},
         {QStringLiteral("fdata"), last.addMonths(1).addDays(-1)}});
    QList<QPair<QDate, double>> months;
    // The loop makes exactly twelve entries, first through last.
    for (QDate m = first; m <= last; m = m.addMonths(1))
        months.append({m, 0.0});
    for (int r = 0; r < rows.size(); ++r) {
        const QDate m(rows.value(r, QStringLiteral("ANO")).toInt(), rows.value(r, QStringLiteral("MES")).toInt(), 1);
        // The index counts months from first. With first in month 5 of year Y, a row for month 2
        // of year Y+1 lands at 12 + 2 − 5 = 9. Rows before first give −1 and are skipped.
        const int at = int(first.daysTo(m) >= 0 ? (m.year() - first.year()) * 12 + m.month() - first.month() : -1);
        if (at >= 0 && at < months.size())
            months[at].second = rows.value(r, QStringLiteral("VALOR")).toDouble();
    }
    return months;
}

} // namespace office

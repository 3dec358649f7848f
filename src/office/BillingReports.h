#pragma once

#include "office/CsvFile.h"
#include "office/ReportSelection.h"
#include "reports/PrintJob.h"

#include <QDate>
#include <QList>
#include <QPair>

namespace session { class Session; }

namespace office {

// The billing and statistics prints of a period ("Faturamento e Relatórios"). They write
// nothing. Each reads its detail a part of the period at a time, telling a progress
// callback, so a long period shows how far it got and can be stopped. Every total the
// pages print is worked out from the same detail lines they list, except the post's
// whole movement (PostoTotais), which counts the plan "3" the detail leaves out and says so.
class BillingReports
{
public:
    enum class Report {
        PlanBilling,          // "Faturamento por Convênio": frFatconvenios2.fr3
        GeneralBilling,       // "FATURAMENTO GERAL": frFatura_Geral.fr3
        PostBilling,          // "Faturamento por Posto": frFatPostos.fr3
        PlanStatistics,       // "ESTATÍSTICA POR CONVÊNIO": frEstatConv.fr3
        ExamStatistics,       // "ESTATÍSTICA POR EXAMES": frEstatExames.fr3
        ExamPlanStatistics,   // "ESTATÍSTICA POR EXAMES X CONVÊNIOS": frEstatExamesconv.fr3
        ExamDoctorStatistics, // "ESTATÍSTICA POR EXAMES X MÉDICOS": frEstatExamesMed.fr3
        DailyPatients,        // "ESTATÍSTICA PACIENTE X DIA": frEstatdia.fr3
    };
    // What a chooser offers: shown text and the value it stands for.
    struct Choice
    {
        QString text;
        QVariant value;
    };

    explicit BillingReports(session::Session &session);

    static QString cancelled() { return QStringLiteral("Relatório interrompido: nada foi impresso."); }
    static QString invalidFaturado()
    {
        return QStringLiteral("Faturado? aceita só S (faturado ao convênio) ou N (pago pelo paciente).");
    }
    static QString templateFile(Report report);
    static QString title(Report report);
    // The file name a CSV of the period is offered under: the report and its period
    // ("faturamento-convenio-2026-12.csv" for December, the two days otherwise).
    static QString csvFileName(Report report, const ReportPeriod &period);
    // The dataset whose rows are the printed detail (and the CSV file's lines).
    static QString detailDataset(Report report);
    static QList<CsvColumn> csvColumns(Report report);
    // The chooser's caption; empty for the reports without one.
    static QString chooserCaption(Report report);
    // Whether the report is refused with nothing chosen ("ESTATÍSTICA POR EXAMES" counts
    // every post then).
    static bool choiceRequired(Report report);
    static bool asksFaturado(Report report);
    // A chooser's text as the report variables posto, vconv and vmed hold it (quoted, as
    // an expression); the pages print the plain text of the variable escolha.
    static QString quotedLiteral(const QString &text);

    QList<Choice> choices(Report report) const;
    // Checks the selection, reads every dataset and sets the variables.
    reports::PrintJob printJob(Report report, const ReportSelection &selection,
                               const ReportProgress &progress = {}) const;
    // Only the detail lines, for the CSV file.
    data::Rows detail(Report report, const ReportSelection &selection, const ReportProgress &progress = {}) const;

    // The plan's billed amount (sum of its exams' VALOR) in each of the twelve months that
    // end with lastMonth's month, oldest first, months without billing as 0.
    QList<QPair<QDate, double>> monthlyBilling(const QString &planName, const QDate &lastMonth) const;

    // Refuses (common::Refusal) a selection the report cannot read: a blank or reversed
    // period, nothing chosen where a choice is needed, a "Faturado?" other than S or N.
    // Screens call it before they start reading, so a refused entry starts no work.
    static void check(Report report, const ReportSelection &selection);

private:

    session::Session &m_session;
};

} // namespace office

#pragma once

#include "data/Rows.h"
#include "results/PreviewMail.h"
#include "reports/PrintJob.h"

#include <QDate>
#include <QString>

namespace session { class Session; }

#include "results/EntryScreen.h"

namespace results {

// The desk a print starts from. On the print screen a release holds for one print only:
// printing (or closing the exam choice) blocks the requisition again.
enum class PrintDesk { Workbench, PrintScreen };

// Printing of result reports ("laudos") without a screen: the refusals in the order the
// staff meet them, the questions, the template of the laboratory's signature setting with
// its named datasets, the preview, and the printed and released marks afterwards. The
// screens only say which requisition, day or exam, and show the exam choice when asked.
class ReportPrinting
{
public:
    ReportPrinting(session::Session &session, PrintDesk desk = PrintDesk::Workbench);

    static QString noListYet() { return QStringLiteral("Selecione uma data válida!"); }
    static QString emptyList() { return QStringLiteral("Sem paciente para data selecionada."); }
    static QString notReleased()
    {
        return QStringLiteral(
            "Requisição não liberada para impressão, entre em contato com o Resp. Técnico do Laboratório!");
    }
    static QString signedBy(const QString &name) { return QStringLiteral("Laudo será assinado por ") + name; }
    static QString noPatient() { return QStringLiteral("Nenhum paciente selecionado!"); }
    static QString notPaid()
    {
        return QStringLiteral("Favor verificar o financeiro do paciente, provavelmente não fechou o caixa!");
    }
    static QString allOrChoose(const QString &nome)
    {
        return QStringLiteral("Para imprimir de uma vez todos os Laudos de ") + nome
               + QStringLiteral(" clique no Sim, para selecionar os exames para impressão clique no Não!");
    }
    static QString bloodCardQuestion() { return QStringLiteral("Imprimir cartão de Tipagem Sanguinea?"); }
    static QString dayQuestion(const QString &typedDate)
    {
        return QStringLiteral("Imprimir todos pacientes do dia ") + typedDate + QStringLiteral(" ?");
    }
    static QString nothingReleasedThatDay() { return QStringLiteral("A data selecionada não possui exames liberados!"); }
    static QString onlyThisReport() { return QStringLiteral("Imprimir somente este Laudo ?"); }
    static QString chooseExam() { return QStringLiteral("Favor selecionar um exame!"); }
    static QString examPending() { return QStringLiteral("Exame marcado pedente, favor liberar para impressão!"); }
    static QString unknownOrder(const QString &ordem);
    static QString logActivity() { return QStringLiteral("Imprimiu resultados do paciente"); }

    // The report rows of one requisition in the laboratory's order (ORDEM "CADASTRO": as the
    // exams were ordered; "ALFABETICA": exams on a page of their own first, then by code).
    // Pending exams are left out. Any other order is refused, naming the value.
    static QString requisitionQuery(const QString &ordem);
    data::Rows requisitionRows(const QString &codigoInt, const QString &ordem);

    // What the list the print starts from shows.
    struct ListState
    {
        bool loaded = false;       // a day was searched
        int rows = 0;              // requisitions listed
        bool dateEntered = false;  // the date field holds a date
        QString code;              // the selected requisition, empty when none
    };
    enum class Outcome { Stopped, ChooseExams, Printed };
    // "Imprimir": the whole report of the selected requisition, or ChooseExams when the
    // user answers No to the question and wants to pick the exams.
    Outcome printRequisition(const ListState &list);

    // The exam choice ("SELECIONE IMPRESSÃO"): the requisition's exams with their NET mark.
    data::Rows choosableExams(const QString &codigoInt);
    // Print screen: a double click turns the exam's mark over (DEP left as it is).
    void toggleChosen(const QString &codigoInt, const QString &exam);
    // The choice's "Imprimir": the marked exams; marked printed before the preview.
    void printChosen(const QString &codigoInt);
    // The choice's "Fechar": on the print screen the requisition is blocked again.
    void closeChoice(const QString &codigoInt);

    // "Imprimir Todos": every launched, released and not yet printed requisition of the day,
    // without the preview's e-mail button. Returns false when nothing was printed.
    bool printDay(const QDate &day, const QString &typedDate, const ListState &list);
    data::Rows dayRows(const QDate &day, bool withSignature, const QString &ordem);

    // The blood-type card of a requisition with the exam "ABO".
    void printBloodCard(const QString &codigoInt);
    static QString bloodTypeText(const data::Rows &aboLines);

    // "Imprimir" of the result-entry screens: one exam of the requisition. exam empty: none
    // chosen. Nothing is marked as printed.
    void printExam(EntryScreen screen, const QString &codigoInt, const QString &exam);

    // The job each print hands to the preview, without showing it (tests, PDF files).
    reports::PrintJob requisitionJob(const QString &codigoInt);
    // The same job on the signed template whatever the signature setting: the report that
    // leaves the laboratory as a file (e-mail, WhatsApp) always carries the signature.
    reports::PrintJob signedRequisitionJob(const QString &codigoInt);

private:
    reports::PrintJob buildRequisitionJob(const QString &codigoInt, bool alwaysSigned);
    data::Rows laboratory();
    data::Rows activeSignatures();
    data::Rows requisition(const QString &codigoInt);
    // Shared by every job of result rows: the template, the rows under their name with the
    // range picture bound to them, the PDF name and the preview's e-mail button.
    reports::PrintJob resultJob(const QString &file, const data::Rows &lab, const QString &rowsName,
                                const data::Rows &rows, const QString &codigoInt, bool offerEmail);
    // The print screen words the preview's mail subject its own way.
    PreviewMail::Desk previewDesk() const;
    // IMPRESSO "S" under the requisition's lock; on the print screen also LIBERADO "N".
    void markPrinted(const QString &codigoInt);
    void setReleased(const QString &codigoInt, const QString &value);

    session::Session &m_session;
    PrintDesk m_desk;
};

} // namespace results

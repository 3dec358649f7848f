#pragma once

#include "office/CsvFile.h"
#include "office/ReportSelection.h"
#include "reports/PrintJob.h"

#include <QDialog>

#include <functional>

class DateField;
class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace session { class Session; }

namespace office {

// A print of a period: "Data Início", "Data Final", for some an item chosen from a list
// (a plan, a post, a professional) or the "Faturado?" box, then "Imprimir" (and, where
// the detail lines make a table, "Salvar CSV"). A long reading shows its progress and can
// be cancelled. The stock's receipt and withdrawal reports and every billing and
// statistics screen are one of these.
class PeriodReportScreen : public QDialog
{
    Q_OBJECT
public:
    struct Choice
    {
        QString text;
        QVariant value;
    };
    struct Definition
    {
        QString title;                  // window title and header band
        QString chooserCaption;         // empty: no chooser
        std::function<QList<Choice>()> choices;
        QString faturadoCaption;        // empty: no "Faturado?" box
        // Optional: refuses (common::Refusal) a selection before any reading starts.
        std::function<void(const ReportSelection &)> check;
        std::function<reports::PrintJob(const ReportSelection &, const ReportProgress &)> print;
        // Optional: the detail lines and their columns for a CSV file.
        std::function<data::Rows(const ReportSelection &, const ReportProgress &)> detail;
        QList<CsvColumn> csvColumns;
        std::function<QString(const ReportSelection &)> csvName; // file name offered
    };

    PeriodReportScreen(session::Session &session, Definition definition, QWidget *parent = nullptr);

    // What the boxes hold now, as the report receives it.
    ReportSelection selection() const;

protected:
    session::Session &session() const { return m_session; }
    // Room under the buttons for what a screen adds (the billing's chart).
    QVBoxLayout *extraArea() const { return m_extra; }
    QComboBox *chooser() const { return m_chooser; }
    DateField *endDate() const { return m_to; }

private:
    void print();
    void saveCsv();
    // After a refused entry: the cursor goes to the first box left empty.
    void focusWhatIsMissing();
    // Runs a reading with a progress window that can cancel it.
    template<typename Read>
    bool withProgress(Read read);

    session::Session &m_session;
    Definition m_definition;
    DateField *m_from = nullptr;
    DateField *m_to = nullptr;
    QComboBox *m_chooser = nullptr;
    QLineEdit *m_faturado = nullptr;
    QVBoxLayout *m_extra = nullptr;
};

} // namespace office

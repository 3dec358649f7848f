#pragma once

#include "results/ReportPrinting.h"

#include <QDialog>

#include <functional>
#include <memory>

class QGroupBox;
class QMenu;
class QTableView;
class RowsModel;
namespace Ui { class FrmResultdia; }
namespace session { class Session; }

namespace results {

class WorkbenchModel;

// "LANÇAMENTO DE RESULTADOS": the requisitions registered on one day with their workflow
// flags. A double click or Enter opens result entry; the pop-up menu moves the marks
// (launched, printed, released, interface) and shows the requisition's exams, whose own
// menu resets one exam or marks it for the partial print.
//
// The print screen ("IMPRESSÃO DE LAUDOS", FrmPrint) is the same list on the print desk:
// no result entry (Enter and a double click do nothing), a menu of the printed and
// released marks only, and a release that holds for one print.
class FrmResultdia : public QDialog
{
    Q_OBJECT
public:
    explicit FrmResultdia(session::Session &session, QWidget *parent = nullptr,
                          PrintDesk desk = PrintDesk::Workbench);
    ~FrmResultdia() override;

    // The requisition a screen opened from here works on, and the exam of "Lançar Resultado".
    static constexpr const char *kCodeProperty = "CODIGO_INT";
    static constexpr const char *kExamProperty = "C_EXAME";

    // The search button: the day typed in "Data".
    void search();
    // A click on a column title: ascending after a descending sort or at first, then
    // descending, whatever the column.
    void sortBy(int column);
    // "Lançados".
    void markLaunched();
    // "Imprimir": the selected requisition's report, or the exam choice.
    void print();
    // "Imprimir Todos": the day's released requisitions.
    void printAll();
    QMenu *requisitionMenu() const { return m_menu; }
    QMenu *examMenu() const { return m_examMenu; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void load();
    void openEntry();
    void showExams();
    void loadExams();
    QString selectedCode() const;
    QString selectedExam() const;
    QStringList listedCodes() const;
    // Runs a menu action on the selected requisition (nothing on an empty list), then
    // reads the day again.
    void onSelected(const std::function<void(const QString &code)> &action);
    // The same on every listed requisition, after its question.
    void onAll(const QString &question, const std::function<void(const QStringList &codes)> &action);
    void buildChoicePanel();
    void showChoice(const QString &code);
    void loadChoice();
    QString chosenExam() const;
    void toggleChoice(const QString &exam);
    void fitNameColumn();
    ReportPrinting::ListState listState() const;
    bool dateEntered() const;

    std::unique_ptr<Ui::FrmResultdia> ui;
    session::Session &m_session;
    WorkbenchModel *m_model;
    RowsModel *m_exams;
    QMenu *m_menu = nullptr;
    QMenu *m_examMenu = nullptr;
    QString m_orderBy;
    QString m_sortState; // "1" after an ascending sort, "0" after a descending one
    bool m_shownOnce = false;
    PrintDesk m_desk;
    bool m_loaded = false;     // a day was searched
    QGroupBox *m_choiceBox = nullptr;   // "SELECIONE IMPRESSÃO"
    QTableView *m_choiceGrid = nullptr;
    RowsModel *m_choice = nullptr;
    QString m_choiceCode;      // the requisition the choice is for
};

} // namespace results

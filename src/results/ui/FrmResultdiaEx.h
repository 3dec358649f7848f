#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class FrmResultdiaEx; }
namespace session { class Session; }

namespace results {

class ExamDayModel;

// "LANÇAMENTO DE RESULTADOS - POR EXAMES": for one day and one exam, everyone who has it,
// with the first result typed; a double click or Enter opens the entry of that exam.
class FrmResultdiaEx : public QDialog
{
    Q_OBJECT
public:
    explicit FrmResultdiaEx(session::Session &session, QWidget *parent = nullptr);
    ~FrmResultdiaEx() override;

    static constexpr const char *kCodeProperty = "CODIGO_INT";
    static constexpr const char *kExamProperty = "C_EXAME";

    // Leaving the date: the exams ordered that day.
    void loadExams();
    // The search button.
    void search();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openEntry();

    std::unique_ptr<Ui::FrmResultdiaEx> ui;
    session::Session &m_session;
    ExamDayModel *m_model;
    bool m_shownOnce = false;
};

} // namespace results

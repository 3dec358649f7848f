#pragma once

#include "catalog/ui/ExamGridScreen.h"

class QGroupBox;
class QLabel;

namespace catalog {

class RecordFields;

// "CADASTRO DE EXAMES DE LAB APOIO": which exams go to each support laboratory and under
// which code; "Editar" shows the exam's panel, each "Limpar" unmarks a laboratory's exams.
class FrmExamesApoio : public ExamGridScreen
{
    Q_OBJECT
public:
    explicit FrmExamesApoio(Session &session, QWidget *parent = nullptr);

private:
    void buildPanel();
    void edit(int row);
    void savePanel();
    void clear(const SupportLab &lab);
    void configureReport(const QString &code);

    QGroupBox *m_panel = nullptr;
    QLabel *m_examName = nullptr;
    RecordFields *m_fields = nullptr;
    int m_examId = 0;
};

} // namespace catalog

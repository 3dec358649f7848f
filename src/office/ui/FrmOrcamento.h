#pragma once

#include "office/QuoteService.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;
class RowsModel;
namespace session { class Session; }

namespace office {

// "ORÇAMENTO": the header of a quote (person and plan; stored once, when it gets its
// number) and, below it, its exams, the totals and the discount. The function keys
// F2, F3, F5 to F10 act as the legend says.
class FrmOrcamento : public QDialog
{
    Q_OBJECT
public:
    // number: the stored quote to open; negative for a new one.
    FrmOrcamento(session::Session &session, qint64 number, QWidget *parent = nullptr);

    qint64 number() const { return m_number; }

    // The screen's actions, as its buttons and keys run them.
    void newHeader();     // F2
    void saveHeader();    // "Gravar o cadastro de orçamento"
    void cancelHeader();  // "Cancelar" of the header
    void openExams();     // "Abrir Orçamento"
    void newExam();       // "Novo", F5
    void addExam();       // "Gravar", F6
    void cancelExam();    // "Cancelar" of the exam part, F7
    void removeExam();    // "Excluir" of the exam part, F8
    void calculate();     // "Calcular", F9
    void print();         // "Imprimir"

private:
    void build();
    void bindKeys();
    void loadPlans();
    void showHeader();
    void loadExams();
    void setHeaderEditable(bool editable);
    void showExamPart(bool shown);
    void lookUpCode(const QString &text);
    void leaveCode();
    void endEntry();
    void pickExam();

    session::Session &m_session;
    QuoteService m_service;
    qint64 m_number = -1;
    bool m_entering = false; // "Novo" pressed and the exam not yet added or cancelled

    QLineEdit *m_controle;
    QLineEdit *m_nome;
    QComboBox *m_conv;
    QLabel *m_convCode;
    QPushButton *m_gravarCadastro;
    QPushButton *m_cancelarCadastro;
    QPushButton *m_abrir;
    QWidget *m_examPart;
    QLineEdit *m_codigo;
    QPushButton *m_pick;
    QLineEdit *m_descricao;
    QLineEdit *m_prazo;
    QTableView *m_grid;
    RowsModel *m_model;
    QPushButton *m_novo;
    QPushButton *m_gravar;
    QPushButton *m_cancelar;
    QPushButton *m_imprimir;
    QPushButton *m_excluir;
    QLineEdit *m_total;
    QLineEdit *m_desconto;
    QLineEdit *m_saldo;
    QRadioButton *m_percentual;
    QRadioButton *m_valor;
    QPushButton *m_calcular;
};

} // namespace office

#pragma once

#include "reception/CaixaService.h"

#include <QDialog>

class DateField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace session { class Session; }

namespace reception {

// A form of payment with its post-dated cheque's date, shared by the billing and the
// settlement boxes.
struct PaymentForm
{
    QComboBox *forma = nullptr;
    DateField *dataPre = nullptr;
};

// "Faturamento e Observações" (objectName FrmCaixaFaturamento) and "Observações"
// (FrmCaixaObservacoes): the requisition's observations and its exams, where a double
// click marks an exam pending for want of material; the billing variant adds whether
// everything was paid and the form of payment, and its "Gravar" closes the account with
// its cash entry in one go (closed without saving, the account stays open).
class CaixaObsBox : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { Billing, Observations };
    CaixaObsBox(session::Session &session, const QString &codigoInt, Kind kind, QWidget *parent = nullptr);

    // The billing box: what "Caixa" was given and the answer it decided ("SIM"/"NÃO").
    void setClosing(const CaixaService::Boxes &boxes, const QString &pago);
    void save();
    // The form chosen, for the reminder of the promissory note.
    QString forma() const;
    // Whether a balance remained when the billing box was saved.
    bool owing() const { return m_owing; }

private:
    void loadExams();
    void togglePending(int row);

    session::Session &m_session;
    QString m_code;
    Kind m_kind;
    CaixaService::Boxes m_boxes;
    bool m_owing = false;
    QLabel *m_pago = nullptr;
    PaymentForm m_form;
    QPlainTextEdit *m_obs = nullptr;
    QTableWidget *m_exams = nullptr;
};

// "A c e r t o": the balance owed and how it is paid.
class CaixaAcertoBox : public QDialog
{
    Q_OBJECT
public:
    CaixaAcertoBox(session::Session &session, const QString &codigoInt, double owed, QWidget *parent = nullptr);
    void save();

private:
    session::Session &m_session;
    QString m_code;
    PaymentForm m_form;
};

// "Desconto": a discount given as a percentage of the subtotal.
class CaixaDescontoBox : public QDialog
{
    Q_OBJECT
public:
    CaixaDescontoBox(session::Session &session, const QString &codigoInt, double subtotal, QWidget *parent = nullptr);

    void calculate();
    void acceptDiscount();
    // v_desc: 0 until "Calcular".
    double discount() const { return m_valor; }

private:
    session::Session &m_session;
    QString m_code;
    double m_subtotal;
    double m_valor = 0;
    double m_final = 0;
    QLineEdit *m_percent = nullptr;
    QLineEdit *m_valorShown = nullptr;
    QLineEdit *m_finalShown = nullptr;
};

// "%8.2f" with a decimal comma, as the payment boxes show money.
QString money8(double value);
// A money box's value; the standard conversion message when it is not a number.
double moneyOf(const QString &text);

} // namespace reception

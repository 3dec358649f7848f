#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui { class FrmCaixa; }

namespace session { class Session; }

namespace reception {

// Payment at the reception: closes a requisition's account into the cash book, settles
// a balance, gives a discount and prints the protocol. Opened by the exam-ordering
// screens through the screen registry; the requisition is the opener's dynamic
// property "CODIGO_INT" (see openerRequisition).
class FrmCaixa : public QDialog
{
    Q_OBJECT
public:
    FrmCaixa(session::Session &session, QString codigoInt, QWidget *parent = nullptr);
    ~FrmCaixa() override;

    // The requisition code the opening screen (or one of its parents) holds as "CODIGO_INT".
    static QString openerRequisition(const QWidget *opener);

    void closeAccount();
    void settle();
    void reprintProtocol();
    void openDiscount();

private:
    void reload();
    void askProtocol();

    std::unique_ptr<Ui::FrmCaixa> ui;
    session::Session &m_session;
    QString m_code;
    QString m_pago;
    double m_preco = 0;
    double m_vDesc = 0; // v_desc of the discount box, a plan requisition's discount
};

} // namespace reception

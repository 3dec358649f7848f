#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QRadioButton;
class QWidget;
namespace session { class Session; }

namespace reception {

// The account box of the ordering screens: the subtotal, the discount and the amount
// received typed there, "Caixa" with its billing and observation boxes, "Acerto", the
// discount box, "Protocolo" and "Nota Promissoria". The screen owns the widgets; the panel
// gives them their behaviour and asks the screen to show the requisition again after each
// change.
class PaymentPanel : public QObject
{
    Q_OBJECT
public:
    struct Widgets
    {
        QLineEdit *preco = nullptr;
        QLineEdit *desconto = nullptr;
        QLineEdit *sinal = nullptr;
        QLineEdit *saldo = nullptr;
        QRadioButton *percentual = nullptr;
        QAbstractButton *caixa = nullptr;
        QAbstractButton *acerto = nullptr;
        QAbstractButton *descontoBox = nullptr;
        QAbstractButton *protocolo = nullptr;
        QAbstractButton *promissoria = nullptr;
    };

    PaymentPanel(session::Session &session, QString codigoInt, const Widgets &widgets, QWidget *screen,
                 std::function<void()> reload);

    // The account's values as stored: PRECO, DESCONTO, SINAL, SALDO and PAGO.
    void show(const QVariantMap &requisition);

    void closeAccount();
    void settle();
    void openDiscount();
    void reprintProtocol();
    void promissoryNote();

private:
    void offerProtocol();

    session::Session &m_session;
    QString m_code;
    Widgets m_w;
    QWidget *m_screen;
    std::function<void()> m_reload;
    QString m_pago;
    double m_preco = 0;
    double m_vDesc = 0; // v_desc of the discount box: a plan requisition's discount
};

} // namespace reception

/*
 * Gives the ordering screen's account widgets their behaviour: the constructor wires each button
 * to a handler and limits the discount and received-amount boxes to money text. show() fills the
 * boxes from a requisition and keeps PAGO and PRECO, which later decide whether the discount box,
 * "Acerto" and the second protocol copy may be used. Each handler runs its database work under
 * common::guarded, opens the matching box, and then calls the reload callback so the screen shows
 * the requisition again. closeAccount hands the typed amounts to CaixaService::close and, by the
 * next step it reports, follows with the billing or observation box and the protocol offer.
 */
#include "reception/ui/PaymentPanel.h"

#include "reception/CaixaService.h"
#include "reception/ui/CaixaBoxes.h"
#include "reception/ui/FrmPromissoria.h"
#include "reception/ui/ProtocolActions.h"

#include "common/Dialogs.h"
#include "common/Formats.h"
#include "common/ui/ErrorGuard.h"
#include "session/Session.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace reception {

PaymentPanel::PaymentPanel(session::Session &session, QString codigoInt, const Widgets &widgets, QWidget *screen,
                           std::function<void()> reload)
    : QObject(screen), m_session(session), m_code(std::move(codigoInt)), m_w(widgets), m_screen(screen),
      m_reload(std::move(reload))
{
    connect(m_w.caixa, &QAbstractButton::clicked, this, &PaymentPanel::closeAccount);
    connect(m_w.acerto, &QAbstractButton::clicked, this, &PaymentPanel::settle);
    connect(m_w.descontoBox, &QAbstractButton::clicked, this, &PaymentPanel::openDiscount);
    connect(m_w.protocolo, &QAbstractButton::clicked, this, &PaymentPanel::reprintProtocol);
    connect(m_w.promissoria, &QAbstractButton::clicked, this, &PaymentPanel::promissoryNote);
    // Only what an amount in reais can be: digits, thousands dots, a comma and two decimals.
    static const QRegularExpression amount(QStringLiteral("[0-9.]{0,12}(,[0-9]{0,2})?"));
    // Each validator is parented to its box and deleted with it. It must match the whole text:
    // "1.234,56" passes, while "12,345" does not, since at most two decimals follow the comma.
    for (QLineEdit *edit : {m_w.desconto, m_w.sinal})
        edit->setValidator(new QRegularExpressionValidator(amount, edit));
}

void PaymentPanel::show(const QVariantMap &r)
{
    // A null column shows as an empty box rather than 0,00; only SINAL is then given "0,00"
    // explicitly.
    auto money = [&](const char *column) {
        const QVariant v = r.value(QLatin1String(column));
        return v.isNull() ? QString() : common::formatMoney(v.toDouble());
    };
    m_pago = r.value(QStringLiteral("PAGO")).toString();
    m_preco = r.value(QStringLiteral("PRECO")).toDouble();
    m_w.preco->setText(money("PRECO"));
    m_w.desconto->setText(money("DESCONTO"));
    const QString sinal = money("SINAL");
    m_w.sinal->setText(sinal.isEmpty() ? QStringLiteral("0,00") : sinal);
    m_w.saldo->setText(money("SALDO"));
    // What is typed belongs to an open account; a closed one shows what it was closed with.
    m_w.desconto->setReadOnly(!m_pago.isEmpty());
    m_w.sinal->setReadOnly(!m_pago.isEmpty());
    // Only an account marked exactly "NÃO" can be settled; an open account (empty PAGO) and a
    // "SIM" one both disable "Acerto".
    m_w.acerto->setEnabled(m_pago == QStringLiteral("NÃO"));
}

void PaymentPanel::offerProtocol()
{
    reception::offerProtocol(m_session, m_code);
}

void PaymentPanel::closeAccount()
{
    CaixaService service(m_session);
    CaixaService::Boxes boxes;
    CaixaService::Closing closing;
    // checked is false only when a step throws. Answering No returns early with checked true, and
    // closing stays as it was constructed.
    const bool checked = common::guarded(m_session.dialogs(), [&] {
        service.checkOpen(m_code);
        if (!m_session.dialogs().ask(QStringLiteral("Deseja lançar o Caixa?")))
            return;
        // With an empty subtotal box, boxes.subtotal keeps its default instead of being parsed.
        if (!m_w.preco->text().trimmed().isEmpty())
            boxes.subtotal = moneyOf(m_w.preco->text());
        boxes.desconto = moneyOf(m_w.desconto->text());
        boxes.sinal = moneyOf(m_w.sinal->text());
        // The value the percentage discount box last returned, 0 until that box has been opened.
        boxes.descontoCalculado = m_vDesc;
        closing = service.close(m_code, boxes);
    });
    const bool billing = closing.next == CaixaService::Next::Billing;
    // A private account is written only by the billing box: until then the screen keeps
    // what was typed. Anything else shows the requisition as it now is (a subtotal changed
    // on another workstation among it).
    if (!checked || !billing)
        m_reload();
    // Next::Nothing ends here, after the reload above.
    if (!checked || closing.next == CaixaService::Next::Nothing)
        return;
    CaixaObsBox box(m_session, m_code, billing ? CaixaObsBox::Kind::Billing : CaixaObsBox::Kind::Observations, m_screen);
    // The billing box gets the typed amounts and the PAGO value that close returned.
    if (billing)
        box.setClosing(boxes, closing.pago);
    const bool saved = box.exec() == QDialog::Accepted;
    // The screen is reloaded whether the box was saved or cancelled; on the billing path this is
    // the first reload since close.
    m_reload();
    if (!saved)
        return;
    if (billing)
        m_session.dialogs().inform(QStringLiteral("Faturamento executado com sucesso!"));
    offerProtocol();
    // The reminder comes after the protocol offer, and only for a billing whose payment form is
    // "NP".
    if (billing && box.forma() == QLatin1String("NP"))
        m_session.dialogs().inform(QStringLiteral("Caso tenha marcado Nota Promissoria, não esqueça da impressão!"));
}

void PaymentPanel::settle()
{
    double owed = 0;
    // If the balance cannot be read, the error is reported and no box opens.
    if (!common::guarded(m_session.dialogs(), [&] { owed = CaixaService(m_session).balance(m_code); }))
        return;
    CaixaAcertoBox box(m_session, m_code, owed, m_screen);
    box.exec();
    m_reload();
}

void PaymentPanel::reprintProtocol()
{
    reception::reprintProtocol(m_session, m_code, m_pago, m_screen);
    m_reload();
}

void PaymentPanel::openDiscount()
{
    // A closed account takes no further discount.
    if (!m_pago.isEmpty()) {
        m_session.dialogs().warn(CaixaService::discountClosed());
        return;
    }
    // Only percentage mode opens the discount box; otherwise the value is typed straight into the
    // discount box, which is focused with its text selected.
    if (!m_w.percentual->isChecked()) {
        m_session.dialogs().inform(QStringLiteral("Adicione diretamente o valor para o desconto!"));
        m_w.desconto->setFocus();
        m_w.desconto->selectAll();
        return;
    }
    CaixaDescontoBox box(m_session, m_code, m_preco, m_screen);
    box.exec();
    // The box's discount is kept for the next closeAccount, whether or not the box was accepted.
    m_vDesc = box.discount();
    m_reload();
}

void PaymentPanel::promissoryNote()
{
    FrmPromissoria box(m_session, m_code, m_screen);
    box.exec();
}

} // namespace reception

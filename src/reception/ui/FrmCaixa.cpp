/*
 * Shows the money of one requisition (price, discount, deposit, balance and paid state) and runs
 * its cashier steps: closing the account, settling, reprinting the protocol and a discount box.
 * Each step works through CaixaService or a box dialog and then calls reload. reload reads the row
 * again and refreshes the boxes, m_pago and m_preco. The discount box's result is kept in m_vDesc
 * for the next close.
 */
#include "reception/ui/FrmCaixa.h"

#include "ui_FrmCaixa.h"

#include "reception/CaixaService.h"
#include "reception/ProtocolPrinter.h"
#include "reception/RequisitionStore.h"
#include "reception/ui/CaixaBoxes.h"
#include "reception/ui/ProtocolActions.h"

#include "common/Formats.h"
#include "common/ui/ErrorGuard.h"
#include "session/Session.h"

namespace reception {

FrmCaixa::FrmCaixa(session::Session &session, QString codigoInt, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmCaixa>()), m_session(session), m_code(std::move(codigoInt))
{
    ui->setupUi(this);
    connect(ui->btnCaixa, &QPushButton::clicked, this, &FrmCaixa::closeAccount);
    connect(ui->btnAcerto, &QPushButton::clicked, this, &FrmCaixa::settle);
    connect(ui->btnProtocolo, &QPushButton::clicked, this, &FrmCaixa::reprintProtocol);
    connect(ui->btnDesconto, &QPushButton::clicked, this, &FrmCaixa::openDiscount);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    reload();
}

FrmCaixa::~FrmCaixa() = default;

QString FrmCaixa::openerRequisition(const QWidget *opener)
{
    // Walks from the opener up its parents to the first object carrying a CODIGO_INT property, as
    // FrmCadastro::openExams sets on itself. The result is empty when none has it.
    for (const QObject *o = opener; o; o = o->parent()) {
        const QVariant code = o->property("CODIGO_INT");
        if (code.isValid())
            return code.toString();
    }
    return {};
}

void FrmCaixa::reload()
{
    common::guarded(m_session.dialogs(), [&] {
        const Record r = RequisitionStore(m_session.db()).read(m_code);
        auto money = [&](const char *column) {
            const QVariant v = r.value(QLatin1String(column));
            // A NULL column shows as an empty box, not as a zero amount. Only the deposit falls
            // back to 0,00 below.
            return v.isNull() ? QString() : common::formatMoney(v.toDouble());
        };
        ui->lblRequisicao->setText(m_code + QStringLiteral(" - ") + r.value(QStringLiteral("NOME")).toString());
        ui->edPRECO->setText(money("PRECO"));
        ui->edDESCONTO->setText(money("DESCONTO"));
        const QString sinal = money("SINAL");
        ui->edSINAL->setText(sinal.isEmpty() ? QStringLiteral("0,00") : sinal);
        ui->edSALDO->setText(money("SALDO"));
        m_pago = r.value(QStringLiteral("PAGO")).toString();
        m_preco = r.value(QStringLiteral("PRECO")).toDouble();
        ui->lblPAGO->setText(m_pago);
        // Settling is offered only while PAGO reads NÃO.
        ui->btnAcerto->setEnabled(m_pago == QStringLiteral("NÃO"));
    });
}

void FrmCaixa::askProtocol()
{
    offerProtocol(m_session, m_code);
}

void FrmCaixa::closeAccount()
{
    CaixaService service(m_session);
    CaixaService::Next next = CaixaService::Next::Nothing;
    // closed is false when checkOpen or close fails inside guarded. A No to the question returns
    // normally with next still Nothing. Both paths stop right after the reload.
    const bool closed = common::guarded(m_session.dialogs(), [&] {
        service.checkOpen(m_code);
        if (!m_session.dialogs().ask(QStringLiteral("Deseja lançar o Caixa?")))
            return;
        CaixaService::Boxes boxes;
        // An empty price box leaves subtotal unset in boxes rather than zero.
        if (!ui->edPRECO->text().trimmed().isEmpty())
            boxes.subtotal = moneyOf(ui->edPRECO->text());
        boxes.desconto = moneyOf(ui->edDESCONTO->text());
        boxes.sinal = moneyOf(ui->edSINAL->text());
        boxes.descontoCalculado = m_vDesc;
        next = service.close(m_code, boxes);
    });
    reload();
    if (!closed || next == CaixaService::Next::Nothing)
        return;
    const bool billing = next == CaixaService::Next::Billing;
    CaixaObsBox box(m_session, m_code, billing ? CaixaObsBox::Kind::Billing : CaixaObsBox::Kind::Observations, this);
    // Cancelling the observation or billing box stops before the protocol offer.
    if (box.exec() != QDialog::Accepted)
        return;
    reload();
    if (billing)
        m_session.dialogs().inform(QStringLiteral("Faturamento executado com sucesso!"));
    askProtocol();
    // The NP reminder comes after the protocol offer, and only after billing.
    if (billing && box.forma() == QLatin1String("NP"))
        m_session.dialogs().inform(QStringLiteral("Caso tenha marcado Nota Promissoria, não esqueça da impressão!"));
}

void FrmCaixa::settle()
{
    double owed = 0;
    // When the balance read fails, no box opens.
    if (!common::guarded(m_session.dialogs(), [&] { owed = CaixaService(m_session).balance(m_code); }))
        return;
    CaixaAcertoBox box(m_session, m_code, owed, this);
    box.exec();
    reload();
}

void FrmCaixa::reprintProtocol()
{
    reception::reprintProtocol(m_session, m_code, m_pago, this);
}

void FrmCaixa::openDiscount()
{
    // Once the row has any PAGO value, the discount is refused.
    if (!m_pago.isEmpty()) {
        m_session.dialogs().warn(CaixaService::discountClosed());
        return;
    }
    if (ui->rbValor->isChecked()) {
        m_session.dialogs().inform(QStringLiteral("Adicione diretamente o valor para o desconto!"));
        return;
    }
    CaixaDescontoBox box(m_session, m_code, m_preco, this);
    box.exec();
    // The box's discount is taken whatever the box's outcome, and closeAccount passes it on as
    // descontoCalculado.
    m_vDesc = box.discount();
    reload();
}

} // namespace reception

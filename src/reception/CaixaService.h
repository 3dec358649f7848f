#pragma once

#include "data/Rows.h"

#include <QDate>
#include <QString>

#include <optional>

namespace data { class RequisitionWrite; }
namespace session { class Session; }

namespace reception {

// The account of one requisition at the reception: closing it into the cash book
// ("Caixa"), its billing and observation boxes, the settlement of a balance ("Acerto")
// and the discount box. The cash book (CAIXA) holds only money actually received.
class CaixaService
{
public:
    explicit CaixaService(session::Session &session) : m_session(session) {}

    static QString alreadyClosed()
    {
        return QStringLiteral("O Caixa já foi lançado. Para completar o valor devido, clique no botão Acerto!");
    }
    static QString noSubtotal()
    {
        return QStringLiteral("Não existe nenhum exame cadastrado ou não foi lançado o valor recebido!");
    }
    static QString incomplete() { return QStringLiteral("Cadastro incompleto!"); }
    static QString noDebt() { return QStringLiteral("Paciente não tem débito com o laboratório!"); }
    static QString settlementIncomplete() { return QStringLiteral("Dados incompletos!"); }
    static QString discountClosed() { return QStringLiteral("O Caixa já foi lançado."); }
    static QString calculateFirst() { return QStringLiteral("Execute o calculo antes de aceitar!"); }
    static QString negativeMoney() { return QStringLiteral("O desconto e o valor recebido não podem ser negativos."); }
    static QString discountAbovePrice() { return QStringLiteral("O desconto não pode ser maior que o subtotal."); }
    static QString percentOutOfRange() { return QStringLiteral("O percentual de desconto deve estar entre 0 e 100."); }
    static QString staleSubtotal(double preco);

    // The values of the screen's boxes, as typed.
    struct Boxes
    {
        std::optional<double> subtotal; // empty box: no exam ordered
        double desconto = 0;
        double sinal = 0;
        double descontoCalculado = 0; // v_desc: a plan requisition's discount
    };
    // What "Caixa" leaves on the requisition.
    enum class Next { Billing, Observations, Nothing };
    // What closing the account decided: where it goes on, and the values it writes.
    struct Closing
    {
        Next next = Next::Nothing;
        QString pago; // "SIM", or "NÃO" when a balance remains
        double preco = 0;
        double desconto = 0;
        double sinal = 0;
        double saldo = 0;
    };

    // Refuses an account already closed (PAGO not empty).
    void checkOpen(const QString &codigoInt);
    // "Caixa" after the question was answered Sim. A requisition billed to the plan is
    // closed at once as paid, with its cash entry, and goes on to the observations. A
    // private one is only checked: its account is closed by bill(), from the billing box,
    // so nothing is written until the form of payment is known.
    Closing close(const QString &codigoInt, const Boxes &boxes);
    // "Gravar" of "Faturamento e Observações": the amount received, the balance, PAGO,
    // OBS and the cash entry, in one transaction. Returns whether a balance remains
    // ("Acerto" enabled).
    bool bill(const QString &codigoInt, const Boxes &boxes, const QString &forma, const QDate &dataPre,
              const QString &obs);
    // "Gravar" of "Observações".
    void saveObservations(const QString &codigoInt, const QString &obs);

    // What the patient still owes; refused unless PAGO is "NÃO".
    double balance(const QString &codigoInt);
    // "Gravar" of "A c e r t o": the balance into the cash book, the requisition paid,
    // and its log row, in one transaction.
    void settle(const QString &codigoInt, const QString &forma, const QDate &dataPre);

    // The discount box: "Calcular" gives v_desc and v_final.
    struct Discount
    {
        double valor = 0; // v_desc
        double final = 0; // v_final
    };
    static Discount calculate(double subtotal, double percent);
    // "Aceitar": DESCONTO := v_desc, SINAL := v_final.
    void acceptDiscount(const QString &codigoInt, const Discount &discount);

    // The exams of the boxes' grid with their pending-material mark (DEP).
    data::Rows exams(const QString &codigoInt);

    // Money compared as it is shown: to the cent.
    static qint64 cents(double value);

private:
    // The steps of one attempt, on the requisition locked by the caller's write.
    Closing decide(data::RequisitionWrite &w, const Boxes &boxes) const;
    void closePlan(data::RequisitionWrite &w, const Closing &closing);
    void settleIn(data::RequisitionWrite &w, const QString &forma, const QDate &dataPre);

    session::Session &m_session;
};

} // namespace reception

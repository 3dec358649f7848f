#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace session { class Session; }

namespace office {

// A receipt as the panel "ENTRADA NO ESTOQUE" leaves it.
struct Receipt
{
    QDate data;              // "Data"
    int codFornecedor = 0;   // the chosen supplier; 0: none
    QString fornecedor;
    int codProduto = 0;      // the chosen product; 0: none
    QString produto;
    QString lote;            // "Lote"
    QDate validade;          // "Validade"
    QString quant;           // "Quantidade", as typed
    QString precoUnit;       // "Preço Unitário", as typed
};

// A withdrawal as the panel "SAÍDA DO ESTOQUE" leaves it.
struct Withdrawal
{
    QDate data;              // "Data"
    int codProduto = 0;      // the chosen product; 0: none
    QString produto;
    int loteId = 0;          // the chosen lot: the ID of its receipt; 0: none
    QString lote;
    QDate validade;          // "Validade"
    QString quant;           // "Quantidade", as typed
    QString destino;
};

// Receipts raise, withdrawals lower, the product's quantity on hand (ESTOQUE.ESTOQUE) and
// the lot's remaining quantity (ESTOQUE_ENTRADA.QUANT). Each movement, its stock update
// and its log row are one transaction: a failure leaves the stock as it was. The stock is
// changed by adding to the stored value in the database, so two workstations moving the
// same product at once both count.
class StockMovements
{
public:
    explicit StockMovements(session::Session &session);

    static QString receiptIncomplete() { return QStringLiteral("Cadastro incompleto!."); }
    static QString receiptSaved() { return QStringLiteral("Item incluído com sucesso!."); }
    static QString withdrawalIncomplete() { return QStringLiteral("Dados incompletos!."); }
    static QString withdrawalSaved() { return QStringLiteral("Baixa no estoque executada com sucesso\"."); }
    static QString chooseProduct() { return QStringLiteral("Escolha o produto da saída."); }
    static QString productGone() { return QStringLiteral("Este produto foi excluído do estoque por outra estação."); }
    // Asked before a withdrawal larger than what is on hand.
    static QString negativeQuestion(const QString &produto, double onHand, double lotLeft, bool hasLot, double quant);
    // A withdrawal confirmed against one quantity finds less on hand when it is written.
    static QString changedMeanwhile(double onHand)
    {
        return QStringLiteral("Outra estação retirou deste produto enquanto a saída era confirmada; em estoque agora: %1. "
                              "Grave a saída de novo.")
            .arg(onHand);
    }

    // Saves the receipt and adds its quantity to the product, whose last price becomes the
    // receipt's; the receipt is numbered (CODIGO) by its own ID. Returns that number.
    int receive(const Receipt &receipt);
    // Saves the withdrawal and subtracts its quantity from the product and the lot. A
    // withdrawal that would leave the product or the lot below zero is asked first, naming
    // what is on hand; "Não" saves nothing and returns 0. Returns the withdrawal's ID.
    int withdraw(const Withdrawal &withdrawal);

    // Tests only: called inside a withdrawal's transaction, after the product is locked.
    static inline std::function<void()> pauseAfterLock;

private:
    session::Session &m_session;
};

// The withdrawal panel between "Novo" and "Novo": "Gravar" pressed again on a withdrawal
// already saved does nothing, so the stock is lowered once.
class WithdrawalEntry
{
public:
    explicit WithdrawalEntry(StockMovements &movements) : m_movements(movements) {}

    // "Novo" (and "Saída"): a new, unsaved withdrawal.
    void start() { m_savedId = 0; }
    // "Gravar": true when this press saved it.
    bool save(const Withdrawal &withdrawal);
    bool saved() const { return m_savedId != 0; }

private:
    StockMovements &m_movements;
    int m_savedId = 0;
};

} // namespace office

/*
 * Records stock receipts and withdrawals, each in one transaction together with its stock update
 * and a log row. receive parses the typed numbers, adds the quantity to the product row, inserts
 * the receipt and numbers it by its ID. withdraw reads the product and lot quantities outside any
 * transaction and asks the user when the result would go below zero. It then locks the product
 * row, checks it again, inserts the withdrawal and subtracts from the product and the lot.
 * WithdrawalEntry keeps the ID that withdraw returned, so a second save is ignored until start.
 */
#include "office/StockMovements.h"

#include "office/StockNumbers.h"

#include "common/Dialogs.h"
#include "common/UserError.h"
#include "data/Db.h"
#include "session/ActivityLog.h"
#include "session/Session.h"

namespace office {
namespace {

// The constructor checks that the session holds this right before any movement is made through the
// object.
const QString kRight = QStringLiteral("FATURAMENTO");

// A blank (invalid) date goes to the database as a null variant instead of an invalid QDate.
QVariant dateOrNull(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// A code of zero or below means nothing was chosen, and it is stored as null.
QVariant codeOrNull(int code)
{
    return code > 0 ? QVariant(code) : QVariant();
}

// Writes the log row through the caller's transaction, so it commits or rolls back together with
// the movement.
void log(session::Session &session, data::Executor &tx, const QString &text)
{
    session::ActivityLog(tx).append(session::userEntry(session, text, QString(), QString()));
}

} // namespace

StockMovements::StockMovements(session::Session &session) : m_session(session)
{
    m_session.requireRight(kRight);
}

// Example: quant 5, onHand 3, a lot with 2 left gives "A saída de 5 deixa o estoque de … negativo.
// Em estoque: 3; no lote: 2." followed by the question. The numbers are shown in Brazilian format.
QString StockMovements::negativeQuestion(const QString &produto, double onHand, double lotLeft, bool hasLot, double quant)
{
    QString text = QStringLiteral("A saída de %1 deixa o estoque de \"%2\" negativo.\nEm estoque: %3")
                       .arg(StockNumbers::show(quant), produto, StockNumbers::show(onHand));
    if (hasLot)
        text += QStringLiteral("; no lote: %1").arg(StockNumbers::show(lotLeft));
    return text + QStringLiteral(".\n\nDeseja gravar a saída assim mesmo?");
}

int StockMovements::receive(const Receipt &receipt)
{
    // Date and product are checked before any number is parsed, so an incomplete receipt gets this
    // single message.
    if (!receipt.data.isValid() || receipt.codProduto <= 0)
        throw common::Refusal(receiptIncomplete());
    // Empty, non-numeric, zero and negative quantities are all refused here.
    const double quant = StockNumbers::requiredQuantity(receipt.quant, QStringLiteral("Quantidade"));
    // An empty price gets its own message before parsing is tried.
    if (receipt.precoUnit.trimmed().isEmpty())
        throw common::Refusal(QStringLiteral("Informe o \"Preço Unitário\"."));
    const double price = StockNumbers::price(receipt.precoUnit, QStringLiteral("Preço Unitário"));

    data::Transaction tx(m_session.db());
    // Adding in SQL to the stored value, instead of writing a total worked out here, lets two
    // concurrent receipts both count. coalesce treats a null stock as 0. The same statement sets
    // the product's last price.
    const int changed = tx.exec(QStringLiteral("update estoque set estoque = coalesce(estoque, 0) + :vquant, "
                                               "ultimo_preco = :vpreco where cod_produto = :vprod"),
                                {{QStringLiteral("vquant"), quant},
                                 {QStringLiteral("vpreco"), price},
                                 {QStringLiteral("vprod"), receipt.codProduto}});
    // When no row was updated the product no longer exists; the throw comes before commit, so
    // nothing is written.
    if (changed == 0)
        throw common::Refusal(productGone());
    // codigo goes in as 0 and is replaced by the ID just below. Supplier and expiry may be null,
    // and the lot is stored trimmed.
    const int id = tx.execReturning(
                         QStringLiteral("insert into estoque_entrada (codigo, data, cod_produto, produto, cod_fornecedor, "
                                        "fornecedor, lote, validade, quant, preco_unit, codnet) values (0, :vdata, "
                                        ":vprod, :vproduto, :vforn, :vfornecedor, :vlote, :vvalidade, :vquant, "
                                        ":vpreco, :vcodnet) returning id"),
                         {{QStringLiteral("vdata"), receipt.data},
                          {QStringLiteral("vprod"), receipt.codProduto},
                          {QStringLiteral("vproduto"), receipt.produto},
                          {QStringLiteral("vforn"), codeOrNull(receipt.codFornecedor)},
                          {QStringLiteral("vfornecedor"), receipt.fornecedor},
                          {QStringLiteral("vlote"), receipt.lote.trimmed()},
                          {QStringLiteral("vvalidade"), dateOrNull(receipt.validade)},
                          {QStringLiteral("vquant"), quant},
                          {QStringLiteral("vpreco"), price},
                          {QStringLiteral("vcodnet"), m_session.lab(QStringLiteral("CODNET"))}})
                         .value(0, 0)
                         .toInt();
    // The database hands out the ID only on insert: the receipt's number is set from it
    // in the same transaction, so every receipt has its own number.
    tx.exec(QStringLiteral("update estoque_entrada set codigo = id where id = :vid"), {{QStringLiteral("vid"), id}});
    log(m_session, tx, QStringLiteral("Entrada no estoque: ") + receipt.produto);
    // Commit makes the receipt, the stock update and the log row visible together.
    tx.commit();
    return id;
}

int StockMovements::withdraw(const Withdrawal &withdrawal)
{
    // Date and quantity are checked before the product, so a blank form gets withdrawalIncomplete
    // rather than chooseProduct.
    if (!withdrawal.data.isValid() || withdrawal.quant.trimmed().isEmpty())
        throw common::Refusal(withdrawalIncomplete());
    if (withdrawal.codProduto <= 0)
        throw common::Refusal(chooseProduct());
    const double quant = StockNumbers::requiredQuantity(withdrawal.quant, QStringLiteral("Quantidade"));
    // A positive loteId means a lot was chosen. Without one, only the product's stock is checked
    // and lowered.
    const bool hasLot = withdrawal.loteId > 0;

    data::Db &db = m_session.db();
    const data::Params product{{QStringLiteral("vprod"), withdrawal.codProduto}};
    // This read takes no lock and only feeds the question; the locked read below decides.
    const data::Rows found = db.query(QStringLiteral("select estoque from estoque where cod_produto = :vprod"), product);
    if (found.isEmpty())
        throw common::Refusal(productGone());
    const double onHand = found.value(0, 0).toDouble();
    // The lot's remaining quantity; it is 0 and never compared when no lot is chosen.
    const double lotLeft = hasLot ? db.scalar(QStringLiteral("select quant from estoque_entrada where id = :vid"),
                                              {{QStringLiteral("vid"), withdrawal.loteId}})
                                        .toDouble()
                                  : 0.0;
    // Asked before the transaction starts: no row stays locked while the user reads.
    const bool goesNegative = quant > onHand || (hasLot && quant > lotLeft);
    // If the user answers no, the method returns 0 with nothing written, and WithdrawalEntry
    // treats 0 as unsaved.
    if (goesNegative
        && !m_session.dialogs().ask(negativeQuestion(withdrawal.produto, onHand, lotLeft, hasLot, quant)))
        return 0;

    data::Transaction tx(db);
    // Reads the stock again, with the row locked for the rest of the transaction.
    const data::Rows locked =
        tx.query(QStringLiteral("select estoque from estoque where cod_produto = :vprod with lock"), product);
    if (locked.isEmpty())
        throw common::Refusal(productGone());
    // Test hook; it runs only when set, with the product row already locked.
    if (pauseAfterLock)
        pauseAfterLock();
    // Example: 5 is asked against 8 on hand, so no question is shown. If another station took 4
    // meanwhile, this read gives 4 and the withdrawal is refused below. A withdrawal the user
    // already agreed to take below zero is not checked again.
    const double nowOnHand = locked.value(0, 0).toDouble();
    // Confirmed against more than is left now: what the user agreed to no longer holds.
    if (!goesNegative && quant > nowOnHand)
        throw common::Refusal(changedMeanwhile(nowOnHand));
    // usuario is the session's user. codigo is set from the ID right after, as for receipts.
    const int id = tx.execReturning(
                         QStringLiteral("insert into saida_est (data, cod_produto, produto, lote, validade, quant, "
                                        "destino, usuario, codnet) values (:vdata, :vprod, :vproduto, :vlote, "
                                        ":vvalidade, :vquant, :vdestino, :vusuario, :vcodnet) returning id"),
                         {{QStringLiteral("vdata"), withdrawal.data},
                          {QStringLiteral("vprod"), withdrawal.codProduto},
                          {QStringLiteral("vproduto"), withdrawal.produto},
                          {QStringLiteral("vlote"), withdrawal.lote},
                          {QStringLiteral("vvalidade"), dateOrNull(withdrawal.validade)},
                          {QStringLiteral("vquant"), quant},
                          {QStringLiteral("vdestino"), withdrawal.destino},
                          {QStringLiteral("vusuario"), m_session.usuario()},
                          {QStringLiteral("vcodnet"), m_session.lab(QStringLiteral("CODNET"))}})
                         .value(0, 0)
                         .toInt();
    tx.exec(QStringLiteral("update saida_est set codigo = id where id = :vid"), {{QStringLiteral("vid"), id}});
    // Subtracted in SQL from the stored value, so concurrent movements both count; coalesce treats
    // null as 0.
    tx.exec(QStringLiteral("update estoque set estoque = coalesce(estoque, 0) - :vquant where cod_produto = :vprod"),
            {{QStringLiteral("vquant"), quant}, {QStringLiteral("vprod"), withdrawal.codProduto}});
    // The lot's remaining quantity is lowered only when a lot was chosen.
    if (hasLot)
        tx.exec(QStringLiteral("update estoque_entrada set quant = coalesce(quant, 0) - :vquant where id = :vid"),
                {{QStringLiteral("vquant"), quant}, {QStringLiteral("vid"), withdrawal.loteId}});
    // The log text marks a withdrawal that went through the negative-stock question.
    log(m_session, tx,
        (goesNegative ? QStringLiteral("Saída do estoque (negativo): ") : QStringLiteral("Saída do estoque: "))
            + withdrawal.produto);
    tx.commit();
    return id;
}

bool WithdrawalEntry::save(const Withdrawal &withdrawal)
{
    // A second "Gravar" after a save returns false and leaves the stock alone.
    if (saved())
        return false;
    // If the user declines, withdraw returns 0, saved() stays false and "Gravar" can be pressed
    // again. If withdraw throws, m_savedId stays unchanged.
    m_savedId = m_movements.withdraw(withdrawal);
    return saved();
}

} // namespace office

#include "reception/CaixaService.h"

#include "reception/RequisitionStore.h"

#include "common/UserError.h"
#include "common/Formats.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/ActivityLog.h"
#include "session/Session.h"

#include <cmath>

namespace reception {

namespace {

const QString kSim = QStringLiteral("SIM");
const QString kNao = QStringLiteral("NÃO");

double number(const Record &r, const char *column)
{
    return r.value(QLatin1String(column)).toDouble();
}

QString text(const Record &r, const char *column)
{
    return r.value(QLatin1String(column)).toString();
}

Record readExisting(data::Executor &db, const QString &codigoInt)
{
    Record r = RequisitionStore(db).read(codigoInt);
    if (r.isEmpty())
        throw common::TextError(QStringLiteral("Requisição não encontrada: %1").arg(codigoInt));
    return r;
}

// The answer of "Foi pago o valor total?". A sign above the net value still closes
// the account as paid: nothing is owed, and the amount received stays as typed.
QString paidAnswer(double sinal, double net)
{
    return CaixaService::cents(sinal) < CaixaService::cents(net) ? kNao : kSim;
}

// What the cash book already holds for the requisition: an account closed again after
// an exam was removed keeps its first entry, which must not be credited twice.
double credited(data::Executor &db, const QString &codigoInt)
{
    return db.scalar(QStringLiteral("select sum(coalesce(credito, 0) - coalesce(debito, 0)) from caixa "
                                    "where upper(doc) = upper(:vcod)"),
                     {{QStringLiteral("vcod"), codigoInt}})
        .toDouble();
}

// DATA of a cash entry: the cheque's date for a post-dated one, else today.
QVariant entryDate(const QString &forma, const QDate &dataPre)
{
    return forma == QLatin1String("PR") ? dataPre : QDate::currentDate();
}

void checkForm(const QString &forma, const QDate &dataPre, const QString &message)
{
    // A post-dated cheque without its date would leave an entry on no day of the book.
    if (forma.trimmed().isEmpty() || (forma == QLatin1String("PR") && !dataPre.isValid()))
        throw common::TextError(message);
}

} // namespace

QString CaixaService::staleSubtotal(double preco)
{
    return QStringLiteral("A requisição foi alterada em outra estação de trabalho: o subtotal agora é R$ %1. "
                          "Confira o desconto e o sinal e lance o Caixa novamente.")
        .arg(common::formatMoney(preco));
}

data::Rows CaixaService::exams(const QString &codigoInt)
{
    return m_session.db().query(
        QStringLiteral("select c_exame, descricao, dep from resultdia where codigo_int = :vcod order by id"),
        {{QStringLiteral("vcod"), codigoInt}});
}

qint64 CaixaService::cents(double value)
{
    return std::llround(value * 100.0);
}

void CaixaService::checkOpen(const QString &codigoInt)
{
    if (!text(readExisting(m_session.db(), codigoInt), "PAGO").isEmpty())
        throw common::TextError(alreadyClosed());
}

CaixaService::Next CaixaService::close(const QString &codigoInt, const Boxes &boxes)
{
    m_session.requireRight(QStringLiteral("CADASTRO"));
    if (boxes.desconto < 0 || boxes.sinal < 0 || boxes.descontoCalculado < 0)
        throw common::TextError(negativeMoney());
    Next next = Next::Nothing;
    // A second workstation closing the same account waits on the requisition's row, then
    // finds it closed.
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        next = closeIn(w, boxes);
    });
    return next;
}

CaixaService::Next CaixaService::closeIn(data::RequisitionWrite &w, const Boxes &boxes)
{
    if (!w.text("PAGO").isEmpty())
        throw common::TextError(alreadyClosed());
    if (!boxes.subtotal)
        throw common::TextError(noSubtotal());
    // The subtotal is what the stored exams add up to. The screen's copy may be older than
    // an exam another workstation added meanwhile: the discount and the amount received
    // typed against it would undercharge, so the account is not closed on it.
    w.recomputeTotals();
    const double preco = w.number("PRECO");
    if (cents(preco) != cents(*boxes.subtotal))
        throw common::TextError(staleSubtotal(preco));
    const QString faturado = w.text("FATURADO");
    const QString &codigoInt = w.code();
    RequisitionStore store(w.tx());
    Next next = Next::Nothing;
    if (faturado == QLatin1String("N")) {
        if (cents(boxes.desconto) > cents(preco))
            throw common::TextError(discountAbovePrice());
        const double net = common::roundToCents(preco - boxes.desconto);
        double sinal = boxes.sinal;
        double saldo = 0;
        if (cents(sinal) != 0)
            saldo = std::max(0.0, common::roundToCents(net - sinal));
        else
            sinal = net;
        store.update(codigoInt, {{QStringLiteral("DESCONTO"), boxes.desconto},
                                 {QStringLiteral("SINAL"), sinal},
                                 {QStringLiteral("SALDO"), saldo},
                                 {QStringLiteral("PAGO"), paidAnswer(sinal, net)}});
        next = Next::Billing;
    } else if (faturado == QLatin1String("S")) {
        if (cents(boxes.descontoCalculado) > cents(preco))
            throw common::TextError(discountAbovePrice());
        store.update(codigoInt, {{QStringLiteral("DESCONTO"), boxes.descontoCalculado},
                                 {QStringLiteral("PAGO"), kSim},
                                 {QStringLiteral("SINAL"), preco},
                                 {QStringLiteral("SALDO"), 0.0}});
        const bool hasEntry = w.tx().scalarInt(QStringLiteral("select count(*) from caixa where upper(doc) = upper(:vcod)"),
                                               {{QStringLiteral("vcod"), codigoInt}}) > 0;
        if (!hasEntry)
            insertRecord(w.tx(), QStringLiteral("caixa"),
                         {{QStringLiteral("DATA"), w.value("D_CADASTRO")},
                          {QStringLiteral("DOC"), codigoInt},
                          {QStringLiteral("HISTORICO"), w.value("NOME")},
                          {QStringLiteral("FORMA"), QStringLiteral("CV")},
                          {QStringLiteral("CREDITO"), preco},
                          {QStringLiteral("DEBITO"), 0.0},
                          {QStringLiteral("FATURADO"), faturado},
                          {QStringLiteral("CODNET"), m_session.lab(QStringLiteral("CODNET"))}});
        next = Next::Observations;
    }
    return next;
}

bool CaixaService::saveBilling(const QString &codigoInt, const QString &forma, const QDate &dataPre, const QString &obs)
{
    checkForm(forma, dataPre, incomplete());
    QString pago;
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        pago = saveBillingIn(w, forma, dataPre, obs);
    });
    return pago == kNao;
}

QString CaixaService::saveBillingIn(data::RequisitionWrite &w, const QString &forma, const QDate &dataPre,
                                   const QString &obs)
{
    // Reopened, or given another exam, on another workstation since "Caixa": the amount
    // received no longer belongs to these exams.
    if (w.text("PAGO").isEmpty())
        throw common::TextError(data::RequisitionWrite::changedMeanwhile(w.code()));
    const QString &codigoInt = w.code();
    const double sinal = w.number("SINAL");
    const QString pago = paidAnswer(sinal, w.number("PRECO") - w.number("DESCONTO"));
    RequisitionStore(w.tx()).update(codigoInt, {{QStringLiteral("PAGO"), pago}, {QStringLiteral("OBS"), obs}});
    const QString faturado = w.text("FATURADO");
    const double credit = common::roundToCents(sinal - credited(w.tx(), codigoInt));
    if (cents(credit) > 0)
        insertRecord(w.tx(), QStringLiteral("caixa"),
                     {{QStringLiteral("DATA"), entryDate(forma, dataPre)},
                      {QStringLiteral("DOC"), codigoInt},
                      {QStringLiteral("HISTORICO"), w.value("NOME")},
                      {QStringLiteral("CREDITO"), credit},
                      {QStringLiteral("DEBITO"), 0.0},
                      {QStringLiteral("FATURADO"), faturado},
                      {QStringLiteral("CODNET"), m_session.lab(QStringLiteral("CODNET"))},
                      {QStringLiteral("FORMA"), faturado == QLatin1String("S") ? QStringLiteral("CV") : forma},
                      {QStringLiteral("DATA_PRE"), dataPre}});
    return pago;
}

void CaixaService::saveObservations(const QString &codigoInt, const QString &obs)
{
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        RequisitionStore(w.tx()).update(codigoInt, {{QStringLiteral("OBS"), obs}});
    });
}

double CaixaService::balance(const QString &codigoInt)
{
    const Record r = readExisting(m_session.db(), codigoInt);
    if (text(r, "PAGO") != kNao)
        throw common::TextError(noDebt());
    return common::roundToCents(number(r, "PRECO") - number(r, "DESCONTO") - number(r, "SINAL"));
}

void CaixaService::settle(const QString &codigoInt, const QString &forma, const QDate &dataPre)
{
    m_session.requireRight(QStringLiteral("CADASTRO"));
    checkForm(forma, dataPre, settlementIncomplete());
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        settleIn(w, forma, dataPre);
    });
}

void CaixaService::settleIn(data::RequisitionWrite &w, const QString &forma, const QDate &dataPre)
{
    // Read under the requisition's lock: a settlement on another workstation has either
    // committed (PAGO is "SIM" now) or not begun.
    if (w.text("PAGO") != kNao)
        throw common::TextError(noDebt());
    // The patient owes the net value less what was received; the discount is not money.
    const double net = common::roundToCents(w.number("PRECO") - w.number("DESCONTO"));
    const QString nome = w.text("NOME");
    const QString &codigoInt = w.code();
    insertRecord(w.tx(), QStringLiteral("caixa"),
                 {{QStringLiteral("DATA"), entryDate(forma, dataPre)},
                  {QStringLiteral("DOC"), codigoInt},
                  {QStringLiteral("HISTORICO"), QStringLiteral("Acerto PG - ") + nome},
                  {QStringLiteral("FORMA"), forma},
                  {QStringLiteral("CREDITO"), common::roundToCents(net - w.number("SINAL"))},
                  {QStringLiteral("DEBITO"), 0.0},
                  {QStringLiteral("DATA_PRE"), dataPre},
                  {QStringLiteral("FATURADO"), w.value("FATURADO")},
                  {QStringLiteral("CODNET"), m_session.lab(QStringLiteral("CODNET"))}});
    RequisitionStore(w.tx()).update(codigoInt, {{QStringLiteral("PAGO"), kSim},
                                                {QStringLiteral("SINAL"), net},
                                                {QStringLiteral("SALDO"), 0.0}});
    session::ActivityLog(w.tx()).append(
        session::userEntry(m_session, QStringLiteral("Acerto em DB de cliente: "), codigoInt, nome));
}

CaixaService::Discount CaixaService::calculate(double subtotal, double percent)
{
    if (percent < 0 || percent > 100)
        throw common::TextError(percentOutOfRange());
    Discount d;
    d.valor = common::roundToCents(subtotal * percent / 100.0);
    d.final = common::roundToCents(subtotal - d.valor);
    return d;
}

void CaixaService::acceptDiscount(const QString &codigoInt, const Discount &discount)
{
    m_session.requireRight(QStringLiteral("CADASTRO"));
    if (discount.valor < 0 || discount.final < 0)
        throw common::TextError(discountAbovePrice());
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        if (!w.text("PAGO").isEmpty())
            throw common::TextError(discountClosed());
        // The box calculated on the subtotal it showed; an exam added meanwhile changed it.
        w.recomputeTotals();
        const double preco = w.number("PRECO");
        if (cents(discount.valor + discount.final) != cents(preco))
            throw common::TextError(staleSubtotal(preco));
        RequisitionStore(w.tx()).update(codigoInt, {{QStringLiteral("DESCONTO"), discount.valor},
                                                    {QStringLiteral("SINAL"), discount.final}});
    });
}

} // namespace reception

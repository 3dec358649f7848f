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
        throw common::Refusal(QStringLiteral("Requisição não encontrada: %1").arg(codigoInt));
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
        throw common::Refusal(message);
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
        throw common::Refusal(alreadyClosed());
}

CaixaService::Closing CaixaService::close(const QString &codigoInt, const Boxes &boxes)
{
    m_session.requireRight(QStringLiteral("CADASTRO"));
    Closing closing;
    // A second workstation closing the same account waits on the requisition's row, then
    // finds it closed.
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        closing = decide(w, boxes);
        if (closing.next == Next::Observations)
            closePlan(w, closing);
    });
    return closing;
}

CaixaService::Closing CaixaService::decide(data::RequisitionWrite &w, const Boxes &boxes) const
{
    if (boxes.desconto < 0 || boxes.sinal < 0 || boxes.descontoCalculado < 0)
        throw common::Refusal(negativeMoney());
    if (!w.text("PAGO").isEmpty())
        throw common::Refusal(alreadyClosed());
    if (!boxes.subtotal)
        throw common::Refusal(noSubtotal());
    // The subtotal is what the stored exams add up to. The screen's copy may be older than
    // an exam another workstation added meanwhile: the discount and the amount received
    // typed against it would undercharge, so the account is not closed on it.
    w.recomputeTotals();
    Closing c;
    c.preco = w.number("PRECO");
    if (cents(c.preco) != cents(*boxes.subtotal))
        throw common::Refusal(staleSubtotal(c.preco));
    const QString faturado = w.text("FATURADO");
    if (faturado == QLatin1String("N")) {
        if (cents(boxes.desconto) > cents(c.preco))
            throw common::Refusal(discountAbovePrice());
        c.desconto = boxes.desconto;
        const double net = common::roundToCents(c.preco - boxes.desconto);
        c.sinal = boxes.sinal;
        if (cents(c.sinal) != 0)
            c.saldo = std::max(0.0, common::roundToCents(net - c.sinal));
        else
            c.sinal = net;
        c.pago = paidAnswer(c.sinal, net);
        c.next = Next::Billing;
    } else if (faturado == QLatin1String("S")) {
        if (cents(boxes.descontoCalculado) > cents(c.preco))
            throw common::Refusal(discountAbovePrice());
        c.desconto = boxes.descontoCalculado;
        c.sinal = c.preco;
        c.pago = kSim;
        c.next = Next::Observations;
    }
    return c;
}

void CaixaService::closePlan(data::RequisitionWrite &w, const Closing &c)
{
    RequisitionStore(w.tx()).update(w.code(), {{QStringLiteral("DESCONTO"), c.desconto},
                                               {QStringLiteral("PAGO"), c.pago},
                                               {QStringLiteral("SINAL"), c.sinal},
                                               {QStringLiteral("SALDO"), 0.0}});
    const bool hasEntry = w.tx().scalarInt(QStringLiteral("select count(*) from caixa where upper(doc) = upper(:vcod)"),
                                           {{QStringLiteral("vcod"), w.code()}}) > 0;
    if (!hasEntry)
        insertRecord(w.tx(), QStringLiteral("caixa"),
                     {{QStringLiteral("DATA"), w.value("D_CADASTRO")},
                      {QStringLiteral("DOC"), w.code()},
                      {QStringLiteral("HISTORICO"), w.value("NOME")},
                      {QStringLiteral("FORMA"), QStringLiteral("CV")},
                      {QStringLiteral("CREDITO"), c.sinal},
                      {QStringLiteral("DEBITO"), 0.0},
                      {QStringLiteral("FATURADO"), w.value("FATURADO")},
                      {QStringLiteral("CODNET"), m_session.lab(QStringLiteral("CODNET"))}});
}

bool CaixaService::bill(const QString &codigoInt, const Boxes &boxes, const QString &forma, const QDate &dataPre,
                        const QString &obs)
{
    m_session.requireRight(QStringLiteral("CADASTRO"));
    checkForm(forma, dataPre, incomplete());
    Closing c;
    // The payment marks and the money received are written together: a workstation that
    // stops halfway leaves the account open, never paid without its cash entry.
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        c = decide(w, boxes);
        if (c.next != Next::Billing)
            throw common::Refusal(data::RequisitionWrite::changedMeanwhile(codigoInt));
        RequisitionStore(w.tx()).update(codigoInt, {{QStringLiteral("DESCONTO"), c.desconto},
                                                    {QStringLiteral("SINAL"), c.sinal},
                                                    {QStringLiteral("SALDO"), c.saldo},
                                                    {QStringLiteral("PAGO"), c.pago},
                                                    {QStringLiteral("OBS"), obs}});
        // An account closed again after an exam was removed already has its first entry.
        const double credit = common::roundToCents(c.sinal - credited(w.tx(), codigoInt));
        if (cents(credit) > 0)
            insertRecord(w.tx(), QStringLiteral("caixa"),
                         {{QStringLiteral("DATA"), entryDate(forma, dataPre)},
                          {QStringLiteral("DOC"), codigoInt},
                          {QStringLiteral("HISTORICO"), w.value("NOME")},
                          {QStringLiteral("CREDITO"), credit},
                          {QStringLiteral("DEBITO"), 0.0},
                          {QStringLiteral("FATURADO"), w.value("FATURADO")},
                          {QStringLiteral("CODNET"), m_session.lab(QStringLiteral("CODNET"))},
                          {QStringLiteral("FORMA"), forma},
                          {QStringLiteral("DATA_PRE"), dataPre}});
    });
    return c.pago == kNao;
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
        throw common::Refusal(noDebt());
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
        throw common::Refusal(noDebt());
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
        throw common::Refusal(percentOutOfRange());
    Discount d;
    d.valor = common::roundToCents(subtotal * percent / 100.0);
    d.final = common::roundToCents(subtotal - d.valor);
    return d;
}

void CaixaService::acceptDiscount(const QString &codigoInt, const Discount &discount)
{
    m_session.requireRight(QStringLiteral("CADASTRO"));
    if (discount.valor < 0 || discount.final < 0)
        throw common::Refusal(discountAbovePrice());
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        if (!w.text("PAGO").isEmpty())
            throw common::Refusal(discountClosed());
        // The box calculated on the subtotal it showed; an exam added meanwhile changed it.
        w.recomputeTotals();
        const double preco = w.number("PRECO");
        if (cents(discount.valor + discount.final) != cents(preco))
            throw common::Refusal(staleSubtotal(preco));
        RequisitionStore(w.tx()).update(codigoInt, {{QStringLiteral("DESCONTO"), discount.valor},
                                                    {QStringLiteral("SINAL"), discount.final}});
    });
}

} // namespace reception

#include "reception/CaixaService.h"

#include "reception/PostNumbers.h"
#include "reception/RequisitionStore.h"

#include "common/UserError.h"
#include "data/Db.h"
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
    Next next = Next::Nothing;
    // A second workstation closing the same account waits on the requisition's row, then
    // starts again and finds it closed.
    withConflictRetry(m_session.db(), [&](data::Transaction &tx) {
        next = closeIn(tx, codigoInt, boxes);
        tx.commit();
        return codigoInt;
    });
    return next;
}

CaixaService::Next CaixaService::closeIn(data::Transaction &tx, const QString &codigoInt, const Boxes &boxes)
{
    const Record r = readExisting(tx, codigoInt);
    if (!text(r, "PAGO").isEmpty())
        throw common::TextError(alreadyClosed());
    if (!boxes.subtotal)
        throw common::TextError(noSubtotal());
    const QString faturado = text(r, "FATURADO");
    const double preco = *boxes.subtotal;
    RequisitionStore store(tx);
    Next next = Next::Nothing;
    if (faturado == QLatin1String("N")) {
        const double net = preco - boxes.desconto;
        double sinal = boxes.sinal;
        double saldo = 0;
        if (cents(sinal) != 0)
            saldo = std::max(0.0, net - sinal);
        else
            sinal = net;
        store.update(codigoInt, {{QStringLiteral("PRECO"), preco},
                                 {QStringLiteral("DESCONTO"), boxes.desconto},
                                 {QStringLiteral("SINAL"), sinal},
                                 {QStringLiteral("SALDO"), saldo},
                                 {QStringLiteral("PAGO"), paidAnswer(sinal, net)}});
        next = Next::Billing;
    } else if (faturado == QLatin1String("S")) {
        store.update(codigoInt, {{QStringLiteral("PRECO"), preco},
                                 {QStringLiteral("DESCONTO"), boxes.descontoCalculado},
                                 {QStringLiteral("PAGO"), kSim},
                                 {QStringLiteral("SINAL"), preco},
                                 {QStringLiteral("SALDO"), 0.0}});
        const bool hasEntry = tx.scalarInt(QStringLiteral("select count(*) from caixa where upper(doc) = upper(:vcod)"),
                                           {{QStringLiteral("vcod"), codigoInt}}) > 0;
        if (!hasEntry)
            insertRecord(tx, QStringLiteral("caixa"),
                         {{QStringLiteral("DATA"), r.value(QStringLiteral("D_CADASTRO"))},
                          {QStringLiteral("DOC"), codigoInt},
                          {QStringLiteral("HISTORICO"), r.value(QStringLiteral("NOME"))},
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
    withConflictRetry(m_session.db(), [&](data::Transaction &tx) {
        pago = saveBillingIn(tx, codigoInt, forma, dataPre, obs);
        tx.commit();
        return codigoInt;
    });
    return pago == kNao;
}

QString CaixaService::saveBillingIn(data::Transaction &tx, const QString &codigoInt, const QString &forma,
                                   const QDate &dataPre, const QString &obs)
{
    const Record r = readExisting(tx, codigoInt);
    const double sinal = number(r, "SINAL");
    const QString pago = paidAnswer(sinal, number(r, "PRECO") - number(r, "DESCONTO"));
    RequisitionStore(tx).update(codigoInt, {{QStringLiteral("PAGO"), pago}, {QStringLiteral("OBS"), obs}});
    const QString faturado = text(r, "FATURADO");
    const double credit = sinal - credited(tx, codigoInt);
    if (cents(credit) > 0)
        insertRecord(tx, QStringLiteral("caixa"),
                     {{QStringLiteral("DATA"), entryDate(forma, dataPre)},
                      {QStringLiteral("DOC"), codigoInt},
                      {QStringLiteral("HISTORICO"), r.value(QStringLiteral("NOME"))},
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
    RequisitionStore(m_session.db()).update(codigoInt, {{QStringLiteral("OBS"), obs}});
}

double CaixaService::balance(const QString &codigoInt)
{
    const Record r = readExisting(m_session.db(), codigoInt);
    if (text(r, "PAGO") != kNao)
        throw common::TextError(noDebt());
    return number(r, "PRECO") - number(r, "DESCONTO") - number(r, "SINAL");
}

void CaixaService::settle(const QString &codigoInt, const QString &forma, const QDate &dataPre)
{
    checkForm(forma, dataPre, settlementIncomplete());
    withConflictRetry(m_session.db(), [&](data::Transaction &tx) {
        settleIn(tx, codigoInt, forma, dataPre);
        tx.commit();
        return codigoInt;
    });
}

void CaixaService::settleIn(data::Transaction &tx, const QString &codigoInt, const QString &forma, const QDate &dataPre)
{
    const Record r = readExisting(tx, codigoInt);
    if (text(r, "PAGO") != kNao)
        throw common::TextError(noDebt());
    // The patient owes the net value less what was received; the discount is not money.
    const double net = number(r, "PRECO") - number(r, "DESCONTO");
    const QString nome = text(r, "NOME");
    insertRecord(tx, QStringLiteral("caixa"),
                 {{QStringLiteral("DATA"), entryDate(forma, dataPre)},
                  {QStringLiteral("DOC"), codigoInt},
                  {QStringLiteral("HISTORICO"), QStringLiteral("Acerto PG - ") + nome},
                  {QStringLiteral("FORMA"), forma},
                  {QStringLiteral("CREDITO"), net - number(r, "SINAL")},
                  {QStringLiteral("DEBITO"), 0.0},
                  {QStringLiteral("DATA_PRE"), dataPre},
                  {QStringLiteral("FATURADO"), r.value(QStringLiteral("FATURADO"))},
                  {QStringLiteral("CODNET"), m_session.lab(QStringLiteral("CODNET"))}});
    RequisitionStore(tx).update(codigoInt, {{QStringLiteral("PAGO"), kSim},
                                            {QStringLiteral("SINAL"), net},
                                            {QStringLiteral("SALDO"), 0.0}});
    session::LogEntry entry;
    entry.atividade = QStringLiteral("Acerto em DB de cliente: ");
    entry.codint = codigoInt;
    entry.paciente = nome;
    entry.usuario = m_session.usuario();
    entry.codnet = m_session.lab(QStringLiteral("CODNET"));
    session::ActivityLog(tx).append(entry);
}

CaixaService::Discount CaixaService::calculate(double subtotal, double percent)
{
    Discount d;
    d.valor = subtotal * percent / 100.0;
    d.final = subtotal - d.valor;
    return d;
}

void CaixaService::acceptDiscount(const QString &codigoInt, const Discount &discount)
{
    if (!text(readExisting(m_session.db(), codigoInt), "PAGO").isEmpty())
        throw common::TextError(discountClosed());
    RequisitionStore(m_session.db()).update(codigoInt, {{QStringLiteral("DESCONTO"), discount.valor},
                                                       {QStringLiteral("SINAL"), discount.final}});
}

} // namespace reception

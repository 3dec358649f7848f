/*
 * Confirms or cancels a requisition's payment for users with the FATURAMENTO right, each inside
 * one data::RequisitionWrite transaction. Confirming marks the requisition paid, deletes its cash
 * entries and writes a single new one crediting SINAL; cancelling only marks it unpaid.
 */
#include "reception/PaymentService.h"

#include "reception/RequisitionStore.h"

#include "common/UserError.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/Session.h"

namespace reception {

void PaymentService::checkRight() const
{
    // Checked before any read or write, so a user without the right changes nothing.
    if (!m_session.hasRight(QStringLiteral("FATURAMENTO")))
        throw common::Refusal(refusal());
}

void PaymentService::confirm(const QString &codigoInt)
{
    checkRight();
    // A second workstation confirming at the same moment waits on the requisition, then
    // replaces this entry with its own: one entry either way.
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        RequisitionStore store(w.tx());
        store.setPaid(codigoInt, true);
        w.tx().exec(QStringLiteral("delete from caixa where doc = :vcod"), {{QStringLiteral("vcod"), codigoInt}});
        const QString faturado = w.text("FATURADO");
        QString forma;
        // FATURADO "S" gives FORMA "CV" and "N" gives "DI"; any other value leaves FORMA empty.
        if (faturado == QLatin1String("S"))
            forma = QStringLiteral("CV");
        else if (faturado == QLatin1String("N"))
            forma = QStringLiteral("DI");
        // DATA, HISTORICO, CREDITO and FATURADO come from the row read in this write.
        insertRecord(w.tx(), QStringLiteral("caixa"),
                     {{QStringLiteral("DATA"), w.value("D_CADASTRO")},
                      {QStringLiteral("DOC"), codigoInt},
                      {QStringLiteral("HISTORICO"), w.value("NOME")},
                      {QStringLiteral("CREDITO"), w.value("SINAL")},
                      {QStringLiteral("DEBITO"), 0.0},
                      {QStringLiteral("FORMA"), forma},
                      {QStringLiteral("FATURADO"), w.value("FATURADO")},
                      {QStringLiteral("CODNET"), m_session.lab(QStringLiteral("CODNET"))}});
    });
}

void PaymentService::cancel(const QString &codigoInt)
{
    checkRight();
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        RequisitionStore(w.tx()).setPaid(codigoInt, false);
    });
}

} // namespace reception

#include "reception/PaymentService.h"

#include "reception/PostNumbers.h"
#include "reception/RequisitionStore.h"

#include "common/UserError.h"
#include "data/Db.h"
#include "session/Session.h"

namespace reception {

void PaymentService::checkRight() const
{
    if (!m_session.hasRight(QStringLiteral("FATURAMENTO")))
        throw common::TextError(refusal());
}

void PaymentService::confirm(const QString &codigoInt)
{
    checkRight();
    withConflictRetry(m_session.db(), [&](data::Transaction &tx) {
        RequisitionStore store(tx);
        // Marking it paid first holds the requisition's row: a second workstation
        // confirming at the same moment waits, then starts again and replaces this entry.
        store.setPaid(codigoInt, true);
        const Record requisition = store.read(codigoInt);
        if (requisition.isEmpty())
            throw common::TextError(QStringLiteral("Requisição não encontrada: %1").arg(codigoInt));
        tx.exec(QStringLiteral("delete from caixa where doc = :vcod"), {{QStringLiteral("vcod"), codigoInt}});
        const QString faturado = requisition.value(QStringLiteral("FATURADO")).toString();
        QString forma;
        if (faturado == QLatin1String("S"))
            forma = QStringLiteral("CV");
        else if (faturado == QLatin1String("N"))
            forma = QStringLiteral("DI");
        insertRecord(tx, QStringLiteral("caixa"),
                     {{QStringLiteral("DATA"), requisition.value(QStringLiteral("D_CADASTRO"))},
                      {QStringLiteral("DOC"), codigoInt},
                      {QStringLiteral("HISTORICO"), requisition.value(QStringLiteral("NOME"))},
                      {QStringLiteral("CREDITO"), requisition.value(QStringLiteral("SINAL"))},
                      {QStringLiteral("DEBITO"), 0.0},
                      {QStringLiteral("FORMA"), forma},
                      {QStringLiteral("FATURADO"), requisition.value(QStringLiteral("FATURADO"))},
                      {QStringLiteral("CODNET"), m_session.lab(QStringLiteral("CODNET"))}});
        tx.commit();
        return codigoInt;
    });
}

void PaymentService::cancel(const QString &codigoInt)
{
    checkRight();
    RequisitionStore(m_session.db()).setPaid(codigoInt, false);
}

} // namespace reception

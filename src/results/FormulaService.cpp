/*
 * Checks the RESULTADO right, then runs one exam's formula calculation inside a requisition write.
 * The lines are read through ResultLineStore on the write's transaction, and each computed value
 * is stored as FormulaRun reports it.
 */
#include "results/FormulaService.h"

#include "data/RequisitionWrite.h"
#include "results/ResultLineStore.h"
#include "session/Session.h"

namespace results {

FormulaRunOutcome FormulaService::run(const QString &codigoInt, const QString &exam, FormulaRules rules)
{
    m_session.requireRight(QStringLiteral("RESULTADO"));
    FormulaRunOutcome outcome;
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        // A write started again after a conflict computes everything again from what is stored.
        ResultLineStore store(w.tx());
        // The result screen computes in CONTROLE order and the by-exam screens in stored order;
        // this order decides which variable is the last collected one that a "C" line replaces.
        QList<FormulaLine> lines = store.formulaLines(
            codigoInt, exam,
            rules == FormulaRules::ResultScreen ? ResultLineStore::Order::Controle : ResultLineStore::Order::Stored);
        outcome = FormulaRun::run(lines, rules, [&](const FormulaLine &line, FormulaRun::Column column) {
            store.storeValue(line, column);
        });
    });
    return outcome;
}

} // namespace results

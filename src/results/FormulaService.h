#pragma once

#include "results/FormulaRun.h"

namespace session { class Session; }

namespace results {

// "Lançar Fórmulas": computes the formula lines of one ordered exam and stores them.
class FormulaService
{
public:
    explicit FormulaService(session::Session &session) : m_session(session) {}

    // Runs on the exam's lines as stored, under the requisition's lock, and commits what
    // was written, also when the by-exam rules stop the run halfway. The screen shows the
    // outcome's messages after the commit, never while the requisition is held.
    FormulaRunOutcome run(const QString &codigoInt, const QString &exam, FormulaRules rules);

private:
    session::Session &m_session;
};

} // namespace results

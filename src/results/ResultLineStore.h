#pragma once

#include "results/FormulaRun.h"

namespace data { class Executor; }

namespace results {

// Reads and writes the result lines (RESULT) of one ordered exam.
class ResultLineStore
{
public:
    explicit ResultLineStore(data::Executor &db) : m_db(db) {}

    enum class Order {
        Controle, // the report's order (CONTROLE)
        Stored,   // the order the lines were written in (ID), as the by-exam screens list them
    };

    QList<FormulaLine> formulaLines(const QString &codigoInt, const QString &exam, Order order);
    // Writes one of the line's two values.
    void storeValue(const FormulaLine &line, FormulaRun::Column column);

private:
    data::Executor &m_db;
};

} // namespace results

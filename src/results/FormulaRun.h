#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace results {

// What the formula run reads and writes of one result line (RESULT).
struct FormulaLine
{
    qint64 id = 0;
    QString tipo;       // "C" calculated, "F" calculated and a variable, "H" second value calculated
    QString variavel;   // the name the line's RESULTADO is known by; blank: none
    QString formula;
    QString resultado;
    QString resultado1;
};

// The result screens run the formulas of an exam in two ways.
enum class FormulaRules {
    // The requisition's result screen: a variable left empty becomes "0" first, a value
    // that is no number counts as 0, and a formula that cannot be computed writes "0"
    // and the run goes on (its message is kept for the screen).
    ResultScreen,
    // The by-exam result screens: empty variables stay empty (a formula using one cannot
    // be computed), and the first value that is no number or formula that cannot be
    // computed stops the run; what was stored before stays stored.
    ExamScreen,
};

struct FormulaRunOutcome
{
    // ResultScreen: one "Erro ao calcular expressão: ..." per line that received "0", in order.
    QStringList messages;
    // ExamScreen: why the run stopped; empty when it went through every line.
    QString stoppedBy;
};

// The calculation of one exam's formula lines, in the order the lines are given.
//
// A first pass collects the variables (name and value text, in line order); a second pass
// computes each line by the first rule that fits it:
//   "C" without a variable      -> RESULTADO
//   "F" with a variable         -> RESULTADO (the variable keeps its collected value)
//   "H" with a variable, filled -> RESULTADO1
//   "C" with a variable, filled -> RESULTADO, then the last collected variable is dropped
//                                  and this line's name is appended with its new value;
//                                  as names are found by their first occurrence, a name
//                                  collected before keeps its first value.
// Values are rounded to one decimal and written with a decimal comma. store() is called
// for every value the run writes, at the moment it writes it, naming the column.
class FormulaRun
{
public:
    enum class Column { Resultado, Resultado1 };
    using Store = std::function<void(const FormulaLine &, Column)>;

    static QString calculationError(const QString &why)
    {
        return QStringLiteral("Erro ao calcular expressão: ") + why;
    }

    static FormulaRunOutcome run(QList<FormulaLine> &lines, FormulaRules rules, const Store &store);
};

} // namespace results

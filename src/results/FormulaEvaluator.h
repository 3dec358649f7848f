#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace results {

// The answer of one evaluation: a finite number, or the message that tells why there is none.
struct FormulaValue
{
    double value = 0.0;
    QString error; // empty when value holds the result

    bool ok() const { return error.isEmpty(); }
};

// Evaluates the formula of a calculated result line over the exam's variables.
//
// Syntax: numbers with a decimal comma and an optional exponent ("1,5e-3"); + - * / and ^
// (power), power above * and /, which are above + and -, each level left to right
// (2^3^2 is 64); a minus at the start of an expression negates the whole product or
// quotient after it (-2^2 is -4); parentheses; the functions of functionNames() with one
// argument in parentheses; and variable names (a letter or "_", then letters, digits and
// "_"). Names and functions ignore letter case. A variable is found by its first
// occurrence in the names handed over, so a name appended again later keeps the first
// value; only the first kMaxVariables names are seen.
//
// A malformed formula answers "Error in formula.", a malformed number "Wrong number.";
// division by zero, a value outside a function's domain, an overflow, a name that is no
// variable and too deep a nesting answer a message of their own.
class FormulaEvaluator
{
public:
    static constexpr int kMaxVariables = 100;
    // Deeper nesting than this (parentheses, functions, leading minus) is refused instead of
    // exhausting the stack on a hostile formula.
    static constexpr int kMaxDepth = 64;

    static QString formulaError() { return QStringLiteral("Error in formula."); }
    static QString numberError() { return QStringLiteral("Wrong number."); }
    static QString divisionByZero() { return QStringLiteral("Divisão por zero."); }
    static QString overflow() { return QStringLiteral("Estouro aritmético: o resultado é grande demais."); }
    static QString unknownName(const QString &name)
    {
        return QStringLiteral("\"%1\" não é uma variável deste exame.").arg(name);
    }
    static QString outsideDomain(const QString &what)
    {
        return QStringLiteral("Valor fora do domínio de %1.").arg(what);
    }
    static QString tooDeep()
    {
        return QStringLiteral("Fórmula aninhada demais: no máximo %1 níveis de parênteses e funções.").arg(kMaxDepth);
    }

    // Every function the formulas know, aliases included, in lower case.
    static QStringList functionNames();

    // names[i] is known with values[i]; names beyond kMaxVariables, and names without a
    // value, are not seen.
    static FormulaValue evaluate(const QString &formula, const QStringList &names, const QList<double> &values);
};

// A calculated value rounded to one decimal, halves away from zero as the value reads in
// decimal: the product by ten is read back from its text with 15 significant digits, so
// 4,35-2,1 (2,2499999999999996 in binary) gives 2,3 like 2,25 itself does.
double roundToOneDecimal(double value);

// A calculated value as it is written into a result line: the shortest text, decimal comma
// (12 as "12", 12.5 as "12,5"), never "-0".
QString formulaResultText(double value);

} // namespace results

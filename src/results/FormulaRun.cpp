/*
 * Runs one exam's formula lines in two passes over the same list: the first collects each line's
 * variable name and value text into parallel lists, and the second picks a rule for each line,
 * converts the collected values to numbers, evaluates the formula and writes the rounded text back
 * into the line. Each value written is handed to the store callback at once, so a run the by-exam
 * rules stop keeps what was stored until then.
 */
#include "results/FormulaRun.h"

#include "common/Formats.h"
#include "results/FormulaEvaluator.h"

#include <algorithm>
#include <optional>

namespace results {

namespace {

bool blank(const QString &text) { return text.trimmed().isEmpty(); }

// The collected variables: parallel lists of names and value texts, in collection order.
struct Variables
{
    QStringList names;
    QStringList values;

    // Names are trimmed; values stay text and are converted again for each computed line.
    void append(const QString &name, const QString &value)
    {
        names << name.trimmed();
        values << value;
    }
    void replaceLast(const QString &name, const QString &value)
    {
        names.removeLast();
        values.removeLast();
        append(name, value);
    }
};

struct Rule
{
    std::optional<FormulaRun::Column> target;
    bool replacesLastVariable = false;
};

// The checks run in order and the first that fits wins. "F" ignores whether its result is filled,
// while an "H" line, or a "C" line with a variable, whose RESULTADO is empty gets no rule and is
// left alone.
Rule ruleFor(const FormulaLine &line)
{
    const bool variable = !blank(line.variavel);
    const bool filled = !blank(line.resultado);
    if (line.tipo == u"C" && !variable)
        return {FormulaRun::Column::Resultado, false};
    if (line.tipo == u"F" && variable)
        return {FormulaRun::Column::Resultado, false};
    if (line.tipo == u"H" && variable && filled)
        return {FormulaRun::Column::Resultado1, false};
    if (line.tipo == u"C" && variable && filled)
        return {FormulaRun::Column::Resultado, true};
    return {};
}

} // namespace

FormulaRunOutcome FormulaRun::run(QList<FormulaLine> &lines, FormulaRules rules, const Store &store)
{
    FormulaRunOutcome outcome;
    Variables variables;

    for (FormulaLine &line : lines) {
        if (blank(line.variavel))
            continue;
        // Under ResultScreen an empty variable is set to "0" and stored before any formula runs,
        // so it is collected and counts as filled for ruleFor.
        if (rules == FormulaRules::ResultScreen && blank(line.resultado)) {
            line.resultado = QStringLiteral("0");
            store(line, FormulaRun::Column::Resultado);
        }
        // Under ExamScreen an empty variable is not collected, so a formula naming it fails as an
        // unknown name.
        if (!blank(line.resultado))
            variables.append(line.variavel, line.resultado);
    }

    for (FormulaLine &line : lines) {
        const Rule rule = ruleFor(line);
        if (!rule.target)
            continue;

        // Every value handed over is converted, whether the formula names it or not.
        QList<double> numbers;
        // The values are converted anew for each line because an earlier "C" line may have
        // replaced the last one. Under ExamScreen one unreadable value stops the run, even if this
        // formula never names it.
        const qsizetype handed = std::min<qsizetype>(variables.values.size(), FormulaEvaluator::kMaxVariables);
        for (qsizetype i = 0; i < handed; ++i) {
            bool ok = false;
            QString why;
            const double number = common::parseNumber(variables.values.at(i), &ok, &why);
            if (!ok && rules == FormulaRules::ExamScreen) {
                outcome.stoppedBy = why;
                return outcome;
            }
            numbers << number; // 0 when it is no number
        }

        const FormulaValue value = FormulaEvaluator::evaluate(line.formula, variables.names, numbers);
        QString text;
        if (value.ok()) {
            text = formulaResultText(roundToOneDecimal(value.value));
        } else if (rules == FormulaRules::ExamScreen) {
            outcome.stoppedBy = value.error;
            return outcome;
        } else {
            outcome.messages << calculationError(value.error);
            text = QStringLiteral("0");
        }
        (*rule.target == Column::Resultado1 ? line.resultado1 : line.resultado) = text;
        store(line, *rule.target);
        if (rule.replacesLastVariable)
            variables.replaceLast(line.variavel, text);
    }
    return outcome;
}

} // namespace results

/*
 * Evaluates result formulas with a recursive-descent parser that computes as it reads, over a
 * table of one-argument math functions. evaluate builds a Parser on a lowercased copy of the
 * formula and runs it; expression, term, power and primary call each other down the precedence
 * levels, sharing the read position, the nesting depth and the first syntax and arithmetic
 * messages. run prefers the syntax message to the arithmetic one. The free helpers round a result
 * to one decimal and write it with a decimal comma.
 */
#include "results/FormulaEvaluator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace results {

namespace {

// One function table entry: the lowercase name matched against the formula, and a plain function
// pointer, which the captureless lambdas of the table convert to.
struct Function
{
    const char *name;
    double (*apply)(double);
    // An infinite answer of a finite argument is an overflow (exp(1000)); for the others
    // it is a pole or a bound of the domain (ln(0), ctg(0)).
    bool grows = false;
};

// Aliases are separate entries with the same body. ctg and cth divide by sin or sinh, so at 0 they
// give infinity, and with grows false name() reports it as outside their domain.
const Function kFunctions[] = {
    {"cos", [](double x) { return std::cos(x); }},
    {"sin", [](double x) { return std::sin(x); }},
    {"tg", [](double x) { return std::tan(x); }},
    {"ctg", [](double x) { return std::cos(x) / std::sin(x); }},
    {"abs", [](double x) { return std::fabs(x); }},
    {"sgn", [](double x) { return double((x > 0) - (x < 0)); }},
    {"sign", [](double x) { return double((x > 0) - (x < 0)); }},
    {"sqrt", [](double x) { return std::sqrt(x); }},
    {"ln", [](double x) { return std::log(x); }},
    {"exp", [](double x) { return std::exp(x); }, true},
    {"arcsin", [](double x) { return std::asin(x); }},
    {"arccos", [](double x) { return std::acos(x); }},
    {"arctg", [](double x) { return std::atan(x); }},
    {"arctan", [](double x) { return std::atan(x); }},
    {"arcctg", [](double x) { return std::numbers::pi / 2 - std::atan(x); }},
    {"sh", [](double x) { return std::sinh(x); }, true},
    {"sinh", [](double x) { return std::sinh(x); }, true},
    {"ch", [](double x) { return std::cosh(x); }, true},
    {"cosh", [](double x) { return std::cosh(x); }, true},
    {"th", [](double x) { return std::tanh(x); }},
    {"tanh", [](double x) { return std::tanh(x); }},
    {"cth", [](double x) { return std::cosh(x) / std::sinh(x); }},
    {"coth", [](double x) { return std::cosh(x) / std::sinh(x); }},
    // The unit step: 1 from zero on.
    {"heaviside", [](double x) { return x >= 0 ? 1.0 : 0.0; }},
    {"h", [](double x) { return x >= 0 ? 1.0 : 0.0; }},
};

// A linear scan against the already lowercased word; nullptr makes name() report an unknown name.
const Function *findFunction(const QString &name)
{
    for (const Function &f : kFunctions)
        if (name == QLatin1String(f.name))
            return &f;
    return nullptr;
}

// Only lowercase ASCII letters qualify because the text was lowercased; an accented letter matches
// none of these tests, so reading it ends in a syntax error.
bool isNameStart(QChar c) { return (c >= u'a' && c <= u'z') || c == u'_'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isNameChar(QChar c) { return isNameStart(c) || isDigit(c); }

// Recursive descent that computes while it reads. A syntax error ends the reading at
// once; an arithmetic fault (division by zero, unknown name...) is kept, the first one
// only, and the reading goes on so that a malformed formula is told as such.
class Parser
{
public:
    // m_names and m_values are held by reference, so the lists must outlive the Parser; evaluate
    // uses it only as a temporary within one call.
    Parser(const QString &formula, const QStringList &names, const QList<double> &values)
        : m_text(formula.toLower()), m_names(names), m_values(values)
    {
    }

    // The whole text must be consumed: with "2)" expression() stops at the ")" and the leftover
    // makes it a formula error. Any message gives 0.0 with that message.
    FormulaValue run()
    {
        const double v = expression();
        if (m_syntax.isEmpty() && m_pos < m_text.size())
            m_syntax = FormulaEvaluator::formulaError();
        if (!m_syntax.isEmpty())
            return {0.0, m_syntax};
        if (!m_fault.isEmpty())
            return {0.0, m_fault};
        return {v, {}};
    }

private:
    bool failed() const { return !m_syntax.isEmpty(); }
    // Only the first syntax message is kept; it sets failed(), which ends every loop and makes
    // primary and closed return at once.
    double syntaxError(const QString &message)
    {
        if (m_syntax.isEmpty())
            m_syntax = message;
        return 0.0;
    }
    // Unlike syntaxError this leaves failed() false, so reading goes on: "1/0 +" still ends as
    // "Error in formula." because run prefers the syntax message.
    double fault(const QString &message)
    {
        if (m_fault.isEmpty())
            m_fault = message;
        return 0.0;
    }
    // An operator's answer: infinity is an overflow, NaN a value outside what it is defined for.
    double checked(double v, const QString &what)
    {
        if (std::isfinite(v))
            return v;
        // For example (-8)^0,5 is NaN and reads as outside the domain of "^", while 10^400 is
        // infinite and reads as an overflow.
        return fault(std::isnan(v) ? FormulaEvaluator::outsideDomain(what) : FormulaEvaluator::overflow());
    }

    // Skips spaces, tabs and line breaks, so whitespace may stand between tokens but not inside a
    // number or name; at the end it returns a null QChar, which passes no test and so becomes a
    // syntax error in primary.
    QChar peek()
    {
        while (m_pos < m_text.size() && (m_text.at(m_pos) == u' ' || m_text.at(m_pos) == u'\t'
                                         || m_text.at(m_pos) == u'\r' || m_text.at(m_pos) == u'\n'))
            ++m_pos;
        return m_pos < m_text.size() ? m_text.at(m_pos) : QChar();
    }

    // [-] term { (+|-) term }
    double expression()
    {
        // m_depth rises on entry and falls on return, so it measures nesting rather than counting
        // parentheses: "(1)+(2)" never goes past 2, and the 65th nested level is refused.
        if (++m_depth > FormulaEvaluator::kMaxDepth)
            return syntaxError(FormulaEvaluator::tooDeep());
        bool negate = false;
        // A leading minus negates the first term after ^ and * have bound: "-2^2" is -4. After an
        // operator, as in "2*-3", a minus is a syntax error because primary does not take it;
        // "2*(-3)" works.
        if (peek() == u'-') {
            ++m_pos;
            negate = true;
        }
        double v = term();
        if (negate)
            v = -v;
        while (!failed()) {
            const QChar op = peek();
            if (op != u'+' && op != u'-')
                break;
            ++m_pos;
            const double r = term();
            // With 1e308+1e308 the sum is infinite and recorded as an overflow; v becomes 0 and
            // the reading goes on.
            v = checked(op == u'+' ? v + r : v - r, QString(op));
        }
        --m_depth;
        return v;
    }

    // power { (*|/) power }
    double term()
    {
        double v = power();
        while (!failed()) {
            const QChar op = peek();
            if (op != u'*' && op != u'/')
                break;
            ++m_pos;
            const double r = power();
            // The zero divisor is caught before dividing, so 1/0 reports a division by zero rather
            // than the overflow an infinite quotient would give.
            if (op == u'/' && r == 0.0)
                v = fault(FormulaEvaluator::divisionByZero());
            else
                v = checked(op == u'*' ? v * r : v / r, QString(op));
        }
        return v;
    }

    // primary { ^ primary }, left to right
    double power()
    {
        // The loop folds each primary into v, making ^ left-associative: 2^3^2 is (2^3)^2 = 64,
        // not 2^9.
        double v = primary();
        while (!failed() && peek() == u'^') {
            ++m_pos;
            const double r = primary();
            // Zero to a negative power, such as 0^(-1), would be infinite and is reported as a
            // division by zero instead.
            if (v == 0.0 && r < 0)
                v = fault(FormulaEvaluator::divisionByZero());
            else
                v = checked(std::pow(v, r), QStringLiteral("^"));
        }
        return v;
    }

    // The first character picks the branch: digit, lowercase letter or underscore, or "(". A
    // number led by a comma, such as ",5", or a leading "+" is a formula error here.
    double primary()
    {
        if (failed())
            return 0.0;
        const QChar c = peek();
        if (isDigit(c))
            return number();
        if (isNameStart(c))
            return name();
        if (c == u'(') {
            ++m_pos;
            return closed(expression());
        }
        return syntaxError(FormulaEvaluator::formulaError());
    }

    // Requires the ")" after a bracketed expression or function argument; an earlier failure is
    // passed on without looking.
    double closed(double v)
    {
        if (failed())
            return 0.0;
        if (peek() != u')')
            return syntaxError(FormulaEvaluator::formulaError());
        ++m_pos;
        return v;
    }

    // digits [, digits] [e [+|-] digits]; anything glued to it makes it a wrong number.
    double number()
    {
        // Example: "1,5e-3" reads "1", then ",5", then "e-3"; the comma then becomes a dot and the
        // value is 0.0015. "1," and "1e" without digits, "1.5" with a dot and "2x" with a letter
        // glued on are all "Wrong number.".
        const qsizetype start = m_pos;
        auto digits = [&] {
            const qsizetype from = m_pos;
            while (m_pos < m_text.size() && isDigit(m_text.at(m_pos)))
                ++m_pos;
            return m_pos > from;
        };
        auto at = [&](QChar c) { return m_pos < m_text.size() && m_text.at(m_pos) == c; };
        digits();
        if (at(u',')) {
            ++m_pos;
            if (!digits())
                return syntaxError(FormulaEvaluator::numberError());
        }
        if (at(u'e')) {
            ++m_pos;
            if (at(u'+') || at(u'-'))
                ++m_pos;
            if (!digits())
                return syntaxError(FormulaEvaluator::numberError());
        }
        if (m_pos < m_text.size() && (isNameChar(m_text.at(m_pos)) || m_text.at(m_pos) == u',' || m_text.at(m_pos) == u'.'))
            return syntaxError(FormulaEvaluator::numberError());
        QString plain = m_text.mid(start, m_pos - start);
        plain.replace(u',', u'.');
        bool ok = false;
        const double v = plain.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return syntaxError(FormulaEvaluator::numberError());
        return v;
    }

    // A function applied to a parenthesised argument, or a variable.
    double name()
    {
        // The whole word is read before "(" is looked for, so "cos (x)" is still a call and "h"
        // without parentheses is a variable. The argument is parsed before the table lookup, so
        // the arguments of unknown functions are still checked for syntax.
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text.at(m_pos)))
            ++m_pos;
        const QString word = m_text.mid(start, m_pos - start);
        if (peek() == u'(') {
            ++m_pos;
            const double argument = closed(expression());
            if (failed())
                return 0.0;
            const Function *f = findFunction(word);
            if (!f)
                return fault(FormulaEvaluator::unknownName(word));
            const double v = f->apply(argument);
            if (std::isfinite(v))
                return v;
            // grows tells the two cases apart: exp(1000) is an overflow, while ln(0) (minus
            // infinity) and sqrt(-1) (NaN) are outside the domain of the function's name.
            return fault(f->grows && std::isfinite(argument) ? FormulaEvaluator::overflow()
                                                              : FormulaEvaluator::outsideDomain(word));
        }
        // At most kMaxVariables pairs are searched, and no more than the shorter list holds; the
        // first match wins. Case is ignored because the handed names keep their own case, while
        // the word is already lowercase.
        const qsizetype seen = std::min<qsizetype>({m_names.size(), m_values.size(), FormulaEvaluator::kMaxVariables});
        for (qsizetype i = 0; i < seen; ++i)
            if (m_names.at(i).compare(word, Qt::CaseInsensitive) == 0)
                return m_values.at(i);
        return fault(FormulaEvaluator::unknownName(word));
    }

    const QString m_text;
    const QStringList &m_names;
    const QList<double> &m_values;
    qsizetype m_pos = 0;
    int m_depth = 0;
    QString m_syntax;
    QString m_fault;
};

} // namespace

QStringList FormulaEvaluator::functionNames()
{
    QStringList names;
    for (const Function &f : kFunctions)
        names << QLatin1String(f.name);
    return names;
}

FormulaValue FormulaEvaluator::evaluate(const QString &formula, const QStringList &names, const QList<double> &values)
{
    return Parser(formula, names, values).run();
}

// Halves round away from zero, on the value read back from its 15-digit text.
double roundToOneDecimal(double value)
{
    // Fifteen significant digits, as the value reads in decimal: the noise a binary
    // product leaves in the sixteenth digit must not pull a half below it.
    const double tenfold = QString::number(value * 10, 'g', 15).toDouble();
    double whole = 0.0;
    const double fraction = std::modf(tenfold, &whole);
    // Example: 2.2499999999999996*10 reads back as 22.5, so modf gives 22 and 0.5, which rounds up
    // to 23, giving 2.3; -2.25 gives -22 and -0.5, so -2.3.
    if (fraction >= 0.5)
        whole += 1;
    else if (fraction <= -0.5)
        whole -= 1;
    return whole / 10;
}

QString formulaResultText(double value)
{
    if (value == 0.0) // also -0.0, left by a small negative value rounded to nothing
        return QStringLiteral("0");
    // The comma matches the decimal comma the formulas read; with 15 significant digits, values of
    // 1e15 or more come out in exponent form, such as "1e+15".
    return QString::number(value, 'g', 15).replace(u'.', u',');
}

} // namespace results

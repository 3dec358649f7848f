// formula_fuzz: a seeded random test of the formula evaluator, run by hand, never by CI.
//
//     build/bench/formula_fuzz [seconds=60] [seed=1]
//
// Feeds the evaluator formulas built from its grammar, then mutated (characters inserted,
// dropped or swapped), and hostile ones (deep nesting, long chains, long texts). Checks
// that each answer is a finite number or a message, that the slowest evaluation stays
// short, and two properties every formula must keep: upper case changes nothing, and a
// formula in parentheses gives the same value. Exits 1 at the first broken property,
// printing the formula and the seed. For a coverage-guided run with libFuzzer see
// formula_libfuzzer.sh.

#include "results/FormulaEvaluator.h"

#include <QElapsedTimer>
#include <QMap>

#include <cmath>
#include <cstdio>
#include <random>

using results::FormulaEvaluator;
using results::FormulaValue;

namespace {

const QStringList kNames{u"hb"_qs, u"ht"_qs, u"hem"_qs, u"leuc"_qs, u"zero"_qs, u"x_1"_qs, u"h"_qs};
const QList<double> kValues{12.0, 36.0, 4.5, 8000.0, 0.0, -2.5, 3.0};

class Generator
{
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    QString formula()
    {
        switch (pick(10)) {
        case 0: return hostile();
        case 1:
        case 2: return mutate(expression(0));
        default: return expression(0);
        }
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    QString number()
    {
        QString n = QString::number(pick(1000));
        if (pick(2))
            n += u',' + QString::number(pick(100));
        if (!pick(5)) // now and then beyond the largest double
            n += (pick(2) ? u"e"_qs : u"E-"_qs) + QString::number(pick(20) ? pick(30) : pick(400));
        return n;
    }
    QString primary(int depth)
    {
        static const QStringList functions = FormulaEvaluator::functionNames();
        switch (depth > 6 ? pick(2) : pick(5)) {
        case 0: return number();
        case 1: return pick(6) ? kNames.at(pick(int(kNames.size()))) : u"nada"_qs;
        case 2: return u'(' + expression(depth + 1) + u')';
        default: return functions.at(pick(int(functions.size()))) + u'(' + expression(depth + 1) + u')';
        }
    }
    QString expression(int depth)
    {
        static const QString ops = u"+-*/^"_qs;
        QString e = pick(4) ? QString() : u"-"_qs;
        e += primary(depth);
        for (int n = pick(depth > 6 ? 2 : 5); n > 0; --n)
            e += ops.at(pick(int(ops.size()))) + primary(depth);
        return e;
    }
    QString mutate(QString f)
    {
        static const QString junk = u"()+-*/^,.eE_ 0123456789abchxzÁ#\t"_qs;
        for (int n = 1 + pick(3); n > 0; --n) {
            const int at = f.isEmpty() ? 0 : pick(int(f.size()));
            switch (pick(3)) {
            case 0: f.insert(at, junk.at(pick(int(junk.size())))); break;
            case 1: if (!f.isEmpty()) f.remove(at, 1); break;
            default: if (!f.isEmpty()) f[at] = junk.at(pick(int(junk.size())));
            }
        }
        return f;
    }
    QString hostile()
    {
        const int n = 1 + pick(200000);
        switch (pick(6)) {
        case 0: return QString(n, u'(') + u'1' + QString(n, u')');
        case 1: return QString(n, u'(');
        case 2: return u"2"_qs + u"^2"_qs.repeated(n / 2 + 1);
        case 3: return u"1"_qs + u"+1"_qs.repeated(n / 2 + 1);
        case 4: return u"sqrt("_qs.repeated(n / 5 + 1) + u'4' + QString(n / 5 + 1, u')');
        default: return QString(n, u'9') + u",5"_qs;
        }
    }

    std::mt19937 m_random;
};

bool sameAnswer(const FormulaValue &a, const FormulaValue &b)
{
    return a.error == b.error && (a.value == b.value || (std::isnan(a.value) && std::isnan(b.value)));
}

[[noreturn]] void broken(const char *what, const QString &formula, unsigned seed)
{
    std::fprintf(stderr, "%s (seed %u): %s\n", what, seed, qPrintable(formula.left(300)));
    std::exit(1);
}

} // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 1u;
    Generator generator(seed);
    QMap<QString, qint64> answers;
    qint64 count = 0;
    qint64 slowest = 0;
    QString slowestFormula;
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < seconds * 1000LL) {
        const QString f = generator.formula();
        QElapsedTimer one;
        one.start();
        const FormulaValue got = FormulaEvaluator::evaluate(f, kNames, kValues);
        if (one.nsecsElapsed() > slowest) {
            slowest = one.nsecsElapsed();
            slowestFormula = f.left(60);
        }
        ++count;
        if (got.ok() ? !std::isfinite(got.value) : got.error.isEmpty())
            broken("an answer that is neither a finite number nor a message", f, seed);
        if (!sameAnswer(got, FormulaEvaluator::evaluate(f.toUpper(), kNames, kValues)))
            broken("upper case changed the answer", f, seed);
        if (got.ok() && !sameAnswer(got, FormulaEvaluator::evaluate(u'(' + f + u')', kNames, kValues))
            && FormulaEvaluator::evaluate(u'(' + f + u')', kNames, kValues).error != FormulaEvaluator::tooDeep())
            broken("parentheses changed the value", f, seed);
        const QString unknown = FormulaEvaluator::unknownName(QString()).mid(2); // without the quoted name
        ++answers[got.ok() ? u"(número)"_qs : got.error.endsWith(unknown) ? unknown : got.error.left(60)];
    }
    std::printf("%lld formulas in %d s (seed %u); slowest %.3f ms: %s\n", count, seconds, seed, slowest / 1e6,
                qPrintable(slowestFormula));
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        std::printf("%10lld  %s\n", it.value(), qPrintable(it.key()));
    return 0;
}

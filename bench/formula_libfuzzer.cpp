// libFuzzer entry for the formula evaluator (see formula_libfuzzer.sh); never built by CMake.
#include "results/FormulaEvaluator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QStringList names{QStringLiteral("hb"), QStringLiteral("ht"), QStringLiteral("zero"),
                                   QStringLiteral("h")};
    static const QList<double> values{12.0, 36.0, 0.0, 3.0};
    // Result lines are Latin-1 text, as the database keeps them.
    const QString formula = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const results::FormulaValue got = results::FormulaEvaluator::evaluate(formula, names, values);
    if (got.ok() ? !std::isfinite(got.value) : got.error.isEmpty())
        std::abort();
    return 0;
}

/*
 * Parses quantities and prices typed the Brazilian way into doubles, refusing bad input with the
 * box's name, and formats quantities back for messages.
 */
#include "office/StockNumbers.h"

#include "common/Formats.h"
#include "common/UserError.h"

namespace office {

double StockNumbers::quantity(const QString &typed, const QString &box)
{
    // An empty box gives 0 here; requiredQuantity refuses that case itself.
    if (typed.trimmed().isEmpty())
        return 0.0;
    bool ok = false;
    QString why;
    const double value = common::parseNumber(typed.trimmed(), &ok, &why);
    if (!ok)
        throw common::Refusal(QStringLiteral("\"%1\" não é um número válido: %2").arg(box, why));
    return value;
}

double StockNumbers::price(const QString &typed, const QString &box)
{
    bool ok = false;
    QString why;
    const double value = common::parseMoney(typed.trimmed(), &ok, &why);
    if (!ok)
        throw common::Refusal(QStringLiteral("\"%1\" não é um valor válido: %2").arg(box, why));
    return value;
}

double StockNumbers::requiredQuantity(const QString &typed, const QString &box)
{
    const double value = quantity(typed, box);
    // The text is checked too, so an empty box and a typed 0 get the same refusal; negatives are
    // refused as well.
    if (typed.trimmed().isEmpty() || value <= 0.0)
        throw common::Refusal(QStringLiteral("Informe em \"%1\" uma quantidade maior que zero.").arg(box));
    return value;
}

QString StockNumbers::show(double quantity)
{
    // FloatingPointShortest drops trailing zeros, so 12.50 shows as 12,5.
    return common::brLocale().toString(quantity, 'f', QLocale::FloatingPointShortest);
}

} // namespace office

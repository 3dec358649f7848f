#pragma once

#include <QString>

namespace office {

// The quantities and prices typed into the stock screens, read the Brazilian way
// ("1.250,5"). A box that is not a number is refused naming the box; an empty box is 0.
struct StockNumbers
{
    static double quantity(const QString &typed, const QString &box);
    static double price(const QString &typed, const QString &box);
    // A quantity a movement must have: empty or zero is refused too.
    static double requiredQuantity(const QString &typed, const QString &box);
    // 12,5 as the stock screens show quantities (no trailing zeros).
    static QString show(double quantity);
};

} // namespace office

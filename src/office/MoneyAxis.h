#pragma once

namespace office {

// The value axis of a money chart: from 0 to `top`, with `ticks` labels one whole step
// apart (1, 2 or 5 times a power of ten reais), so that every label reads exactly and a
// chart without values still shows 0 and 1 instead of rounded fractions.
struct MoneyAxis
{
    double top = 1;
    int ticks = 2;

    // Leaves some room above the tallest bar and at most five steps.
    static MoneyAxis forHighest(double highest);
};

} // namespace office

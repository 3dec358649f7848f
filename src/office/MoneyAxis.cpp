/*
 * Climbs steps 1, 2, 5, 10, 20, 50… until at most five of them cover 15% above the highest value.
 */
#include "office/MoneyAxis.h"

#include <algorithm>
#include <cmath>

namespace office {

MoneyAxis MoneyAxis::forHighest(double highest)
{
    const double wanted = std::max(highest * 1.15, 1.0);
    constexpr int kMostSteps = 5;
    double step = 1;
    for (double power = 1; wanted / step > kMostSteps; ) {
        if (step == power)
            step = 2 * power;
        else if (step == 2 * power)
            step = 5 * power;
        else
            step = power *= 10;
    }
    // Highest 100: wanted 115, step 50, 3 steps, top 150, 4 ticks.
    const int steps = int(std::ceil(wanted / step));
    return {steps * step, steps + 1};
}

} // namespace office

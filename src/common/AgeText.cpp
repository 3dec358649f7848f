#include "common/AgeText.h"

namespace common {

QString ageText(const QDate &birth, const QDate &on)
{
    if (!birth.isValid() || !on.isValid() || birth > on)
        return QStringLiteral("0 D");
    int years = on.year() - birth.year();
    int months = on.month() - birth.month();
    int days = on.day() - birth.day();
    if (days < 0) {
        // Borrow the month before the day of reference, with the calendar's own February.
        days += on.addMonths(-1).daysInMonth();
        --months;
    }
    if (months < 0) {
        months += 12;
        --years;
    }
    if (years >= 1)
        return QString::number(years) + QStringLiteral(" A");
    if (months != 0)
        return QString::number(months) + QStringLiteral(" M");
    return QString::number(days) + QStringLiteral(" D");
}

} // namespace common

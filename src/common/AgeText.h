#pragma once

#include <QDate>
#include <QString>

namespace common {

// PACIENTE.IDADE: whole years and " A"; below a year, months and " M"; below a month,
// days and " D" ("24 A", "1 M", "13 D"). A birth date after the day of reference is a
// typing slip, not an age: it reads "0 D".
QString ageText(const QDate &birth, const QDate &on);

} // namespace common

#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

// Brazilian formats, the same on every workstation whatever the machine's own locale.
namespace common {

const QLocale &brLocale();

QString formatDate(const QDate &date);      // dd/MM/yyyy
QString formatTime(const QTime &time);      // HH:mm:ss
QString formatMoney(double value);          // 1234,50 ("###0.00")
QString formatMoneyGrouped(double value);   // 1.234,50 ("#,##0.00")

// A date typed as dd/MM/yyyy; an invalid QDate when the text is not a date.
QDate parseDate(const QString &text);
// A number typed with the Brazilian decimal comma (a point is accepted too).
double parseNumber(const QString &text, bool *ok);

} // namespace common

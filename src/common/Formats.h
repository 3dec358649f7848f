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
// Two decimals, halves away from zero as the value reads in decimal: 1,005 is "1,01"
// although its binary double lies a hair below.
QString formatMoney(double value);          // 1234,50 ("###0.00")
QString formatMoneyGrouped(double value);   // 1.234,50 ("#,##0.00")

// A date typed as dd/MM/yyyy; an invalid QDate when the text is not a real day (31/02).
QDate parseDate(const QString &text);
// A number typed the Brazilian way: a comma before the decimals and dots only between
// groups of three digits ("1.500", "1.234,56", "-2,5"). Text that could be read two
// ways ("12.34") is refused, with the reason in errorText, rather than guessed at.
double parseNumber(const QString &text, bool *ok, QString *errorText = nullptr);

// The largest amount of money a box takes: a requisition, a payment or a note is far below.
constexpr double kMoneyCeiling = 9999999.99;
// An amount of money typed by a user, in reais: a number as parseNumber reads it, with at
// most two decimals (centavos), not negative and not above kMoneyCeiling. An empty box is 0.
// The value returned is exactly its cents, so what is shown, stored and credited agree.
double parseMoney(const QString &text, bool *ok, QString *errorText = nullptr);
// A value in reais rounded to the cent (halves away from zero, as formatMoney shows it).
double roundToCents(double value);

} // namespace common

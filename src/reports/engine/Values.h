#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace reports {

// How report values print and read: Brazilian formats, whatever the machine's locale.
namespace values {

bool isNumeric(const QVariant &v);

// Null: empty; numbers with a decimal comma; dates dd/MM/yyyy; times hh:mm:ss.
QString displayText(const QVariant &v);

// A number from a column: numbers as they are; text trimmed, "." removed, "," read as the
// decimal point (1.250,5 reads 1250.5); anything else, and null, gives no value.
std::optional<double> readNumber(const QVariant &v);

// Delphi-style number pattern ("0.00", "#,##0.00") or printf-style ("%8.2f"), pt-BR separators.
QString formatFloat(const QString &pattern, double v);

// Delphi-style date pattern ("dd/mm/yyyy hh:nn:ss").
QString formatDateTime(const QString &pattern, const QVariant &v);

} // namespace values
} // namespace reports

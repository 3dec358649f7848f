/*
 * Formats and reads dates, times, numbers and money the Brazilian way through one fixed pt-BR
 * locale. Money goes through roundedToCents, which rounds the decimal text of the value rather
 * than its binary double, so formatMoney, formatMoneyGrouped, roundToCents and parseMoney agree on
 * the cent. parseMoney builds on parseNumber and adds the two-decimal, sign and ceiling rules.
 */
#include "common/Formats.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace common {

const QLocale &brLocale()
{
    // Built once on the first call and shared by every caller, whatever the machine's own settings
    // are.
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString formatTime(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

namespace {

// The value rounded to cents as its shortest decimal reading (15 significant digits)
// rounds, halves away from zero; the binary double alone would turn 1,005 into 1,00.
double roundedToCents(double value)
{
    char text[64];
    // Works on the magnitude so that halves round away from zero; the sign is put back at the end.
    std::snprintf(text, sizeof text, "%.15g", std::fabs(value));
    const QString decimal = QString::fromLatin1(text);
    if (!std::isfinite(value) || decimal.contains(QLatin1Char('e')))
        return value; // far below a cent or beyond any amount of money
    const qsizetype point = decimal.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? decimal : decimal.left(point);
    const QString fraction = point < 0 ? QString() : decimal.mid(point + 1);
    // E.g. "1.005": whole 1, fraction "005", cents 100 + 0 = 100; the third digit, 5, lifts it to
    // 101, which is 1,01. A fraction "5" pads to "50".
    qint64 cents = whole.toLongLong() * 100 + fraction.left(2).leftJustified(2, QLatin1Char('0')).toLongLong();
    if (fraction.size() > 2 && fraction.at(2) >= QLatin1Char('5'))
        ++cents;
    return (value < 0 ? -1.0 : 1.0) * double(cents) / 100.0;
}

} // namespace

QString formatMoney(double value)
{
    QLocale l = brLocale();
    // The copy drops the thousands dot, so 1234.5 reads "1234,50".
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(roundedToCents(value), 'f', 2);
}

QString formatMoneyGrouped(double value)
{
    return brLocale().toString(roundedToCents(value), 'f', 2);
}

QDate parseDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

double parseNumber(const QString &text, bool *ok, QString *errorText)
{
    // Either plain digits, or one to three digits followed by dot-led groups of exactly three;
    // "12.34" matches neither and is refused.
    static const QRegularExpression brazilian(QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    const QString t = text.trimmed();
    bool good = brazilian.match(t).hasMatch();
    double value = 0.0;
    if (good) {
        QString plain = t;
        // Turns "1.234,56" into "1234.56" for the C locale, which takes only a dot as the decimal
        // point.
        plain.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        value = QLocale::c().toDouble(plain, &good);
    }
    if (ok)
        *ok = good;
    if (!good && errorText) {
        *errorText = t.isEmpty()
            ? QStringLiteral("Informe um número.")
            : QStringLiteral("\"%1\" não é um número válido: use a vírgula para os decimais (12,34) "
                             "e o ponto só para separar os milhares (1.500).").arg(t);
    }
    return good ? value : 0.0;
}

double roundToCents(double value)
{
    return roundedToCents(value);
}

double parseMoney(const QString &text, bool *ok, QString *errorText)
{
    auto refuse = [&](const QString &why) {
        if (ok)
            *ok = false;
        if (errorText)
            *errorText = why;
        return 0.0;
    };
    const QString t = text.trimmed();
    // An empty box is zero and valid; errorText is left untouched.
    if (t.isEmpty()) {
        if (ok)
            *ok = true;
        return 0.0;
    }
    bool good = false;
    QString why;
    const double value = parseNumber(t, &good, &why);
    if (!good)
        return refuse(why);
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    // Counts the digits after the comma: "1,234" has three and is refused, although parseNumber
    // accepted it.
    if (comma >= 0 && t.size() - comma - 1 > 2)
        return refuse(QStringLiteral("\"%1\" tem mais de dois decimais: um valor em reais vai até os centavos (1.000,01).")
                          .arg(t));
    if (value < 0)
        return refuse(QStringLiteral("O valor não pode ser negativo: \"%1\".").arg(t));
    if (value > kMoneyCeiling)
        return refuse(QStringLiteral("O valor \"%1\" é maior que o máximo aceito (%2).").arg(t, formatMoneyGrouped(kMoneyCeiling)));
    if (ok)
        *ok = true;
    return roundToCents(value);
}

} // namespace common

#include "common/Formats.h"

namespace common {

const QLocale &brLocale()
{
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

QString formatMoney(double value)
{
    QLocale l = brLocale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', 2);
}

QString formatMoneyGrouped(double value)
{
    return brLocale().toString(value, 'f', 2);
}

QDate parseDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

double parseNumber(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    bool good = false;
    double value = brLocale().toDouble(t, &good);
    if (!good)
        value = QLocale::c().toDouble(t, &good);
    if (ok)
        *ok = good;
    return good ? value : 0.0;
}

} // namespace common

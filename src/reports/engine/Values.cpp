/*
 * Converts report values between QVariant and text in Brazilian Portuguese conventions, whatever
 * the system locale. displayText gives the default rendering, and readNumber parses numbers
 * written with comma decimals. formatFloat and formatDateTime translate template patterns into
 * calls on one shared pt-BR QLocale.
 */
#include "reports/engine/Values.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace reports::values {

namespace {

const QLocale &brazil()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

QString plainNumber(double v)
{
    if (std::isnan(v) || std::isinf(v))
        return {};
    // Whole values below 1e15 print as integers with no decimals.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    // Example: 2.5 gives "2.5000000000". The trailing zeros and then the dot are dropped, and the
    // dot becomes a comma, giving "2,5". No thousands separator is added.
    QString s = QString::number(v, 'f', 10);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    s.replace(u'.', u',');
    return s;
}

} // namespace

bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QString displayText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case QMetaType::QByteArray: // binary blobs holding text are Latin-1, as the database
        return QString::fromLatin1(v.toByteArray());
    default:
        return v.toString();
    }
}

std::optional<double> readNumber(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (isNumeric(v))
        return v.toDouble();
    // Only text and byte arrays are parsed; dates, booleans and other types give no value.
    if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    QString s = v.toString().trimmed();
    // Every dot is taken as a thousands separator, so "3.5" reads as 35.
    s.remove(u'.');
    s.replace(u',', u'.');
    bool ok = false;
    const double d = QLocale::c().toDouble(s, &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

namespace {

// Rounded to the decimals shown, so a tiny negative never prints as "-0,00".
double roundedForDisplay(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(v * scale) / scale;
    if (!std::isfinite(r))
        return v;
    return r == 0 ? 0.0 : r;
}

// Literal text around the number part of a pattern, without the quotes that mark it.
QString literalText(const QString &part)
{
    QString s = part;
    s.remove(u'\'');
    s.remove(u'"');
    return s;
}

} // namespace

QString formatFloat(const QString &pattern, double v)
{
    // Widths and decimals beyond these only come from a mistyped template; unclamped
    // they would ask for gigabytes of padding.
    constexpr int maxDecimals = 20;
    constexpr int maxWidth = 100;
    // Matches patterns such as "%-8.2f". The minus left-justifies, the digits set the width, and
    // the digits after the dot set the decimals, 6 when absent.
    static const QRegularExpression printfStyle(QStringLiteral("^%(-?)(\\d*)(?:\\.(\\d+))?f$"));
    const auto m = printfStyle.match(pattern.trimmed());
    if (m.hasMatch()) {
        // Only the first four digits are read, then clamped, so a very long digit run cannot
        // overflow the conversion.
        const int decimals = m.captured(3).isEmpty() ? 6 : int(qBound(0LL, m.captured(3).left(4).toLongLong(), qint64(maxDecimals)));
        QString s = QString::number(roundedForDisplay(v, decimals), 'f', decimals).replace(u'.', u',');
        const int width = int(qBound(0LL, m.captured(2).left(4).toLongLong(), qint64(maxWidth)));
        return m.captured(1).isEmpty() ? s.rightJustified(width) : s.leftJustified(width);
    }
    // Otherwise the number part is the first run starting with # or 0, or with a dot followed by
    // one. What surrounds it becomes the literal prefix and suffix.
    static const QRegularExpression numberPart(QStringLiteral("[#0][#0,.]*|\\.[#0][#0,.]*"));
    const auto np = numberPart.match(pattern);
    const QString number = np.hasMatch() ? np.captured() : QString();
    const QString prefix = np.hasMatch() ? literalText(pattern.left(np.capturedStart())) : QString();
    const QString suffix = np.hasMatch() ? literalText(pattern.mid(np.capturedEnd())) : QString();
    const int dot = int(number.indexOf(u'.'));
    const QString intPart = dot < 0 ? number : number.left(dot);
    const QString fracPart = dot < 0 ? QString() : number.mid(dot + 1);
    // Example: "#,##0.0#" has fraction "0#": two decimals shown, at least one kept, and grouping
    // because the integer part holds a comma.
    const int shown = qMin(maxDecimals, int(fracPart.count(u'0') + fracPart.count(u'#')));
    const int minDecimals = qMin(shown, int(fracPart.count(u'0')));
    const bool grouping = intPart.contains(u',');
    QString s = brazil().toString(roundedForDisplay(v, shown), 'f', shown);
    if (!grouping)
        s.remove(brazil().groupSeparator());
    // Optional # decimals are trimmed. With "0.##", 1.00 gives "1,00": both zeros go and then the
    // comma, leaving "1". With the same pattern, 1.5 gives "1,5".
    if (shown > minDecimals) {
        const int comma = int(s.lastIndexOf(brazil().decimalPoint()));
        if (comma >= 0) {
            int keep = int(s.size());
            while (keep > comma + 1 + minDecimals && s.at(keep - 1) == u'0')
                --keep;
            if (keep == comma + 1)
                --keep;
            s.truncate(keep);
        }
    }
    return prefix + s + suffix;
}

QString formatDateTime(const QString &fullPattern, const QVariant &v)
{
    // A date pattern is a few dozen characters; one of hundreds of thousands only comes from
    // a hostile template and would take the formatter many seconds.
    constexpr int maxPattern = 100;
    const QString pattern = fullPattern.left(maxPattern);
    QDateTime dt;
    // Dates get midnight; a time alone is put on a fixed base date, so only its time fields
    // matter.
    if (v.typeId() == QMetaType::QDate)
        dt = QDateTime(v.toDate(), QTime(0, 0));
    else if (v.typeId() == QMetaType::QTime)
        dt = QDateTime(QDate(1899, 12, 30), v.toTime());
    else
        dt = v.toDateTime();
    if (!dt.isValid())
        return {};
    // Delphi writes minutes as "nn" and also as "mm" right after an hour.
    QString qt;
    bool afterHour = false;
    // Runs of one letter, compared regardless of case, are translated together. An m run after an
    // hour is minutes when at most two long and months otherwise. n is minutes, and h, d, y and s
    // pass through in lower case. Other letters are quoted so Qt prints them literally, and
    // non-letters are copied.
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i).toLower();
        int n = 1;
        while (i + n < pattern.size() && pattern.at(i + n).toLower() == c)
            ++n;
        if (c == u'm')
            qt += afterHour && n <= 2 ? QString(n, u'm') : QString(n, u'M');
        else if (c == u'n')
            qt += QString(n, u'm');
        else if (c == u'h' || c == u'd' || c == u'y' || c == u's')
            qt += QString(n, c);
        else if (c.isLetter())
            qt += u'\'' + pattern.mid(i, n) + u'\'';
        else
            qt += pattern.mid(i, n);
        // Only letters reset the flag, so in "hh:mm" the colon still leaves m read as minutes.
        if (c.isLetter())
            afterHour = (c == u'h');
        i += n;
    }
    return brazil().toString(dt, qt);
}

} // namespace reports::values

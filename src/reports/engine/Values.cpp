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
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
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
    if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    QString s = v.toString().trimmed();
    s.remove(u'.');
    s.replace(u',', u'.');
    bool ok = false;
    const double d = QLocale::c().toDouble(s, &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

QString formatFloat(const QString &pattern, double v)
{
    static const QRegularExpression printfStyle(QStringLiteral("^%(-?)(\\d*)(?:\\.(\\d+))?f$"));
    const auto m = printfStyle.match(pattern.trimmed());
    if (m.hasMatch()) {
        const int decimals = m.captured(3).isEmpty() ? 6 : m.captured(3).toInt();
        QString s = QString::number(v, 'f', decimals).replace(u'.', u',');
        const int width = m.captured(2).toInt();
        return m.captured(1).isEmpty() ? s.rightJustified(width) : s.leftJustified(width);
    }
    const int dot = pattern.indexOf(u'.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int maxDecimals = int(fracPart.count(u'0') + fracPart.count(u'#'));
    const int minDecimals = int(fracPart.count(u'0'));
    const bool grouping = intPart.contains(u',');
    QString s = brazil().toString(v, 'f', maxDecimals);
    if (!grouping)
        s.remove(brazil().groupSeparator());
    if (maxDecimals > minDecimals) {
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
    return s;
}

QString formatDateTime(const QString &pattern, const QVariant &v)
{
    QDateTime dt;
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
        if (c.isLetter())
            afterHour = (c == u'h');
        i += n;
    }
    return brazil().toString(dt, qt);
}

} // namespace reports::values

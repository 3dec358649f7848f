/*
 * Writes a money amount in Portuguese words. Whole reais are split into groups of three digits,
 * each written by group and followed by its scale word, with the groups joined by commas. The
 * currency word comes next, then the cents. NaN gives an empty string, negative values get
 * "menos", and values of 10^15 or more get an error text.
 */
#include "common/AmountInWords.h"

#include <QStringList>

#include <cmath>

namespace common {

namespace {

const char16_t *const kUnits[] = {u"", u"um", u"dois", u"três", u"quatro", u"cinco", u"seis", u"sete", u"oito",
                                  u"nove", u"dez", u"onze", u"doze", u"treze", u"quatorze", u"quinze",
                                  u"dezesseis", u"dezessete", u"dezoito", u"dezenove"};
const char16_t *const kTens[] = {u"", u"", u"vinte", u"trinta", u"quarenta", u"cinquenta", u"sessenta",
                                 u"setenta", u"oitenta", u"noventa"};
const char16_t *const kHundreds[] = {u"", u"cento", u"duzentos", u"trezentos", u"quatrocentos", u"quinhentos",
                                     u"seiscentos", u"setecentos", u"oitocentos", u"novecentos"};
// Index k is the power of 1000, up to trilhão.
const char16_t *const kScaleOne[] = {u"", u"mil", u"milhão", u"bilhão", u"trilhão"};
const char16_t *const kScaleMany[] = {u"", u"mil", u"milhões", u"bilhões", u"trilhões"};

QString word(const char16_t *text) { return QString::fromUtf16(text); }

// 1 to 99.
QString belowHundred(int r)
{
    if (r < 20)
        return word(kUnits[r]);
    QString text = word(kTens[r / 10]);
    if (r % 10 != 0)
        text += QStringLiteral(" e ") + word(kUnits[r % 10]);
    return text;
}

// 1 to 999.
QString group(int g)
{
    // 100 alone is "cem", while 101 is "cento e um".
    if (g == 100)
        return QStringLiteral("cem");
    QStringList parts;
    if (g >= 100)
        parts << word(kHundreds[g / 100]);
    if (g % 100 != 0)
        parts << belowHundred(g % 100);
    return parts.join(QStringLiteral(" e "));
}

constexpr qint64 kLimit = 1000000000000000LL; // sixteen digits

} // namespace

QString amountInWords(double value)
{
    if (std::isnan(value))
        return QString();
    if (value < 0) {
        // The size decides first: a negative value too large to write, or one that rounds
        // to no cent at all, reads as its size does, never "menos Erro" or "menos zero".
        const QString size = amountInWords(-value);
        if (size == QLatin1String("zero") || size.startsWith(QLatin1String("Erro:")))
            return size;
        return QStringLiteral("menos ") + size;
    }
    if (value >= double(kLimit))
        return QStringLiteral("Erro: valor superior a 999 trilhões.");
    qint64 n = qint64(std::trunc(value));
    // The fraction as it reads in decimal (0,135 is 13,5 cents, not 13,4999...), then
    // halves to the even cent.
    const double hundredths = std::round((value - double(n)) * 100.0 * 1e6) / 1e6;
    int cents = int(std::nearbyint(hundredths));
    // A carry here turns 1.999 into 2 reais and 0 cents.
    if (cents >= 100) {
        ++n;
        cents -= 100;
    }
    // The carry can push the amount up to the limit.
    if (n >= kLimit)
        return QStringLiteral("Erro: valor superior a 999 trilhões.");
    if (n == 0 && cents == 0)
        return QStringLiteral("zero");

    QStringList groups; // highest first
    // The lowest two groups decide the currency word.
    int unitsGroup = int(n % 1000);
    int thousandsGroup = int((n / 1000) % 1000);
    qint64 rest = n;
    for (int k = 0; rest > 0; ++k, rest /= 1000) {
        const int g = int(rest % 1000);
        if (g == 0)
            continue;
        QString text = group(g);
        if (k >= 1)
            text += QLatin1Char(' ') + word(g == 1 ? kScaleOne[k] : kScaleMany[k]);
        groups.prepend(text);
    }
    QString text = groups.join(QStringLiteral(", "));
    if (!text.isEmpty()) {
        // 1 reads "um real", 3500 reads "três mil, quinhentos reais", and 2,000,000 reads "dois
        // milhões de reais".
        if (unitsGroup == 1)
            text += QStringLiteral(" real");
        else if (unitsGroup != 0 || thousandsGroup != 0)
            text += QStringLiteral(" reais");
        else
            text += QStringLiteral(" de reais");
    }
    if (cents != 0) {
        if (!text.isEmpty())
            text += QStringLiteral(" e ");
        // Whole reais and cents are joined by " e ". An amount of 0.25 reads just "vinte e cinco
        // centavos".
        text += cents == 1 ? QStringLiteral("um centavo") : belowHundred(cents) + QStringLiteral(" centavos");
    }
    return text;
}

} // namespace common

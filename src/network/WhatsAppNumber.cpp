/*
 * Picks the WhatsApp number from a patient's three phone fields, taking the first field that
 * candidate() turns into a non-empty number.
 */
#include "network/WhatsAppNumber.h"

namespace network {

namespace {

QString candidate(const QString &phone)
{
    QString digits;
    for (QChar ch : phone)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digits += ch;
    // e.g. "(11) 98765-4321" keeps 11 digits and becomes 5511987654321; "98765-4321" keeps only 9
    // digits, gets no prefix and is rejected below.
    if (digits.size() == 10 || digits.size() == 11)
        digits.prepend(QStringLiteral("55"));
    return digits.size() > 11 ? digits : QString();
}

} // namespace

QString whatsAppNumber(const QString &fone2, const QString &fone1, const QString &fone)
{
    for (const QString &phone : {fone2, fone1, fone}) {
        const QString number = candidate(phone);
        if (!number.isEmpty())
            return number;
    }
    return {};
}

} // namespace network

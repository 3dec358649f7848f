/*
 * Builds requisition and patient codes from counters as zero-padded digits, and draws web
 * passwords from a fixed alphabet.
 */
#include "common/ReceptionCodes.h"

#include <QRandomGenerator>

namespace common {

namespace {
// Pads with zeros up to width but never cuts: 42 at width 5 reads "00042".
QString digits(qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }
} // namespace

QString requisitionNumber(qint64 postCounter)
{
    return digits(postCounter, 10);
}

QString requisitionCode(const QString &post, qint64 postCounter)
{
    return post + QLatin1Char('-') + requisitionNumber(postCounter);
}

QString patientCode(const QString &codnet, qint64 labCounter, bool firstPerson)
{
    // Codnet "0101" and counter 42 give "0101X00042", or "0101000042" for the first person.
    return firstPerson ? codnet + digits(labCounter, 6) : codnet + QLatin1Char('X') + digits(labCounter, 5);
}

QString completePatientCode(const QString &provisional, int postNumber)
{
    // The network code is four characters and the counter the last five, whatever the
    // placeholder between them was.
    if (provisional.size() < 10)
        return provisional;
    // For "0101X00042" at post 3: "0101", then "3", then "00042". A post number of two or more
    // digits makes the code longer.
    return provisional.left(4) + QString::number(postNumber) + provisional.right(5);
}

QString drawWebPassword()
{
    const QString alphabet = QString::fromUtf16(kWebPasswordCharacters);
    QString password;
    for (int i = 0; i < 6; ++i)
        password += alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
    return password;
}

} // namespace common

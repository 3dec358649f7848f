#pragma once

#include <QString>

namespace network {

// The patient's number for WhatsApp: the first of FONE2, FONE1, FONE that, kept to its
// digits and given the country code 55 when it has the 10 or 11 digits of a Brazilian
// number with area code, has more than 11 digits. Empty when none does.
QString whatsAppNumber(const QString &fone2, const QString &fone1, const QString &fone);

} // namespace network

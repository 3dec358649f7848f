#pragma once

#include <QString>

// The numbers a requisition and a person receive at the reception.
namespace common {

// The ten-digit running number of a requisition in its post (PACIENTE.C_PACIENTE).
QString requisitionNumber(qint64 postCounter);
// The requisition code (PACIENTE.CODIGO_INT): post, hyphen, ten digits ("01-0000001234").
QString requisitionCode(const QString &post, qint64 postCounter);

// The provisional patient number (PACIENTE.PACIENTE) of a new person: the network code,
// "X" and the laboratory counter in five digits; the very first person of an empty
// laboratory gets the counter in six digits and no "X".
QString patientCode(const QString &codnet, qint64 labCounter, bool firstPerson);
// The provisional code with its fifth character replaced by the post's number
// (POSTO.CODPOSTO): "0101X00042" at post 3 becomes "0101300042".
QString completePatientCode(const QString &provisional, int postNumber);

// The characters of a web password: no zero and no letter O, which read alike.
inline constexpr char16_t kWebPasswordCharacters[] = u"123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
// Six characters, each drawn on its own from the system's cryptographic random source:
// the password guards the patient's results on the Internet.
QString drawWebPassword();

} // namespace common

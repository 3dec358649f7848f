#pragma once

#include "data/Rows.h"

#include <QString>

namespace bench {

// A result report's items painted straight onto a PDF writer with bare QPainter calls, the
// yardstick of the report engine: per page the laboratory's title, the patient's name and
// a Code 128, linesPerPage result lines (TEXTO, RESULTADO, UNIDADE, NORMAL and the range
// picture from LIM and LSM), the printing date, a QR code and "Página X de Y". rows also
// carry CODIGO_INT, PACIENTE and NOME. Returns the pages painted.
int paintBare(const data::Rows &rows, const QString &path, int linesPerPage);

} // namespace bench

#pragma once

#include "exchange/OrderBatch.h"

namespace exchange {

// The Hermes Pardini lot (root Registro), data in child elements, names with accents
// folded; exam codes carry the suffix "|1" and urine tubes ("URI") four complements.
class PardiniOrderWriter
{
public:
    // The exam rows of one requisition with the catalog's Pardini columns (EXAME_...).
    static QString examQuery();
    static QString write(const OrderBatch &batch);
    static QString examCode(const QString &codPardini) { return codPardini + QStringLiteral("|1"); }
    static QString sexText(const QString &sexo);
};

} // namespace exchange

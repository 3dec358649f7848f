#pragma once

#include "exchange/OrderBatch.h"

namespace exchange {

// The DB (Diagnósticos do Brasil) lot of orders (root ct_LotePedidos_v1), data in child
// elements, names with accents folded. Every requesting professional goes as a CRM of Rio
// de Janeiro; urine exams carry the collection region "URINA".
class DbOrderWriter
{
public:
    // The exam rows of one requisition with the catalog's DB code (EXAME_CODDB).
    static QString examQuery();
    static QString write(const OrderBatch &batch);
    static bool isUrine(const QString &cExame);
};

} // namespace exchange

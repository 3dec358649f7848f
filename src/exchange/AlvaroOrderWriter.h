#pragma once

#include "exchange/OrderBatch.h"

namespace exchange {

// The Álvaro order document (root solicitacoes, version 20200819), data in attributes.
// Exam rows come ordered by material: exams sharing a material travel as one sample of one
// request; a timed curve exam (CURVA "S") is a request of its own with one sample per point.
class AlvaroOrderWriter
{
public:
    // The exam rows of one requisition, in the order the document needs them.
    static QString examQuery();
    // The document's XML, without declaration.
    static QString write(const OrderBatch &batch);
    // Description of curve point n (1 = "Basal"; from the fifth on "120 min").
    static QString curvePoint(int n);
};

} // namespace exchange

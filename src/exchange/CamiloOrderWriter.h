#pragma once

#include "exchange/OrderBatch.h"

namespace exchange {

// The São Camilo order document (root solicitacoes, version 20070110), data in attributes:
// one request per material of a requisition, each with at most one sample; our exam code
// travels in id_lis and comes back with the results.
class CamiloOrderWriter
{
public:
    static QString examQuery();
    static QString write(const OrderBatch &batch);
};

} // namespace exchange

#pragma once

#include "reports/PrintJob.h"

namespace data { class Db; }

namespace session { class Session; }

namespace shell {

using session::Session;

// The two stock reports the main menu prints by itself.
class StockReports
{
public:
    // "Relatório de Estoque": every product, dataset "Estoque", template "frEstoque.fr3".
    static reports::PrintJob stock(const Session &session);
    // "Relatório de Estoque Mínimo": products below their minimum, dataset "EstMin",
    // template "frEstMin.fr3". No such product gives an empty dataset, not an error.
    static reports::PrintJob minimumStock(const Session &session);
};

} // namespace shell

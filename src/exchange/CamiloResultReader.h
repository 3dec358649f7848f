#pragma once

#include "exchange/ReturnedResults.h"
#include "exchange/XmlTree.h"

namespace exchange {

// São Camilo's result file: solicitacao (paciente, codigo_lis, codigo_aol, codigo) > exame
// (metodo) > resultado (linharesultado, resultado, id_lis: our exam code echoed back).
// Values are stored as received.
class CamiloResultReader
{
public:
    static ReturnedResults read(const XmlElement &root);
};

} // namespace exchange

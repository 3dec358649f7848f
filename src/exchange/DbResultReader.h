#pragma once

#include "exchange/ReturnedResults.h"
#include "exchange/XmlTree.h"

namespace exchange {

// DB's result file: ListaResultados > ct_Resultado_v1 (NumeroAtendimentoApoiado = our
// requisition) > ListaResultadoProcedimentos > ct_ResultadoProcedimentos_v1 (CodigoExameDB)
// > ListaResultadoTexto > ct_ResultadoTexto_v1 (ValorResultado, CodigoParametroDB).
class DbResultReader
{
public:
    static ReturnedResults read(const XmlElement &root);
};

} // namespace exchange

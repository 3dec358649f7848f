#pragma once

#include "exchange/ReturnedResults.h"
#include "exchange/XmlTree.h"

namespace exchange {

// Hermes Pardini's result file: Pedido (CodPedLab = our requisition, CodPedApoio, Nome) >
// SuperExame (CodExmApoio, CodExmLab = our exam code, ExameNome) > Exame > ItemDeExame
// (idItemDeExame) > Resultado > Conteudo > Valor (idValor), whose text is the value.
class PardiniResultReader
{
public:
    static ReturnedResults read(const XmlElement &root);
};

} // namespace exchange

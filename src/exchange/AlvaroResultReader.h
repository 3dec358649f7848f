#pragma once

#include "exchange/ReturnedResults.h"
#include "exchange/XmlTree.h"

namespace exchange {

// Álvaro's result file: solicitacao (paciente, codigo_lis, codigo_aol, codigo) > exame
// (metodo, codigo: Álvaro's exam code) > resultado (linharesultado, resultado). Values are
// stored without surrounding blanks.
class AlvaroResultReader
{
public:
    static ReturnedResults read(const XmlElement &root);
};

} // namespace exchange

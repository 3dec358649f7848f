/*
 * Reads Álvaro result files through the shared solicitacoes reader.
 */
#include "exchange/AlvaroResultReader.h"

#include "exchange/SolicitacoesDocument.h"

namespace exchange {

ReturnedResults AlvaroResultReader::read(const XmlElement &root)
{
    return readSolicitacoes(root, {56, false, true});
}

} // namespace exchange

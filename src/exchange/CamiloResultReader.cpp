#include "exchange/CamiloResultReader.h"

#include "exchange/SolicitacoesDocument.h"

namespace exchange {

// The exam line of the log shows the exame element's codigo when the file gives one.
ReturnedResults CamiloResultReader::read(const XmlElement &root)
{
    return readSolicitacoes(root, {51, true, false});
}

} // namespace exchange

#pragma once

#include "exchange/OrderBatch.h"
#include "exchange/ReturnedResults.h"
#include "exchange/XmlTree.h"

class QXmlStreamWriter;

namespace exchange {

// What Álvaro's and São Camilo's documents share: both order files open with solicitacoes,
// one entidade and the pacientes list, and both result files return solicitacao > exame >
// resultado in attributes. The two laboratories differ in the header's words and formats
// and in where a returned value's exam code is.
struct SolicitacoesHeader
{
    QString datahoraFormat;
    QString lis;
    QString versao;
    const char *chaveColumn;  // LABORATO column of the account password
    const char *codigoColumn; // LABORATO column of the account code
    QString birthFormat;
};

// Writes the root, its entidade and the pacientes list, leaving entidade open for the requests.
void startSolicitacoes(QXmlStreamWriter &w, const OrderBatch &batch, const SolicitacoesHeader &header);
// Opens one solicitacao of a requisition.
void startSolicitacao(QXmlStreamWriter &w, const QVariantMap &paciente);

struct SolicitacoesReading
{
    int dashes;            // width of the separator lines of the log
    bool examFromResult;   // the exam code is the resultado's id_lis (ours), not the exame's codigo
    bool trimValues;       // values stored without surrounding blanks
};

ReturnedResults readSolicitacoes(const XmlElement &root, const SolicitacoesReading &how);

} // namespace exchange

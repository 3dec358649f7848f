/*
 * Writes the opening shared by the Álvaro and São Camilo order documents and reads the result
 * layout they share. startSolicitacoes comes first and leaves solicitacoes and entidade open. The
 * caller then opens each request with startSolicitacao and must close every element it opened,
 * including those two outer ones. readSolicitacoes walks solicitacao, then exame, then resultado.
 * It turns each resultado into one StagedValue in file order and adds log lines for the screen.
 */
#include "exchange/SolicitacoesDocument.h"

#include <QXmlStreamWriter>

namespace exchange {

void startSolicitacoes(QXmlStreamWriter &w, const OrderBatch &batch, const SolicitacoesHeader &header)
{
    w.writeStartElement(QStringLiteral("solicitacoes"));
    w.writeAttribute(QStringLiteral("datahora"), batch.now.toString(header.datahoraFormat));
    w.writeAttribute(QStringLiteral("lis"), header.lis);
    // The operador is the NO_USUARIO of the first requisition's row, and it is empty when the
    // batch is empty.
    w.writeAttribute(QStringLiteral("operador"),
                     batch.requisitions.isEmpty() ? QString() : textOf(batch.requisitions.first().paciente, "NO_USUARIO"));
    w.writeAttribute(QStringLiteral("versao"), header.versao);
    w.writeStartElement(QStringLiteral("entidade"));
    w.writeAttribute(QStringLiteral("chave"), textOf(batch.laboratory, header.chaveColumn));
    w.writeAttribute(QStringLiteral("codigo"), textOf(batch.laboratory, header.codigoColumn));
    // With no requisitions no pacientes element is written, but solicitacoes and entidade are
    // still left open for the caller to close.
    if (batch.requisitions.isEmpty())
        return;
    w.writeStartElement(QStringLiteral("pacientes"));
    for (const OrderRequisition &r : batch.requisitions) {
        // Each paciente is an empty element that carries only attributes. Only pacientes is closed
        // after the loop; entidade stays open for the requests.
        w.writeEmptyElement(QStringLiteral("paciente"));
        w.writeAttribute(QStringLiteral("codigo_lis"), textOf(r.paciente, "PACIENTE"));
        w.writeAttribute(QStringLiteral("datanasc"), dateOf(r.paciente, "DATA_NASC", header.birthFormat));
        w.writeAttribute(QStringLiteral("nome"), textOf(r.paciente, "NOME"));
        w.writeAttribute(QStringLiteral("sexo"), textOf(r.paciente, "SEXO"));
    }
    w.writeEndElement();
}

void startSolicitacao(QXmlStreamWriter &w, const QVariantMap &p)
{
    w.writeStartElement(QStringLiteral("solicitacao"));
    w.writeAttribute(QStringLiteral("codigo_lis"), textOf(p, "CODIGO_INT"));
    w.writeAttribute(QStringLiteral("codigo_paciente"), textOf(p, "PACIENTE"));
    w.writeAttribute(QStringLiteral("crm"), textOf(p, "CRM"));
    w.writeAttribute(QStringLiteral("data"), dateOf(p, "D_CADASTRO", QStringLiteral("dd/MM/yyyy")));
    // The observacao attribute is always written, always empty.
    w.writeAttribute(QStringLiteral("observacao"), QString());
}

ReturnedResults readSolicitacoes(const XmlElement &root, const SolicitacoesReading &how)
{
    ReturnedResults out;
    for (const XmlElement *s : root.childrenNamed(QStringLiteral("solicitacao"))) {
        const QString codigoLis = s->attribute(QStringLiteral("codigo_lis"));
        const QString paciente = s->attribute(QStringLiteral("paciente"));
        // Each solicitacao's block in the log is a separator line, then "Solicitacao: paciente,
        // codigo_lis, codigo, codigo_aol", then another separator of the same width.
        out.log << dashes(how.dashes)
                << QStringLiteral("Solicitacao: ") + paciente + QStringLiteral(", ") + codigoLis + QStringLiteral(", ")
                       + s->attribute(QStringLiteral("codigo")) + QStringLiteral(", ") + s->attribute(QStringLiteral("codigo_aol"))
                << dashes(how.dashes);
        for (const XmlElement *e : s->childrenNamed(QStringLiteral("exame"))) {
            const QString codigo = e->attribute(QStringLiteral("codigo"));
            const QString metodo = e->attribute(QStringLiteral("metodo"));
            out.log << QStringLiteral("Exame: ") + codigo + QStringLiteral(", ") + metodo;
            for (const XmlElement *r : e->childrenNamed(QStringLiteral("resultado"))) {
                const QString linha = r->attribute(QStringLiteral("linharesultado"));
                const QString resultado = r->attribute(QStringLiteral("resultado"));
                // With examFromResult, <exame codigo="X1"><resultado id_lis="123"/> stages cexame
                // "123"; without it, the same element stages "X1". The metodo comes from the
                // enclosing exame, and the requisition and patient come from the solicitacao.
                out.values.push_back({codigoLis, paciente, how.examFromResult ? r->attribute(QStringLiteral("id_lis")) : codigo,
                                      metodo, linha, how.trimValues ? resultado.trimmed() : resultado});
                // The log shows the value as the file has it, untrimmed, even when the staged
                // value is trimmed.
                out.log << QStringLiteral("Resultado: ") + linha + QStringLiteral(", ") + resultado;
            }
        }
    }
    return out;
}

} // namespace exchange

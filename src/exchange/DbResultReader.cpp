/*
 * Flattens a DB result tree into ReturnedResults. It walks every result, procedure and text
 * element in document order, writing a readable log along the way. It adds one value per text
 * element: our requisition code, DB's exam code and DB's parameter code as the key, with the
 * second and fourth fields left empty.
 */
#include "exchange/DbResultReader.h"

namespace exchange {

ReturnedResults DbResultReader::read(const XmlElement &root)
{
    ReturnedResults out;
    for (const XmlElement *list : root.childrenNamed(QStringLiteral("ListaResultados")))
        for (const XmlElement *res : list->childrenNamed(QStringLiteral("ct_Resultado_v1"))) {
            const QString codigoInt = res->childText(QStringLiteral("NumeroAtendimentoApoiado"));
            // Each requisition's log block is framed by two lines of 61 dashes. Between them go
            // our number, DB's attendance number and the patient's DB identifier.
            out.log << dashes(61)
                    << QStringLiteral("Solicitacao: ") + codigoInt + QStringLiteral(", ")
                           + res->childText(QStringLiteral("NumeroAtendimentoDB")) + QStringLiteral(", ")
                           + res->childText(QStringLiteral("RGPacienteDB"))
                    << dashes(61);
            for (const XmlElement *procs : res->childrenNamed(QStringLiteral("ListaResultadoProcedimentos")))
                for (const XmlElement *proc : procs->childrenNamed(QStringLiteral("ct_ResultadoProcedimentos_v1"))) {
                    const QString exame = proc->childText(QStringLiteral("CodigoExameDB"));
                    for (const XmlElement *texts : proc->childrenNamed(QStringLiteral("ListaResultadoTexto")))
                        for (const XmlElement *t : texts->childrenNamed(QStringLiteral("ct_ResultadoTexto_v1"))) {
                            const QString valor = t->childText(QStringLiteral("ValorResultado"));
                            const QString parametro = t->childText(QStringLiteral("CodigoParametroDB"));
                            out.log << QStringLiteral("Exame: ") + exame + QStringLiteral(" - ") + parametro
                                           + QStringLiteral(" - Resultado: ") + valor;
                            // The exam field gets CodigoExameDB exactly as DB sent it, so matching
                            // it against RESULT depends on those codes equalling ours.
                            out.values.push_back({codigoInt, QString(), exame, QString(), parametro, valor});
                        }
                }
        }
    return out;
}

} // namespace exchange

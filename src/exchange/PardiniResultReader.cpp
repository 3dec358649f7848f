/*
 * Flattens a Pardini result tree into ReturnedResults, walking Pedido, SuperExame, Exame,
 * ItemDeExame, Resultado, Conteudo and Valor in document order. Each Valor becomes one value
 * holding our requisition (CodPedLab), our exam code (CodExmLab), the item's idItemDeExame as the
 * key and its own text as the value. The log repeats each request, exam and value together with
 * its idValor.
 */
#include "exchange/PardiniResultReader.h"

namespace exchange {

ReturnedResults PardiniResultReader::read(const XmlElement &root)
{
    ReturnedResults out;
    for (const XmlElement *pedido : root.childrenNamed(QStringLiteral("Pedido"))) {
        const QString codigoInt = pedido->childText(QStringLiteral("CodPedLab"));
        // Each request's log block is framed by two lines of 62 dashes.
        out.log << dashes(62)
                << QStringLiteral("Solicitacao: ") + codigoInt + QStringLiteral(", ") + pedido->childText(QStringLiteral("CodPedApoio"))
                       + QStringLiteral(", ") + pedido->childText(QStringLiteral("Nome"))
                << dashes(62);
        for (const XmlElement *sup : pedido->childrenNamed(QStringLiteral("SuperExame"))) {
            const QString exame = sup->childText(QStringLiteral("CodExmLab"));
            out.log << QStringLiteral("Exame: ") + sup->childText(QStringLiteral("CodExmApoio")) + QStringLiteral(", ") + exame
                           + QStringLiteral(", ") + sup->childText(QStringLiteral("ExameNome"));
            for (const XmlElement *e : sup->childrenNamed(QStringLiteral("Exame")))
                for (const XmlElement *item : e->childrenNamed(QStringLiteral("ItemDeExame")))
                    for (const XmlElement *res : item->childrenNamed(QStringLiteral("Resultado")))
                        for (const XmlElement *conteudo : res->childrenNamed(QStringLiteral("Conteudo")))
                            for (const XmlElement *valor : conteudo->childrenNamed(QStringLiteral("Valor"))) {
                                out.log << QStringLiteral("resultado: ") + valor->text + QStringLiteral(",")
                                               + valor->attribute(QStringLiteral("idValor"));
                                // The key is the enclosing item's idItemDeExame, not the Valor's
                                // idValor. Several Valor elements under one item therefore share a
                                // key, and ResultLineWriter keeps the last one queued.
                                out.values.push_back({codigoInt, QString(), exame, QString(),
                                                      item->attribute(QStringLiteral("idItemDeExame")), valor->text});
                            }
        }
    }
    return out;
}

} // namespace exchange

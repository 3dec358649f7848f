/*
 * Builds the São Camilo order XML. The root comes from startSolicitacoes; each requisition's rows,
 * ordered by material through examQuery, are grouped so that a change of material closes the
 * current request and opens another holding a single amostra. A requisition without exams still
 * yields an empty solicitacao.
 */
#include "exchange/CamiloOrderWriter.h"

#include "exchange/SolicitacoesDocument.h"

#include <QXmlStreamWriter>

namespace exchange {

QString CamiloOrderWriter::examQuery()
{
    // Ordered by material so that the exams of one material are always one request.
    return QStringLiteral(
        "Select matcamilo, codigo_int, c_exame, codcamilo,curva, amostra,peso,altura,volume, tempod, materialxml,gestacional "
        "from resultdia where codigo_int = :vcodigoint and camilo = :vsim "
        "group by matcamilo, codigo_int, codcamilo, curva,amostra,peso,altura,volume, tempod, materialxml,gestacional,c_exame "
        "order by matcamilo, c_exame");
}

QString CamiloOrderWriter::write(const OrderBatch &batch)
{
    QString xml;
    QXmlStreamWriter w(&xml);
    startSolicitacoes(w, batch,
                      {QStringLiteral("dd/MM/yyyy hh:mm:ss"), QStringLiteral("Veruvez"), QStringLiteral("20070110"),
                       "SENHACAMILO", "CAMILO", QStringLiteral("dd/MM/yyyy")});
    for (const OrderRequisition &r : batch.requisitions) {
        if (r.exams.isEmpty()) { // marked for São Camilo without an exam: the request alone
            startSolicitacao(w, r.paciente);
            w.writeEndElement();
            continue;
        }
        // Starting from the first row's material means the first row never counts as a change.
        QString material = textOf(r.exams.first(), "MATCAMILO");
        startSolicitacao(w, r.paciente);
        bool sampleOpen = false;
        for (const QVariantMap &exam : r.exams) {
            const QString rowMaterial = textOf(exam, "MATCAMILO");
            // Example: materials A, A, B give one request whose sample A holds two exams, then a
            // second request whose sample is B.
            if (rowMaterial != material) {
                if (sampleOpen)
                    w.writeEndElement();
                w.writeEndElement();
                startSolicitacao(w, r.paciente);
                sampleOpen = false;
                material = rowMaterial;
            }
            if (!sampleOpen) {
                w.writeStartElement(QStringLiteral("amostra"));
                w.writeAttribute(QStringLiteral("material"), material);
                sampleOpen = true;
            }
            w.writeEmptyElement(QStringLiteral("exame"));
            w.writeAttribute(QStringLiteral("codigo"), textOf(exam, "CODCAMILO"));
            // Our C_EXAME travels in id_lis and comes back with the results.
            w.writeAttribute(QStringLiteral("id_lis"), textOf(exam, "C_EXAME"));
        }
        if (sampleOpen)
            w.writeEndElement();
        w.writeEndElement();
    }
    // Closes the two elements opened by startSolicitacoes.
    w.writeEndElement();
    w.writeEndElement();
    return xml;
}

} // namespace exchange

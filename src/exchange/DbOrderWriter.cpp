/*
 * Writes the DB order batch as XML that carries its data in element text: a ct_LotePedidos_v1 root
 * with the laboratory's codes, then one ct_Pedidos_v1 per requisition holding requester, patient
 * and procedure lists. examQuery joins each exam row to exame for its DB code, and isUrine decides
 * whether a procedure's collection region is URINA. Requester and patient names are folded to
 * unaccented letters before sending.
 */
#include "exchange/DbOrderWriter.h"

#include "common/AccentFolding.h"

#include <QXmlStreamWriter>

namespace exchange {

QString DbOrderWriter::examQuery()
{
    // The left join keeps exam rows that have no exame entry; rows come sorted by description.
    return QStringLiteral("Select r.*, e.coddb as exame_coddb from resultdia r left join exame e on (e.c_exame = r.c_exame) "
                          "where r.codigo_int = :vcodigoint and r.db = :vsim order by r.descricao");
}

bool DbOrderWriter::isUrine(const QString &cExame)
{
    // The match is exact and case-sensitive: "ABIO" counts, "abio" does not.
    static const QStringList urine{QStringLiteral("ABIO"), QStringLiteral("BIO"), QStringLiteral("CUL"), QStringLiteral("UROA"),
                                   QStringLiteral("CULB")};
    return urine.contains(cExame);
}

QString DbOrderWriter::write(const OrderBatch &batch)
{
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartElement(QStringLiteral("ct_LotePedidos_v1"));
    w.writeTextElement(QStringLiteral("NumeroLote"), QStringLiteral("lab"));
    w.writeTextElement(QStringLiteral("CodigoApoiado"), textOf(batch.laboratory, "DB"));
    w.writeTextElement(QStringLiteral("CodigoSenhaIntegracao"), textOf(batch.laboratory, "SENHADB"));
    // ListaPedidos is written only when at least one requisition exists; the matching check after
    // the loop keeps the elements balanced.
    if (!batch.requisitions.isEmpty())
        w.writeStartElement(QStringLiteral("ListaPedidos"));
    for (const OrderRequisition &r : batch.requisitions) {
        const QVariantMap &p = r.paciente;
        w.writeStartElement(QStringLiteral("ct_Pedidos_v1"));
        w.writeTextElement(QStringLiteral("NumeroAtendimentoApoiado"), textOf(p, "CODIGO_INT"));
        w.writeTextElement(QStringLiteral("CodigoPrioridade"), QStringLiteral("R"));
        w.writeTextElement(QStringLiteral("DescricaoDadosClinicos"), QString());
        w.writeTextElement(QStringLiteral("DescricaoMedicamentos"), textOf(p, "MEDICAMENTOS"));
        w.writeTextElement(QStringLiteral("DataHoraDUM"), QString());
        w.writeTextElement(QStringLiteral("Altura"), QString());
        w.writeTextElement(QStringLiteral("Peso"), QString());
        w.writeStartElement(QStringLiteral("ListaSolicitante"));
        // foldAccents keeps the text length, so names are sent with the same length they are
        // stored with.
        w.writeTextElement(QStringLiteral("NomeSolicitante"), common::foldAccents(textOf(p, "NO_MEDICO")));
        w.writeTextElement(QStringLiteral("CodigoConselho"), QStringLiteral("CRM"));
        // The council and state are fixed for every requester.
        w.writeTextElement(QStringLiteral("CodigoUFConselhoSolicitante"), QStringLiteral("RJ"));
        w.writeTextElement(QStringLiteral("CodigoConselhoSolicitante"), textOf(p, "CRM"));
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("ListaPacienteApoiado"));
        w.writeTextElement(QStringLiteral("RGPacienteApoiado"), textOf(p, "IDT"));
        w.writeTextElement(QStringLiteral("NomePaciente"), common::foldAccents(textOf(p, "NOME")));
        w.writeTextElement(QStringLiteral("SexoPaciente"), textOf(p, "SEXO"));
        // The birth date goes into DataHoraPaciente with no time part.
        w.writeTextElement(QStringLiteral("DataHoraPaciente"), dateOf(p, "DATA_NASC", QStringLiteral("dd/MM/yyyy")));
        w.writeTextElement(QStringLiteral("NumeroCPF"), QString());
        w.writeTextElement(QStringLiteral("NumeroCartaoNacionalSaude"), QString());
        w.writeEndElement();
        // ListaProcedimento is omitted entirely when the requisition has no exams.
        if (!r.exams.isEmpty()) {
            w.writeStartElement(QStringLiteral("ListaProcedimento"));
            for (const QVariantMap &exam : r.exams) {
                w.writeStartElement(QStringLiteral("ct_Procedimento_v1"));
                w.writeTextElement(QStringLiteral("CodigoExameDB"), textOf(exam, "EXAME_CODDB"));
                w.writeTextElement(QStringLiteral("DescricaoRegiaoColeta"),
                                   isUrine(textOf(exam, "C_EXAME")) ? QStringLiteral("URINA") : QString());
                w.writeTextElement(QStringLiteral("VolumeUrinario"), QString());
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    if (!batch.requisitions.isEmpty())
        w.writeEndElement();
    // Closes the ct_LotePedidos_v1 root.
    w.writeEndElement();
    return xml;
}

} // namespace exchange

/*
 * Builds the Hermes Pardini order lot as XML text. There is one Registro with a Lote header, then,
 * per requisition, a Pedido with its Paciente and one Exame per exam row. Those rows must come
 * from examQuery, whose EXAME_ aliases are the columns write reads. Exam codes get their suffix
 * through examCode, and names are folded with common::foldAccents. No XML declaration is emitted,
 * since writeStartDocument is never called.
 */
#include "exchange/PardiniOrderWriter.h"

#include "common/AccentFolding.h"

#include <QXmlStreamWriter>

namespace exchange {

QString PardiniOrderWriter::examQuery()
{
    // The left join keeps exams missing from EXAME. Their EXAME_ columns are NULL and go out
    // empty, so CodExmApoio becomes just "|1". Only rows whose PARDINI matches :vsim are sent.
    return QStringLiteral("Select r.*, e.c_exame as exame_c_exame, e.codpardini as exame_codpardini, "
                          "e.matpardini as exame_matpardini, e.conspardini as exame_conspardini "
                          "from resultdia r left join exame e on (e.c_exame = r.c_exame) "
                          "where r.codigo_int = :vcodigoint and r.pardini = :vsim order by r.descricao");
}

// Anything but "M" and "F" goes empty rather than guessed.
QString PardiniOrderWriter::sexText(const QString &sexo)
{
    if (sexo == u"M")
        return QStringLiteral("Masculino");
    if (sexo == u"F")
        return QStringLiteral("Feminino");
    return {};
}

namespace {

// Each complement is a pair: the InfoComp name and its Valor text.
void writeComplement(QXmlStreamWriter &w, const QString &info, const QString &valor)
{
    w.writeStartElement(QStringLiteral("InformacaoComplementar"));
    w.writeTextElement(QStringLiteral("InfoComp"), info);
    w.writeTextElement(QStringLiteral("Valor"), valor);
    w.writeEndElement();
}

} // namespace

QString PardiniOrderWriter::write(const OrderBatch &batch)
{
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartElement(QStringLiteral("Registro"));
    // ID carries only the export's year, and Protocolo is always "2".
    w.writeTextElement(QStringLiteral("ID"), batch.now.toString(QStringLiteral("yyyy")));
    w.writeTextElement(QStringLiteral("Protocolo"), QStringLiteral("2"));
    w.writeStartElement(QStringLiteral("Lote"));
    w.writeTextElement(QStringLiteral("CodLab"), textOf(batch.laboratory, "PARDINI"));
    w.writeTextElement(QStringLiteral("CodLoteLab"), batch.stem);
    w.writeTextElement(QStringLiteral("DataLote"), batch.now.toString(QStringLiteral("yyyy-MM-dd")));
    w.writeTextElement(QStringLiteral("HoraLote"), batch.now.toString(QStringLiteral("hh:mm:ss")));
    for (const OrderRequisition &r : batch.requisitions) {
        const QVariantMap &p = r.paciente;
        w.writeStartElement(QStringLiteral("Pedido"));
        w.writeTextElement(QStringLiteral("CodPedLab"), textOf(p, "CODIGO_INT"));
        // DataPed and every exam's DataColeta both come from D_CADASTRO; HoraColeta is HORARIO as
        // stored, without formatting.
        w.writeTextElement(QStringLiteral("DataPed"), dateOf(p, "D_CADASTRO", QStringLiteral("yyyy-MM-dd")));
        w.writeStartElement(QStringLiteral("Paciente"));
        w.writeTextElement(QStringLiteral("CodPacLab"), textOf(p, "PACIENTE"));
        w.writeTextElement(QStringLiteral("Nome"), common::foldAccents(textOf(p, "NOME")));
        w.writeTextElement(QStringLiteral("DataNasc"), dateOf(p, "DATA_NASC", QStringLiteral("yyyy-MM-dd")));
        w.writeTextElement(QStringLiteral("Sexo"), sexText(textOf(p, "SEXO")));
        w.writeEndElement();
        for (const QVariantMap &exam : r.exams) {
            w.writeStartElement(QStringLiteral("Exame"));
            w.writeTextElement(QStringLiteral("CodExmApoio"), examCode(textOf(exam, "EXAME_CODPARDINI")));
            w.writeTextElement(QStringLiteral("CodExmLab"), textOf(exam, "EXAME_C_EXAME"));
            w.writeTextElement(QStringLiteral("DescMat"), textOf(exam, "EXAME_MATPARDINI"));
            // Only TUBO exactly "URI" adds the four complements, and each is written even when its
            // column is empty.
            if (textOf(exam, "TUBO") == u"URI") {
                writeComplement(w, QStringLiteral("TempoDiurese"), textOf(exam, "TEMPOD"));
                writeComplement(w, QStringLiteral("VolumeDiurese"), textOf(exam, "VOLUME"));
                writeComplement(w, QStringLiteral("Altura"), textOf(exam, "ALTURA"));
                writeComplement(w, QStringLiteral("Peso"), textOf(exam, "PESO"));
            }
            w.writeTextElement(QStringLiteral("Conservante"), textOf(exam, "EXAME_CONSPARDINI"));
            w.writeTextElement(QStringLiteral("DataColeta"), dateOf(p, "D_CADASTRO", QStringLiteral("yyyy-MM-dd")));
            w.writeTextElement(QStringLiteral("HoraColeta"), textOf(p, "HORARIO"));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    // Closes Lote and then Registro; the start and end calls must stay paired, or the nesting
    // shifts.
    w.writeEndElement();
    w.writeEndElement();
    return xml;
}

} // namespace exchange

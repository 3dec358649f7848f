/*
 * Builds the Álvaro order XML from a batch. write() opens the root through startSolicitacoes,
 * writes each requisition's requests, then closes the two elements left open. writeRequests walks
 * exam rows fetched with examQuery, sorted by material, as a small state machine: a run of
 * ordinary exams sharing a material stays in one request and one sample, while each curve exam
 * closes whatever is open and gets a request of its own with one sample per point.
 */
#include "exchange/AlvaroOrderWriter.h"

#include "exchange/SolicitacoesDocument.h"

#include <QXmlStreamWriter>

#include <optional>

namespace exchange {

QString AlvaroOrderWriter::examQuery()
{
    // Sorting by codigo_int, then matalvaro, keeps each requisition's exams of one material
    // adjacent, which writeRequests relies on; the group by merges identical rows.
    return QStringLiteral(
        "Select matalvaro, codigo_int, c_exame, codalvaro, curva, amostra, peso, altura, volume, tempod, materialxml, "
        "gestacional from resultdia where codigo_int = :vcodigoint and alvaro = :vsim "
        "group by matalvaro, codigo_int, c_exame, codalvaro, curva, amostra, peso, altura, volume, tempod, "
        "materialxml, gestacional order by codigo_int asc, matalvaro asc, c_exame asc, curva ");
}

QString AlvaroOrderWriter::curvePoint(int n)
{
    static const QStringList points{QStringLiteral("Basal"), QStringLiteral("30 min"), QStringLiteral("60 min"),
                                    QStringLiteral("90 min"), QStringLiteral("120 min")};
    // qBound clamps n, so 0 or a negative n gives "Basal" and 7 gives "120 min".
    return points.at(qBound(1, n, int(points.size())) - 1);
}

namespace {

// The collection details of a sample's first exam; empty when none was given.
QString additionalData(const QVariantMap &row)
{
    const QString volume = textOf(row, "VOLUME"), peso = textOf(row, "PESO"), altura = textOf(row, "ALTURA"),
                  material = textOf(row, "MATERIALXML"), gestacional = textOf(row, "GESTACIONAL");
    // When any field is set, all five keys are written, even empty: a volume of 10 alone gives
    // "volume=10;peso=;altura=;IdadeGestacionalSemanas=;material=".
    if (volume.isEmpty() && peso.isEmpty() && altura.isEmpty() && material.isEmpty() && gestacional.isEmpty())
        return {};
    return QStringLiteral("volume=") + volume + QStringLiteral(";peso=") + peso + QStringLiteral(";altura=") + altura
           + QStringLiteral(";IdadeGestacionalSemanas=") + gestacional + QStringLiteral(";material=") + material;
}

void startSample(QXmlStreamWriter &w, const QString &material, const QString &descricao, int n)
{
    w.writeStartElement(QStringLiteral("amostra"));
    w.writeAttribute(QStringLiteral("material"), material);
    w.writeAttribute(QStringLiteral("descricao"), descricao);
    // There is no padding to a width: sample 3 gives "0003" and sample 12 gives "00012".
    w.writeAttribute(QStringLiteral("identificacao"), QStringLiteral("000") + QString::number(n));
}

void writeExam(QXmlStreamWriter &w, const QString &codigo, int n, const QString &dadosAdicionais)
{
    w.writeEmptyElement(QStringLiteral("exame"));
    w.writeAttribute(QStringLiteral("codigo"), codigo);
    // id_lis uses the sample number, so exams sharing a sample share an id_lis.
    w.writeAttribute(QStringLiteral("id_lis"), QStringLiteral("0100") + QString::number(n));
    w.writeAttribute(QStringLiteral("dados_adicionais"), dadosAdicionais);
}

// The requests of one requisition. Ordinary samples are numbered 1, 2, ... within the
// requisition; a curve's points are numbered 1 to its AMOSTRA (at least one).
void writeRequests(QXmlStreamWriter &w, const OrderRequisition &r)
{
    std::optional<QString> currentMaterial; // none until a sample is open
    int sample = 0;
    for (const QVariantMap &exam : r.exams) {
        const QString curva = textOf(exam, "CURVA");
        const QString material = textOf(exam, "MATALVARO");
        if (curva == u"N") {
            // Same material: the exam joins the open sample; only the first exam of a sample
            // carries the collection details.
            if (currentMaterial && *currentMaterial == material) {
                writeExam(w, textOf(exam, "CODALVARO"), sample, QString());
                continue;
            }
            // A new material closes the previous sample and its request before a new pair is
            // opened.
            if (currentMaterial)
                w.writeEndElement(), w.writeEndElement(); // amostra, solicitacao
            ++sample;
            startSolicitacao(w, r.paciente);
            startSample(w, material, QString(), sample);
            writeExam(w, textOf(exam, "CODALVARO"), sample, additionalData(exam));
            currentMaterial = material;
        } else if (curva == u"S") {
            if (currentMaterial)
                w.writeEndElement(), w.writeEndElement();
            currentMaterial.reset(); // an ordinary exam after a curve opens a request of its own
            startSolicitacao(w, r.paciente);
            // A missing or zero AMOSTRA still yields one point.
            const int points = qMax(1, exam.value(QStringLiteral("AMOSTRA")).toInt());
            for (int n = 1; n <= points; ++n) {
                startSample(w, material, AlvaroOrderWriter::curvePoint(n), n);
                writeExam(w, textOf(exam, "CODALVARO"), n, QString());
                // Each point closes its own amostra; the curve's solicitacao is closed after the
                // loop. Curve exams never advance the ordinary sample counter.
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        // any other CURVA value: not sent
    }
    // Closes the last ordinary sample and its request, if one is still open.
    if (currentMaterial)
        w.writeEndElement(), w.writeEndElement();
}

} // namespace

QString AlvaroOrderWriter::write(const OrderBatch &batch)
{
    QString xml;
    QXmlStreamWriter w(&xml);
    startSolicitacoes(w, batch,
                      {QStringLiteral("yyyy-MM-dd :hh:mm:ss"), QStringLiteral("KESTROVA"), QStringLiteral("20200819"),
                       "SENHAALVARO", "ALVARO", QStringLiteral("yyyy-MM-dd")});
    for (const OrderRequisition &r : batch.requisitions)
        writeRequests(w, r);
    w.writeEndElement();
    w.writeEndElement();
    return xml;
}

} // namespace exchange

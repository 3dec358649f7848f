/*
 * Builds the work-list XML: a Principal root with one Paciente per patient. Each Paciente has
 * fixed text children and an Exames list only when the patient has samples. examQuery selects, in
 * section order, the exams of one requisition that are marked for the interface, together with the
 * station, tube and patient codes. sampleId joins those codes into one sample identification. The
 * writer starts no document, so the text has no XML declaration.
 */
#include "exchange/WorkListWriter.h"

#include "exchange/OrderBatch.h"

#include <QXmlStreamWriter>

namespace exchange {

QString WorkListWriter::examQuery()
{
    return QStringLiteral(
        "Select resultdia.c_exame, resultdia.amostra, resultdia.material, posto.codposto, tubos.codnr, paciente.c_paciente "
        "From resultdia join paciente on (resultdia.codigo_int = paciente.codigo_int) "
        "join posto on (resultdia.lab = posto.co_posto) join exame on (resultdia.c_exame = exame.c_exame) "
        "join tubos on (resultdia.tubo = tubos.codigo) where resultdia.codigo_int = :vpac and resultdia.interfc = 'S' "
        "order by resultdia.c_secao");
}

QString WorkListWriter::sampleId(int codPosto, const QString &cPaciente, int codNr, int n)
{
    // The parts are joined with no separator. For example, station 3, patient "0042", tube 7 and
    // sample 1 give "3004271".
    return QString::number(codPosto) + cPaciente + QString::number(codNr) + QString::number(n);
}

QString WorkListWriter::write(const QList<WorkListPatient> &patients)
{
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartElement(QStringLiteral("Principal"));
    for (const WorkListPatient &patient : patients) {
        const QVariantMap &p = patient.paciente;
        w.writeStartElement(QStringLiteral("Paciente"));
        w.writeTextElement(QStringLiteral("CodigoLis"), textOf(p, "CODIGO_INT"));
        w.writeTextElement(QStringLiteral("Nome"), textOf(p, "NOME"));
        w.writeTextElement(QStringLiteral("Sexo"), textOf(p, "SEXO"));
        w.writeTextElement(QStringLiteral("CodPac"), textOf(p, "PACIENTE"));
        w.writeTextElement(QStringLiteral("Nascimento"), dateOf(p, "DATA_NASC", QStringLiteral("dd/MM/yyyy")));
        // The spaces are removed from the age, so "35 A" becomes "35A".
        w.writeTextElement(QStringLiteral("Idade"), textOf(p, "IDADE").remove(QLatin1Char(' ')));
        w.writeTextElement(QStringLiteral("Medico"), textOf(p, "NO_MEDICO"));
        w.writeTextElement(QStringLiteral("Data"), dateOf(p, "D_CADASTRO", QStringLiteral("dd/MM/yyyy")));
        w.writeTextElement(QStringLiteral("Hora"), textOf(p, "HORARIO"));
        // Unidade and DadosClinicos are fixed texts, the same for every patient.
        w.writeTextElement(QStringLiteral("Unidade"), QStringLiteral("---"));
        w.writeTextElement(QStringLiteral("OrigemMaterial"), textOf(p, "LAB"));
        w.writeTextElement(QStringLiteral("DadosClinicos"), QStringLiteral("Não informado"));
        // A patient without samples still gets a Paciente element, but with no Exames child.
        if (!patient.samples.isEmpty()) {
            w.writeStartElement(QStringLiteral("Exames"));
            for (const WorkListSample &s : patient.samples) {
                w.writeStartElement(QStringLiteral("Exame"));
                w.writeTextElement(QStringLiteral("Codigo"), s.codigo);
                w.writeTextElement(QStringLiteral("Amostra"), s.amostra);
                w.writeTextElement(QStringLiteral("Material"), s.material);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    return xml;
}

} // namespace exchange

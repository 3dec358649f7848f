/*
 * Builds the print job for a requisition's protocol. job reads the requisition's exams joined with
 * the patient row and the requisition's billing columns. It fills delivery dates the registration
 * left empty and hands the rows, the laboratory record and formatted text variables to the
 * template that the laboratory's printer setting selects. templateFor, examList and amount are
 * helpers that job calls; none of them touches the database.
 */
#include "reception/ProtocolPrinter.h"

#include "common/Formats.h"
#include "common/UserError.h"
#include "session/Session.h"

namespace reception {

QString ProtocolPrinter::templateFor(const QString &impressora)
{
    // The match is exact: an empty setting or any other text, including another letter case,
    // selects frprotocolo.fr3.
    return impressora == QStringLiteral("Gráfica normal") ? QStringLiteral("frprotocolo2.fr3")
                                                        : QStringLiteral("frprotocolo.fr3");
}

QString ProtocolPrinter::examList(const data::Rows &exams)
{
    QString list;
    for (int row = 0; row < exams.size(); ++row)
        list += QStringLiteral(" || ") + exams.text(row, QStringLiteral("DESCRICAO"));
    // Two exams described A and B give " || A || B |"; no exams give an empty string, not a lone "
    // |".
    return exams.size() > 0 ? list + QStringLiteral(" |") : list;
}

QString ProtocolPrinter::amount(double value)
{
    // rightJustified only pads: a five-character amount gets three leading spaces, and one longer
    // than eight characters is kept whole, not cut.
    return common::formatMoney(value).rightJustified(8, u' ');
}

reports::PrintJob ProtocolPrinter::job(const QString &codigoInt)
{
    data::Rows rows = m_session.db().query(
        QStringLiteral("Select * from resultdia, paciente where paciente.codigo_int = :vcod and "
                       "resultdia.codigo_int = :vcod order by resultdia.c_secao, resultdia.descricao"),
        {{QStringLiteral("vcod"), codigoInt}});
    const data::Rows requisition = m_session.db().query(
        QStringLiteral("select faturado, preco, sinal, saldo, desconto from paciente where codigo_int = :vcod"),
        {{QStringLiteral("vcod"), codigoInt}});
    if (requisition.isEmpty())
        throw common::Refusal(QStringLiteral("Requisição não encontrada: %1").arg(codigoInt));

    // Without a delivery date typed at the registration, the protocol shows the one the
    // ordering computed: the registration day plus the longest time of its exams (ENTREGA).
    const int dEntrega = rows.indexOf(QStringLiteral("D_ENTREGA"));
    for (int row = 0; dEntrega >= 0 && row < rows.size(); ++row) {
        const QDate registered = rows.value(row, QStringLiteral("D_CADASTRO")).toDate();
        // ENTREGA is truncated to whole days, so 2.9 adds two; a zero, negative or null value
        // leaves the date empty.
        const int days = int(rows.value(row, QStringLiteral("ENTREGA")).toDouble());
        if (rows.value(row, dEntrega).isNull() && registered.isValid() && days > 0)
            rows.setValue(row, dEntrega, registered.addDays(days));
    }

    reports::PrintJob job;
    job.templatePath = m_session.templatePath(templateFor(m_session.lab(QStringLiteral("IMPRESSORA"))));
    job.title = QStringLiteral("Protocolo");
    job.datasets.insert(QStringLiteral("protocolo"), rows);
    job.datasets.insert(QStringLiteral("labo"), m_session.laboratoryRecord());
    job.variables.insert(QStringLiteral("vexames"), examList(rows));
    const QString faturado = requisition.text(0, QStringLiteral("FATURADO"));
    auto money = [&](const char *column) {
        return amount(requisition.value(0, QLatin1String(column)).toDouble());
    };
    // A billed requisition (FATURADO "S") prints a zero total and balance and blanks the deposit
    // and discount. Any other value, empty included, prints the stored amounts, with a null amount
    // printed as zero.
    if (faturado == QLatin1String("S")) {
        job.variables.insert(QStringLiteral("vtotal"), QStringLiteral("0,00"));
        job.variables.insert(QStringLiteral("vsaldo"), QStringLiteral("0,00"));
        job.variables.insert(QStringLiteral("vsinal"), QString());
        job.variables.insert(QStringLiteral("vdesconto"), QString());
    } else {
        job.variables.insert(QStringLiteral("vtotal"), money("PRECO"));
        job.variables.insert(QStringLiteral("vsinal"), money("SINAL"));
        job.variables.insert(QStringLiteral("vsaldo"), money("SALDO"));
        job.variables.insert(QStringLiteral("vdesconto"), money("DESCONTO"));
    }
    job.pdfFileName = QStringLiteral("PROTOCOLO%1.pdf").arg(codigoInt);
    return job;
}

} // namespace reception

/*
 * Reads and writes PACIENTE rows through a data::Executor, building insert and update statements
 * from a Record whose keys serve both as column names and as named parameters. Column names are
 * checked against an upper-case pattern before they are spliced into the SQL text, while values
 * travel only as bound parameters. Reads either take the first row of a query as a Record or
 * return whole Rows for the exam lists. insert refuses a code already stored before it hands the
 * record to insertRecord, and setFlag and setPaid both go through update with a one-column record.
 */
#include "reception/RequisitionStore.h"

#include "common/UserError.h"
#include "data/DbError.h"
#include "data/Executor.h"

#include <QRegularExpression>
#include <QStringList>

namespace reception {

namespace {

// Throws DbError at the first key that does not match: an upper-case letter, then upper-case
// letters, digits or underscores. "NOME" and "ENV_2" pass, while "nome" or "A;B" fail, and an
// empty record passes.
void checkColumnNames(const Record &record)
{
    // Column names reach the SQL text: only plain names pass.
    static const QRegularExpression plainName(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        if (!plainName.match(it.key()).hasMatch())
            throw data::DbError(QStringLiteral("Coluna inválida: %1").arg(it.key()));
}

// Parameter name shared by the reads that bind a single code, which their SQL writes as ":vcod".
const QString kCode = QStringLiteral("vcod");

} // namespace

void insertRecord(data::Executor &db, const QString &table, const Record &record)
{
    // Each key yields a column, a ":KEY" placeholder and a bound value in the same loop, so the
    // three lists stay aligned. For example, {CODIGO_INT, NOME} gives "insert into paciente
    // (CODIGO_INT, NOME) values (:CODIGO_INT, :NOME)".
    checkColumnNames(record);
    QStringList columns, params;
    data::Params values;
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        columns << it.key();
        params << QLatin1Char(':') + it.key();
        values.insert(it.key(), it.value());
    }
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
            values);
}

data::PageQuery RequisitionStore::listQuery(bool byCode)
{
    data::PageQuery query(QStringLiteral("paciente"));
    query.setOrder({{byCode ? QStringLiteral("CODIGO_INT") : QStringLiteral("NOME")}});
    return query;
}

bool RequisitionStore::isEmpty()
{
    // "first 1" stops at one row, so an empty result alone means there is no requisition.
    return m_db.query(QStringLiteral("select first 1 id from paciente")).isEmpty();
}

Record RequisitionStore::read(const QString &codigoInt)
{
    return m_db.query(QStringLiteral("select * from paciente where codigo_int = :vcod"), {{kCode, codigoInt}}).record(0);
}

Record RequisitionStore::newestOfPatient(const QString &paciente)
{
    // Newest registration date first, with rows lacking a date after every dated one. Ties go to
    // the higher code: for two rows of the same date with codes 100 and 105, 105 is returned.
    return m_db.query(QStringLiteral("select first 1 * from paciente where paciente = :vcod "
                                     "order by d_cadastro desc nulls last, codigo_int desc"),
                      {{kCode, paciente}}).record(0);
}

data::Rows RequisitionStore::exams(const QString &codigoInt)
{
    // Sorted by ID, which the header takes as the order in which the exams were ordered.
    return m_db.query(QStringLiteral("select c_exame, descricao from resultdia where codigo_int = :vcod order by id"),
                      {{kCode, codigoInt}});
}

data::Rows RequisitionStore::supportExams(const QString &codigoInt)
{
    // A row qualifies when any one of the four support-laboratory columns holds exactly 'SIM'.
    // Unlike exams, these rows are sorted by exam code.
    return m_db.query(QStringLiteral("select * from resultdia where codigo_int = :vcod and (alvaro = 'SIM' or "
                                     "camilo = 'SIM' or db = 'SIM' or pardini = 'SIM') order by c_exame"),
                      {{kCode, codigoInt}});
}

void RequisitionStore::insert(const Record &record)
{
    const QString code = record.value(QStringLiteral("CODIGO_INT")).toString();
    // Checked before the insert so that a repeated code becomes a Refusal naming the code and its
    // post (LAB), pointing the user to the post numbering rather than to a database error.
    if (m_db.scalarInt(QStringLiteral("select count(*) from paciente where codigo_int = :vcod"), {{kCode, code}}) > 0)
        throw common::Refusal(QStringLiteral("A requisição %1 já existe: a numeração do posto %2 está atrás das "
                                               "requisições gravadas. Corrija a numeração em Postos de Coleta.")
                                    .arg(code, record.value(QStringLiteral("LAB")).toString()));
    insertRecord(m_db, QStringLiteral("paciente"), record);
}

void RequisitionStore::update(const QString &codigoInt, const Record &record)
{
    // Works on a copy and strips the key and the row identity so neither can be rewritten. If
    // nothing else remains, no statement runs.
    Record values = record;
    values.remove(QStringLiteral("CODIGO_INT"));
    values.remove(QStringLiteral("ID"));
    if (values.isEmpty())
        return;
    checkColumnNames(values);
    QStringList sets;
    data::Params params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sets << it.key() + QStringLiteral(" = :") + it.key();
        params.insert(it.key(), it.value());
    }
    // Lower-case name for the WHERE parameter: checked column names are upper-case only, so it
    // cannot clash with any SET parameter.
    params.insert(QStringLiteral("kcodigo_int"), codigoInt);
    m_db.exec(QStringLiteral("update paciente set %1 where codigo_int = :kcodigo_int").arg(sets.join(QStringLiteral(", "))),
              params);
}

void RequisitionStore::setFlag(const QString &codigoInt, Flag flag)
{
    // Every flag writes "NÃO" except TransportBlocked, which writes "SIM". Both transport flags
    // share TRANSP, and the four Send flags can only clear their column.
    const QString no = QStringLiteral("NÃO");
    QString column;
    QString value = no;
    switch (flag) {
    case Flag::TransportFree: column = QStringLiteral("TRANSP"); break;
    case Flag::TransportBlocked: column = QStringLiteral("TRANSP"); value = QStringLiteral("SIM"); break;
    case Flag::SendAlvaro: column = QStringLiteral("ENVALVARO"); break;
    case Flag::SendDb: column = QStringLiteral("ENVDB"); break;
    case Flag::SendCamilo: column = QStringLiteral("ENVCAMILO"); break;
    case Flag::SendPardini: column = QStringLiteral("ENVPARDINI"); break;
    }
    update(codigoInt, {{column, value}});
}

void RequisitionStore::setPaid(const QString &codigoInt, bool paid)
{
    // PAGO takes the same "SIM"/"NÃO" words that setFlag writes.
    update(codigoInt, {{QStringLiteral("PAGO"), paid ? QStringLiteral("SIM") : QStringLiteral("NÃO")}});
}

} // namespace reception

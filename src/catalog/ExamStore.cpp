/*
 * Reads and writes the exam catalog (EXAME) by column name, filling blank form values with
 * defaults before an insert. It also handles an exam's first report line in DEFINE, its
 * abbreviations in ABREV and the lookup lists the exam form offers. Grid sorting passes through
 * orderClause, so only whitelisted columns reach the SQL. Multi-row writes are separate statements
 * and become atomic only when the Executor passed in is a transaction.
 */
#include "catalog/ExamStore.h"

#include "catalog/RowUpdate.h"
#include "data/Executor.h"
#include "data/NameOrder.h"

namespace catalog {

namespace {

// Only a column of EXAME may name the order, whatever a grid title asks for.
QString orderClause(const QString &column, bool descending, const QString &fallback)
{
    // Built once on first use; it holds ten named columns plus CH1..CH15 and TAB1..TAB15.
    static const QStringList orderable = [] {
        QStringList columns{QStringLiteral("C_EXAME"), QStringLiteral("NOME"), QStringLiteral("ATIVO"),
                            QStringLiteral("INTERFC"), QStringLiteral("PRAZO"), QStringLiteral("SEXO"),
                            QStringLiteral("C_SECAO"), QStringLiteral("COD"), QStringLiteral("MATERIAL"),
                            QStringLiteral("VOLUME")};
        for (int n = 1; n <= 15; ++n)
            columns << QStringLiteral("CH%1").arg(n) << QStringLiteral("TAB%1").arg(n);
        return columns;
    }();
    // The match ignores case: "ch3" becomes "CH3" and is accepted.
    const QString upper = column.toUpper();
    // A name is listed in alphabetical order, by its key.
    if (!orderable.contains(upper))
        return QStringLiteral(" order by ") + data::orderColumn(QStringLiteral("EXAME"), fallback);
    // A whitelisted column gets an explicit direction, while the fallback above ignores
    // descending. For example ("ch3", true) yields " order by " plus the CH3 column and " desc".
    return QStringLiteral(" order by ") + data::orderColumn(QStringLiteral("EXAME"), upper)
        + (descending ? QStringLiteral(" desc") : QStringLiteral(" asc"));
}

// Whitespace-only text counts as blank, so "  " in VOLUME still takes the "1 ML" default.
bool blank(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

} // namespace

// The form's eighteen fields plus TAB1..TAB15 and CH1..CH15 interleaved; ATIVO, LONGO and CODNET
// are absent, so insert and update never take them from the caller.
const QStringList &ExamStore::editableColumns()
{
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("C_EXAME"), QStringLiteral("NOME"), QStringLiteral("IMPRESSAO"),
                      QStringLiteral("INTERFC"), QStringLiteral("TUBO"), QStringLiteral("CURVA"),
                      QStringLiteral("AMOSTRA"), QStringLiteral("C_SECAO"), QStringLiteral("SEXO"),
                      QStringLiteral("PRAZO"), QStringLiteral("COD"), QStringLiteral("COD1"),
                      QStringLiteral("COD2"), QStringLiteral("COD3"), QStringLiteral("COD4"),
                      QStringLiteral("MATERIAL"), QStringLiteral("VOLUME"), QStringLiteral("JEJUM")};
        for (int n = 1; n <= 15; ++n)
            c << QStringLiteral("TAB%1").arg(n) << QStringLiteral("CH%1").arg(n);
        return c;
    }();
    return columns;
}

// An empty orderColumn is not in the whitelist, so it falls back to ordering by nome.
data::Rows ExamStore::list(const QString &orderColumn, bool descending)
{
    return m_db.query(QStringLiteral("Select * from exame") + orderClause(orderColumn, descending, QStringLiteral("nome")));
}

// Only the exact text 'S' counts as active.
data::Rows ExamStore::listActive()
{
    return m_db.query(QStringLiteral("Select * from exame  where ativo = 'S' order by c_exame"));
}

data::Rows ExamStore::find(const QString &code)
{
    return m_db.query(QStringLiteral("Select * from exame where c_exame = :vcod"), {{QStringLiteral("vcod"), code}});
}

bool ExamStore::exists(const QString &code)
{
    return m_db.scalarInt(QStringLiteral("Select count(*) from exame where c_exame = :vcod"),
                          {{QStringLiteral("vcod"), code}})
        > 0;
}

// A key missing from values reads as null and therefore as blank, so these six columns are always
// present in the result.
QVariantMap ExamStore::withDefaults(QVariantMap values)
{
    const QList<std::pair<QString, QVariant>> defaults{{QStringLiteral("IMPRESSAO"), 0},
                                                       {QStringLiteral("INTERFC"), QStringLiteral("N")},
                                                       {QStringLiteral("CURVA"), QStringLiteral("N")},
                                                       {QStringLiteral("AMOSTRA"), 1},
                                                       {QStringLiteral("PRAZO"), 1},
                                                       {QStringLiteral("VOLUME"), QStringLiteral("1 ML")}};
    for (const auto &[column, value] : defaults)
        if (blank(values.value(column)))
            values.insert(column, value);
    return values;
}

// Keys must be the upper-case names of editableColumns; any other key, including "c_exame" in
// lower case, is dropped without notice.
void ExamStore::insert(const QVariantMap &typed, const QString &codnet)
{
    const QVariantMap values = withDefaults(typed);
    // A missing C_EXAME gives an empty code for the report line.
    const QString code = values.value(QStringLiteral("C_EXAME")).toString();
    // The first report line starts with LIM, LSM and APARECE at zero; this is a separate statement
    // from the exam insert below.
    m_db.exec(QStringLiteral("insert into define (c_exame, codnet, lim, lsm, aparece) values (:vexame, :vcodnet, 0, 0, 0)"),
              {{QStringLiteral("vexame"), code}, {QStringLiteral("vcodnet"), codnet}});
    QStringList columns, markers;
    data::Params params;
    // Each bind name is the lower-cased column, so C_EXAME binds as :c_exame.
    for (const QString &column : editableColumns()) {
        if (!values.contains(column))
            continue;
        columns << column;
        markers << QLatin1Char(':') + column.toLower();
        params.insert(column.toLower(), values.value(column));
    }
    // CODNET always comes from the caller's argument, never from values.
    columns << QStringLiteral("CODNET");
    markers << QStringLiteral(":vcodnet");
    params.insert(QStringLiteral("vcodnet"), codnet);
    m_db.exec(QStringLiteral("insert into exame (%1) values (%2)").arg(columns.join(QStringLiteral(", ")),
                                                                         markers.join(QStringLiteral(", "))),
              params);
}

void ExamStore::update(int id, const QVariantMap &values)
{
    // Only editableColumns are written.
    updateById(m_db, QStringLiteral("exame"), editableColumns(), id, values);
}

void ExamStore::removeExamOnly(const QString &code)
{
    m_db.exec(QStringLiteral("delete from exame where c_exame = :vexame "), {{QStringLiteral("vexame"), code}});
}

// All three deletes share the single :vexame parameter; they run in this order as three
// statements.
void ExamStore::removeWithLines(const QString &code)
{
    const data::Params params{{QStringLiteral("vexame"), code}};
    m_db.exec(QStringLiteral("delete from abrev where c_exame = :vexame "), params);
    m_db.exec(QStringLiteral("delete from define where c_exame = :vexame "), params);
    m_db.exec(QStringLiteral("delete from exame where c_exame = :vexame "), params);
}

// The comparison is exact, so 's', null and 'N' all become 'S'.
QString ExamStore::switchedActive(const QVariant &ativo)
{
    return ativo.toString() == QStringLiteral("S") ? QStringLiteral("N") : QStringLiteral("S");
}

// An unknown code changes nothing. Reading the current value and writing its switch are two
// separate statements.
void ExamStore::switchActive(const QString &code)
{
    const data::Rows exam = find(code);
    if (exam.isEmpty())
        return;
    m_db.exec(QStringLiteral("update exame set ativo = :vativo where c_exame = :vcod"),
              {{QStringLiteral("vativo"), switchedActive(exam.value(0, QStringLiteral("ATIVO")))},
               {QStringLiteral("vcod"), code}});
}

data::Rows ExamStore::sections()
{
    return m_db.query(QStringLiteral("Select c_secao, descricao from secao order by c_secao"));
}

data::Rows ExamStore::priceTables()
{
    return m_db.query(QStringLiteral("Select c_tab, descricao from tabpreco order by c_tab"));
}

data::Rows ExamStore::materials()
{
    return m_db.query(QStringLiteral("Select material from material order by material"));
}

data::Rows ExamStore::tubes()
{
    return m_db.query(QStringLiteral("Select codigo, descricao from tubos order by codigo"));
}

} // namespace catalog

/*
 * Implements the workbench's queries and flag writes over the paciente, resultdia and result
 * tables. Reads go straight to m_session.db(). Each write to a single requisition runs inside
 * data::RequisitionWrite::run: its callback receives the requisition's row values (text, value)
 * and a transaction (tx), and every statement goes through that transaction. The list-wide setters
 * share setForAll, which writes one flag through a single data::Transaction. Flag columns reach
 * SQL only through flagUpdate, and day's ordering column only through sortableColumns, so text
 * from callers otherwise reaches statements only as bound parameters.
 */
#include "results/WorkbenchService.h"

#include "common/UserError.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/Session.h"

namespace results {

namespace {

// Parameter keys shared by the statements below; each statement names its parameter :vcodigo or
// :vexame to match these.
const QString kCode = QStringLiteral("vcodigo");
const QString kExam = QStringLiteral("vexame");

// day() appends its own order by clause, so this statement must end at the where clause.
const QString kDaySelect = QStringLiteral(
    "Select liberado, pago, lancado, impresso, codigo_int, d_cadastro, sexo, internet, paciente, medicamentos, "
    "crm, d_conv, no_medico, dt_ultmest, idade, nome, prioridade, email, interfc, data_emissao "
    "from paciente where d_cadastro = :idata");

// The statements that set one flag of a requisition; the column names are ours, never typed.
QString flagUpdate(const QString &column)
{
    // Each branch is a fixed statement binding :vvalor and :vcodigo. Any other column name throws
    // std::logic_error before an update runs.
    if (column == u"LIBERADO")
        return QStringLiteral("update paciente set liberado = :vvalor where codigo_int = :vcodigo");
    if (column == u"INTERFC")
        return QStringLiteral("update paciente set interfc = :vvalor where codigo_int = :vcodigo");
    if (column == u"IMPRESSO")
        return QStringLiteral("update paciente set impresso = :vvalor where codigo_int = :vcodigo");
    throw std::logic_error("unknown workbench flag");
}

} // namespace

const QStringList &WorkbenchService::sortableColumns()
{
    // Names are upper case because day() compares them with orderBy.toUpper(), so "nome" and
    // "Nome" both match NOME.
    static const QStringList columns{u"CODIGO_INT"_qs, u"NOME"_qs,     u"D_CADASTRO"_qs, u"LANCADO"_qs, u"IMPRESSO"_qs,
                                     u"PAGO"_qs,       u"PRIORIDADE"_qs, u"LIBERADO"_qs, u"INTERFC"_qs};
    return columns;
}

data::Rows WorkbenchService::day(const QDate &date, const QString &orderBy, bool ascending)
{
    // An invalid QDate, for example a null one, raises a Refusal carrying noDate() before any
    // query runs.
    if (!date.isValid())
        throw common::Refusal(noDate());
    QString sql = kDaySelect;
    // The column comes from the list's own titles; anything else orders by code.
    const QString column = sortableColumns().contains(orderBy.toUpper()) ? orderBy.toUpper() : u"CODIGO_INT"_qs;
    const QString direction = ascending ? u" asc"_qs : u" desc"_qs;
    // Example: orderBy "nome" with ascending false gives "order by NOME desc, codigo_int desc".
    // The codigo_int tie-break keeps rows with equal names in a fixed order.
    sql += u" order by "_qs + column + direction + u", codigo_int"_qs + direction;
    return m_session.db().query(sql, {{u"idata"_qs, date}});
}

void WorkbenchService::markLaunched(const QDate &date, const QStringList &codes)
{
    // Each code gets its own RequisitionWrite, so one requisition's outcome does not depend on
    // another's; an empty list writes nothing.
    for (const QString &code : codes)
        data::RequisitionWrite::run(m_session.db(), code, [&](data::RequisitionWrite &w) {
            // Looks for any exam of that day whose DEP is not "X". The explicit IS NULL is needed
            // because "dep <> 'X'" is unknown for NULL, and a NULL DEP must count as pending.
            // FIRST 1 suffices because only existence matters.
            const data::Rows pending = w.tx().query(
                QStringLiteral("SELECT FIRST 1 * FROM resultdia WHERE data = :vdata AND codigo_int = :vcodigo "
                               "AND (dep IS NULL OR dep <> :vdep)"),
                {{u"vdata"_qs, date}, {kCode, code}, {u"vdep"_qs, u"X"_qs}});
            // Only when nothing is pending does LANCADO become "X"; otherwise the current mark is
            // left as it is, not reset.
            if (pending.isEmpty())
                w.tx().exec(QStringLiteral("update paciente set lancado = :vdep where codigo_int = :Vcodigo"),
                            {{u"vdep"_qs, u"X"_qs}, {kCode, code}});
        });
}

void WorkbenchService::toggleLaunched(const QString &codigoInt)
{
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        // Reads LANCADO from the row that RequisitionWrite loaded. "P" becomes "X"; anything else,
        // including empty, becomes "P". So "X" turns into "P", and a second call turns it back
        // into "X".
        w.tx().exec(QStringLiteral("update paciente set lancado = :vvalor where codigo_int = :vcodigo"),
                    {{u"vvalor"_qs, w.text("LANCADO") == u"P" ? u"X"_qs : u"P"_qs}, {kCode, codigoInt}});
    });
}

data::Rows WorkbenchService::exams(const QString &codigoInt)
{
    // Lines sharing a controle value still come out in a fixed order because of the id tie-break.
    return m_session.db().query(QStringLiteral("Select  * from resultdia where codigo_int = :vpac order by controle, id"),
                                {{u"vpac"_qs, codigoInt}});
}

data::Rows WorkbenchService::examsOfDay(const QDate &date)
{
    if (!date.isValid())
        throw common::Refusal(noDate());
    // VEXAME counts the resultdia rows of each exam on that date. For example, three rows with one
    // c_exame give VEXAME 3.
    return m_session.db().query(QStringLiteral("Select c_exame, descricao, count(c_exame) vexame from resultdia "
                                               "where data = :vdata group by c_exame, descricao order by descricao asc"),
                                {{u"vdata"_qs, date}});
}

data::Rows WorkbenchService::patientsOfExam(const QDate &date, const QString &exam)
{
    if (!date.isValid())
        throw common::Refusal(noDate());
    // NOME comes from the patient's paciente row with the lowest id, coalesced to '' when there is
    // none, and "order by 3" (NOME) puts those empty names first. TEXTO is taken from the first
    // line by controle, whatever it holds. RESULTADO skips lines whose result is blank after
    // trimming, so it is the first line actually filled in.
    return m_session.db().query(
        QStringLiteral("select r.codigo_int, r.paciente, "
                       "coalesce((select first 1 p.nome from paciente p where p.paciente = r.paciente order by p.id), '') nome, "
                       "r.data, r.c_exame, r.dep lancado, "
                       "(select first 1 l.texto from result l where l.codigo_int = r.codigo_int and l.c_exame = r.c_exame "
                       "order by l.controle) texto, "
                       "(select first 1 l.resultado from result l where l.codigo_int = r.codigo_int and l.c_exame = r.c_exame "
                       "and trim(coalesce(l.resultado, '')) <> '' order by l.controle) resultado "
                       "from resultdia r where r.data = :vdata and r.c_exame = :vexame order by 3, r.codigo_int"),
        {{u"vdata"_qs, date}, {kExam, exam}});
}

void WorkbenchService::clearPrinted(const QStringList &codes)
{
    // IMPRESSO receives an empty QString for every listed requisition, through setForAll's single
    // transaction.
    setForAll(codes, u"IMPRESSO"_qs, QString());
}

void WorkbenchService::setReleased(const QString &codigoInt, bool released, const QDate &today)
{
    // The right is checked before RequisitionWrite::run starts, so a refused user touches no row.
    m_session.requireRight(u"LIB_RESULTADO"_qs, notAuthorised());
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        // Blocking writes only LIBERADO "N" and leaves DATA_EMISSAO as the last release stamped
        // it.
        if (released)
            w.tx().exec(QStringLiteral("update paciente set liberado = 'S', data_emissao = :vhoje where codigo_int = :vcodigo"),
                        {{u"vhoje"_qs, today}, {kCode, codigoInt}});
        else
            w.tx().exec(flagUpdate(u"LIBERADO"_qs), {{u"vvalor"_qs, u"N"_qs}, {kCode, codigoInt}});
    });
}

void WorkbenchService::releaseForPrint(const QString &codigoInt)
{
    m_session.requireRight(u"LIB_RESULTADO"_qs, notAuthorised());
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        // Writes the same LIBERADO "S" as setReleased, but through flagUpdate, so DATA_EMISSAO is
        // not written.
        w.tx().exec(flagUpdate(u"LIBERADO"_qs), {{u"vvalor"_qs, u"S"_qs}, {kCode, codigoInt}});
    });
}

void WorkbenchService::setAllReleased(const QStringList &codes, bool released)
{
    // Unlike setReleased, this goes through setForAll: there is no RequisitionWrite per
    // requisition, only one transaction for the whole list.
    setForAll(codes, u"LIBERADO"_qs, released ? u"S"_qs : u"N"_qs);
}

void WorkbenchService::setInterface(const QString &codigoInt, bool waiting)
{
    m_session.requireRight(u"LIB_RESULTADO"_qs, notAuthorised());
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        // waiting true writes "S"; false writes "N".
        w.tx().exec(flagUpdate(u"INTERFC"_qs), {{u"vvalor"_qs, waiting ? u"S"_qs : u"N"_qs}, {kCode, codigoInt}});
    });
}

void WorkbenchService::setAllInterface(const QStringList &codes, bool waiting)
{
    setForAll(codes, u"INTERFC"_qs, waiting ? u"S"_qs : u"N"_qs);
}

void WorkbenchService::setForAll(const QStringList &codes, const QString &column, const QString &value)
{
    // One flag set on the whole list at once: either every requisition has it or none.
    data::Transaction tx(m_session.db());
    // The statement is resolved once, before the loop, and reused for every code.
    const QString sql = flagUpdate(column);
    for (const QString &code : codes)
        tx.exec(sql, {{u"vvalor"_qs, value}, {kCode, code}});
    // commit is reached only after every listed update has run.
    tx.commit();
}

void WorkbenchService::correctReport(const QString &codigoInt, const QString &exam)
{
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        data::Transaction &tx = w.tx();
        const data::Params pair{{kExam, exam}, {kCode, codigoInt}};
        // The old result lines are deleted before the new ones are inserted. Setting resultdia.dep
        // back to "P" also makes markLaunched count this exam as pending.
        tx.exec(QStringLiteral("delete from result where c_exame = :vexame and codigo_int = :vcodigo"), pair);
        tx.exec(QStringLiteral("update resultdia set dep = :vdep where c_exame = :vexame and codigo_int = :vcodigo"),
                {{u"vdep"_qs, u"P"_qs}, {kExam, exam}, {kCode, codigoInt}});
        // The new CONTROLE comes from each definition line's position in this controle, id order,
        // not from its own controle. Three definition lines become 1, 2 and 3.
        const data::Rows lines =
            tx.query(QStringLiteral("select * from define where c_exame = :vexame order by controle asc, id"), {{kExam, exam}});
        const QVariant name = tx.scalar(QStringLiteral("select nome from exame where c_exame = :vexame"), {{kExam, exam}});
        for (int i = 0; i < lines.size(); ++i) {
            data::Params line{{u"CODIGO_INT"_qs, codigoInt},
                              {u"C_EXAME"_qs, exam},
                              {u"PACIENTE"_qs, w.value("PACIENTE")},
                              {u"EXTENSO"_qs, name},
                              {u"DATA"_qs, w.value("D_CADASTRO")},
                              {u"LAB"_qs, u"CT"_qs},
                              {u"CODNET"_qs, m_session.lab(u"CODNET"_qs)},
                              {u"CONTROLE"_qs, i + 1}};
            // These fourteen columns are copied from the definition line under the same names,
            // which match the named parameters of the insert below. A column added here needs its
            // :NAME in that statement as well.
            for (const char *column : {"NORMAL", "UNIDADE", "TEXTO", "LIM", "LSM", "APARECE", "TIPO", "FORMULA", "VARIAVEL",
                                       "INTERFACE", "ALVARO", "CAMILO", "DB", "PARDINI"})
                line.insert(QString::fromLatin1(column), lines.value(i, QString::fromLatin1(column)));
            tx.exec(QStringLiteral("insert into result (codigo_int, c_exame, paciente, extenso, data, lab, codnet, controle, "
                                   "normal, unidade, texto, lim, lsm, aparece, tipo, formula, variavel, interface, "
                                   "alvaro, camilo, db, pardini) values (:CODIGO_INT, :C_EXAME, :PACIENTE, :EXTENSO, "
                                   ":DATA, :LAB, :CODNET, :CONTROLE, :NORMAL, :UNIDADE, :TEXTO, :LIM, :LSM, :APARECE, "
                                   ":TIPO, :FORMULA, :VARIAVEL, :INTERFACE, :ALVARO, :CAMILO, :DB, :PARDINI)"),
                    line);
        }
    });
}

void WorkbenchService::toggleExamRelease(const QString &codigoInt, const QString &exam)
{
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        data::Transaction &tx = w.tx();
        const data::Params pair{{kExam, exam}, {kCode, codigoInt}};
        // NET is read through Rows::textOf, and only an exact "X" counts as marked. Empty, null or
        // any other text leads to the mark being set.
        const bool marked =
            data::Rows::textOf(tx.scalar(QStringLiteral("select net from resultdia where c_exame = :vexame and codigo_int = :vcodigo"),
                                         pair))
            == u"X";
        // Unmarking clears only NET. DEP keeps its "X", so markLaunched still counts the exam as
        // not pending.
        if (marked)
            tx.exec(QStringLiteral("update resultdia set net = '' where c_exame = :vexame and codigo_int = :vcodigo"), pair);
        else
            tx.exec(QStringLiteral("update resultdia set net = 'X', dep = 'X' where c_exame = :vexame and codigo_int = :vcodigo"),
                    pair);
        // The exam's result lines follow resultdia: every line gets "X" when marking and an empty
        // QString when unmarking.
        tx.exec(QStringLiteral("update result set net = :vx where codigo_int = :vcodigo and c_exame = :vexame "),
                {{u"vx"_qs, marked ? QString() : u"X"_qs}, {kExam, exam}, {kCode, codigoInt}});
    });
}

} // namespace results

/*
 * Adds, removes and marks the exams of one requisition. Each public write runs inside
 * data::RequisitionWrite::run, whose callback may run more than once, so every callback first
 * resets the value it returns. Adding goes through targetOf, which reads the requisition, its plan
 * and the column widths once per write, and then through ExamAddition, whose add marks the
 * requisition, writes the RESULTDIA row, the observation text and the RESULT lines, and finally
 * zeroes the typed payment. Removing and reopening both clear the payment fields, so that
 * isFinalised is false afterwards.
 */
#include "reception/OrderingService.h"

#include "reception/RequisitionStore.h"

#include "catalog/ExamService.h"
#include "common/UserError.h"
#include "data/ColumnSizes.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/ActivityLog.h"
#include "session/Session.h"

#include <QTime>

namespace reception {

namespace {

const QString kCode = QStringLiteral("vcod");
const QString kExam = QStringLiteral("vexame");

// Reads one column of a result row as text through data::Rows::textOf.
QString textOf(const QVariantMap &row, const QString &column) { return data::Rows::textOf(row.value(column)); }

// Catalog columns are wider than some of the requisition's copies of them (EXAME.CURVA,
// MATERIAL, the support codes; DEFINE.FORMULA): a copy keeps what fits instead of making
// the whole exam fail.
Record fitted(Record record, const QHash<QString, int> &sizes)
{
    // Only QString values whose column has a known width are cut; a column missing from sizes gets
    // -1 and stays as it is. With a width of 10, a 14-character text keeps its first 10
    // characters.
    for (auto it = record.begin(); it != record.end(); ++it) {
        const int size = sizes.value(it.key(), -1);
        if (size >= 0 && it.value().typeId() == QMetaType::QString && it.value().toString().size() > size)
            it.value() = it.value().toString().left(size);
    }
    return record;
}

QTime timeOfText(const QString &text)
{
    // Tries the formats in order on the trimmed text and returns the first valid parse; a text
    // that matches none gives a null QTime.
    for (const char *format : {"hh:mm", "h:mm", "hh:mm:ss"}) {
        const QTime t = QTime::fromString(text.trimmed(), QString::fromLatin1(format));
        if (t.isValid())
            return t;
    }
    return {};
}

// What adding one exam needs, read once per requisition inside the write.
struct Target
{
    // The requisition's code, its row, its plan's C_TAB, TABELATISS and V_US, and the widths of
    // RESULTDIA and RESULT columns; filled by targetOf and shared by every exam added in the same
    // write.
    QString codigoInt;
    Record requisition;
    QVariantMap plan;
    QHash<QString, int> examColumns;
    QHash<QString, int> lineColumns;
};

class ExamAddition
{
public:
    // Holds references only, so the transaction, the session and the Target must outlive this
    // object; that is true inside one RequisitionWrite callback.
    ExamAddition(data::Executor &tx, session::Session &session, Target &target)
        : m_tx(tx), m_session(session), m_t(target) {}

    QString storedDescription(const QString &exam)
    {
        // Gives the description stored on the requisition's row for that exam, or an empty text
        // when the exam is not ordered.
        const data::Rows rows = m_tx.query(QStringLiteral("Select  descricao from resultdia where codigo_int = :vcod and c_exame = :vexame"),
                                           {{kCode, m_t.codigoInt}, {kExam, exam}});
        return rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("DESCRICAO"));
    }
    bool isOrdered(const QString &exam)
    {
        return m_tx.scalarInt(QStringLiteral("select count(*) from resultdia where codigo_int = :vcod and c_exame = :vexame"),
                              {{kCode, m_t.codigoInt}, {kExam, exam}}) > 0;
    }

    // Writes one exam into the requisition and returns its status. It returns the default
    // NotRegistered, having written nothing, when the exam is inactive or has no DEFINE lines.
    OrderingService::Added add(const QString &exam, OrderingService::Origin origin);

private:
    Record rowOf(const QVariantMap &e, const QString &exam, OrderingService::Origin origin, const catalog::ExamPrice &price);
    void markRequisition(const QVariantMap &e, OrderingService::Origin origin);
    void addObservation(const QString &exam);
    void addResultLines(const QVariantMap &e, const data::Rows &lines, const QString &exam);
    void updateDeliveryAndClearPayment(const QVariantMap &e);

    QString req(const QString &column) const { return data::Rows::textOf(m_t.requisition.value(column)); }
    QString codnet() const { return m_session.lab(QStringLiteral("CODNET")); }

    data::Executor &m_tx;
    session::Session &m_session;
    Target &m_t;
};

OrderingService::Added ExamAddition::add(const QString &exam, OrderingService::Origin origin)
{
    OrderingService::Added result;
    // Only an active exam with at least one DEFINE line is added; DEFINE lines come in CONTROLE,
    // then ID order, which fixes their numbering in addResultLines.
    const data::Rows exams = m_tx.query(QStringLiteral("select * from exame where c_exame = :vexame and ativo = 'S'"),
                                        {{kExam, exam}});
    const data::Rows lines = m_tx.query(QStringLiteral("select * from define where c_exame = :vexame order by controle, id"),
                                        {{kExam, exam}});
    if (exams.isEmpty() || lines.isEmpty())
        return result;
    const QVariantMap e = exams.record(0);
    // The price comes from the exam row and the plan's table and US value; an empty plan gives
    // empty inputs to priceOf.
    const catalog::ExamPrice price = catalog::ExamService::priceOf(exams, 0, textOf(m_t.plan, QStringLiteral("C_TAB")),
                                                                   m_t.plan.value(QStringLiteral("V_US")));

    // The steps run in this order in one transaction: requisition marks, exam row, observation,
    // result lines, log row for a single exam, then delivery time and payment reset; any throw
    // undoes them all.
    markRequisition(e, origin);
    insertRecord(m_tx, QStringLiteral("resultdia"), fitted(rowOf(e, exam, origin, price), m_t.examColumns));
    addObservation(exam);
    addResultLines(e, lines, exam);
    // Only an exam typed on its own gets a log row; members of a group are added without one.
    if (origin == OrderingService::Origin::Single) {
        session::LogEntry entry;
        entry.data = m_t.requisition.value(QStringLiteral("D_CADASTRO")).toDate();
        entry.hora = timeOfText(req(QStringLiteral("HORARIO")));
        entry.usuario = m_session.usuario();
        entry.atividade = QStringLiteral("Inclusão do Exame: ") + exam;
        entry.paciente = req(QStringLiteral("NOME"));
        entry.codint = m_t.codigoInt;
        entry.codnet = codnet();
        session::ActivityLog(m_tx).append(entry);
    }
    updateDeliveryAndClearPayment(e);

    result.status = OrderingService::Added::Status::Added;
    result.descricao = textOf(e, QStringLiteral("NOME"));
    // An exam counts as going to a support laboratory when any of ALVARO, DB, CAMILO or PARDINI is
    // "SIM".
    const bool support = textOf(e, QStringLiteral("ALVARO")) == u"SIM" || textOf(e, QStringLiteral("DB")) == u"SIM"
                         || textOf(e, QStringLiteral("CAMILO")) == u"SIM" || textOf(e, QStringLiteral("PARDINI")) == u"SIM";
    // Additional data is asked for only for a single exam that goes to a support laboratory and
    // whose TUBO is "URI"; a group member never asks.
    result.askAdditionalData = origin == OrderingService::Origin::Single && support
                               && textOf(e, QStringLiteral("TUBO")) == u"URI";
    return result;
}

// Builds the RESULTDIA row from the requisition, the plan, the exam's catalog row and its price.
// QUANTIDADE and its authorised count both start at "1".
Record ExamAddition::rowOf(const QVariantMap &e, const QString &exam, OrderingService::Origin origin,
                           const catalog::ExamPrice &price)
{
    Record row{{QStringLiteral("LAB"), m_t.requisition.value(QStringLiteral("LAB"))},
               {QStringLiteral("CODIGO_INT"), m_t.codigoInt},
               {QStringLiteral("C_EXAME"), exam},
               {QStringLiteral("C_CONV"), m_t.requisition.value(QStringLiteral("C_CONV"))},
               {QStringLiteral("C_MEDICO"), m_t.requisition.value(QStringLiteral("CRM"))},
               {QStringLiteral("DESCRICAO"), e.value(QStringLiteral("NOME"))},
               {QStringLiteral("CAMPO4"), textOf(e, QStringLiteral("IMPRESSAO"))},
               {QStringLiteral("C_SECAO"), e.value(QStringLiteral("C_SECAO"))},
               {QStringLiteral("DATA"), m_t.requisition.value(QStringLiteral("D_CADASTRO"))},
               {QStringLiteral("TABELA"), m_t.plan.value(QStringLiteral("C_TAB"))},
               {QStringLiteral("TABTISS"), m_t.plan.value(QStringLiteral("TABELATISS"))},
               {QStringLiteral("PACIENTE"), m_t.requisition.value(QStringLiteral("PACIENTE"))},
               {QStringLiteral("CODNET"), codnet()},
               {QStringLiteral("QUANTIDADE"), QStringLiteral("1")},
               {QStringLiteral("QUANTIDADE_AUTORIZ"), QStringLiteral("1")},
               {QStringLiteral("VALOR"), price.valor},
               {QStringLiteral("US"), price.us}};
    // Copies these catalog columns unchanged; fitted then cuts any that are wider than RESULTDIA's
    // copy.
    for (const char *column : {"PARDINI", "CODPARDINI", "CODALVARO", "CODDB", "CAMILO", "DB", "ALVARO", "CODCAMILO",
                               "INTERFC", "MATERIAL", "AMOSTRA", "CURVA", "TUBO", "MATPARDINI", "MATALVARO", "MATDB",
                               "MATCAMILO"})
        row.insert(QString::fromLatin1(column), e.value(QString::fromLatin1(column)));
    // CAMPO1 and DEP "P" are set only for an exam typed on its own.
    if (origin == OrderingService::Origin::Single) {
        row.insert(QStringLiteral("CAMPO1"), QStringLiteral("P"));
        row.insert(QStringLiteral("DEP"), QStringLiteral("P"));
    }
    // The procedure code column depends on the plan's table and the origin; when procedureColumn
    // gives none, CODIGO_PROC is left out of the row.
    const QString procedure = OrderingService::procedureColumn(textOf(m_t.plan, QStringLiteral("C_TAB")), origin);
    if (!procedure.isEmpty())
        row.insert(QStringLiteral("CODIGO_PROC"), e.value(procedure));
    return row;
}

// Sets the requisition's marks for this exam. With PARDINI "SIM" on the exam, LABPARDINI becomes
// "SIM" and ENVPARDINI "NÃO"; labs not flagged are left untouched. TRANSP is always reset to
// "NÃO"; INTERFC is only ever set to "S", never cleared here.
void ExamAddition::markRequisition(const QVariantMap &e, OrderingService::Origin origin)
{
    Record marks;
    for (const char *lab : {"PARDINI", "ALVARO", "DB", "CAMILO"}) {
        if (textOf(e, QString::fromLatin1(lab)) != u"SIM")
            continue;
        marks.insert(QStringLiteral("LAB") + QString::fromLatin1(lab), QStringLiteral("SIM"));
        marks.insert(QStringLiteral("ENV") + QString::fromLatin1(lab), QStringLiteral("NÃO"));
    }
    marks.insert(QStringLiteral("TRANSP"), QStringLiteral("NÃO"));
    if (textOf(e, QStringLiteral("INTERFC")) == u"S")
        marks.insert(QStringLiteral("INTERFC"), QStringLiteral("S"));
    if (origin == OrderingService::Origin::Single)
        marks.insert(QStringLiteral("LANCADO"), QStringLiteral("P"));
    RequisitionStore(m_tx).update(m_t.codigoInt, marks);
}

// Copies the exam's catalog observation into TEXTO; when OBSERV has no row or an empty OBS,
// nothing is written.
void ExamAddition::addObservation(const QString &exam)
{
    const data::Rows obs = m_tx.query(QStringLiteral("Select obs from observ where c_exame = :vexame"), {{kExam, exam}});
    if (obs.isEmpty() || obs.text(0, QStringLiteral("OBS")).isEmpty())
        return;
    insertRecord(m_tx, QStringLiteral("texto"),
                 {{QStringLiteral("CODIGO_INT"), m_t.codigoInt},
                  {QStringLiteral("C_EXAME"), exam},
                  {QStringLiteral("LAB"), m_t.requisition.value(QStringLiteral("LAB"))},
                  {QStringLiteral("TEXTO"), obs.text(0, QStringLiteral("OBS"))},
                  {QStringLiteral("DATA"), m_t.requisition.value(QStringLiteral("D_CADASTRO"))},
                  {QStringLiteral("CODNET"), codnet()}});
}

// Writes one RESULT row per DEFINE line, with CONTROLE counting from 1 in the query's order; three
// lines give CONTROLE 1, 2 and 3.
void ExamAddition::addResultLines(const QVariantMap &e, const data::Rows &lines, const QString &exam)
{
    for (int i = 0; i < lines.size(); ++i) {
        Record line{{QStringLiteral("CODIGO_INT"), m_t.codigoInt},
                    {QStringLiteral("PACIENTE"), m_t.requisition.value(QStringLiteral("PACIENTE"))},
                    {QStringLiteral("C_EXAME"), exam},
                    {QStringLiteral("EXTENSO"), e.value(QStringLiteral("NOME"))},
                    {QStringLiteral("RESULTADO"), lines.value(i, QStringLiteral("DEFINE"))},
                    {QStringLiteral("ORDEM"), textOf(e, QStringLiteral("IMPRESSAO"))},
                    {QStringLiteral("DATA"), m_t.requisition.value(QStringLiteral("D_CADASTRO"))},
                    {QStringLiteral("LAB"), m_t.requisition.value(QStringLiteral("LAB"))},
                    {QStringLiteral("CODNET"), codnet()},
                    {QStringLiteral("CONTROLE"), i + 1}};
        for (const char *column : {"NORMAL", "UNIDADE", "TEXTO", "LIM", "LSM", "APARECE", "TIPO", "FORMULA", "VARIAVEL",
                                   "INTERFACE", "ALVARO", "CAMILO", "DB", "PARDINI"})
            line.insert(QString::fromLatin1(column), lines.value(i, QString::fromLatin1(column)));
        insertRecord(m_tx, QStringLiteral("result"), fitted(line, m_t.lineColumns));
    }
}

// ENTREGA only ever grows: with ENTREGA 3 and PRAZO 5 it becomes 5; with PRAZO 2 it stays 3; a
// null ENTREGA counts as 0. A null PRAZO leaves ENTREGA as it is.
void ExamAddition::updateDeliveryAndClearPayment(const QVariantMap &e)
{
    const QVariant prazo = e.value(QStringLiteral("PRAZO"));
    if (!prazo.isNull())
        m_tx.exec(QStringLiteral("update paciente set entrega = :vprazo where codigo_int = :vcod and coalesce(entrega, 0) < :vprazo"),
                  {{kCode, m_t.codigoInt}, {QStringLiteral("vprazo"), prazo.toDouble()}});
    // A new exam changes what is owed: the payment typed before it no longer holds.
    m_tx.exec(QStringLiteral("update paciente set sinal = 0, desconto = 0, saldo = 0 where codigo_int = :vcod"),
              {{kCode, m_t.codigoInt}});
}

// Reads the plan through the requisition's C_CONV inside the write's transaction, so every exam of
// the write is priced from the same plan.
Target targetOf(data::RequisitionWrite &w)
{
    Target t;
    t.codigoInt = w.code();
    t.requisition = w.row();
    t.plan = w.tx().query(QStringLiteral("Select c_tab, tabelatiss, v_us From convenio where c_conv = :vcod"),
                          {{kCode, t.requisition.value(QStringLiteral("C_CONV"))}}).record(0);
    t.examColumns = data::columnSizes(w.tx(), QStringLiteral("RESULTDIA"));
    t.lineColumns = data::columnSizes(w.tx(), QStringLiteral("RESULT"));
    return t;
}

// Exams go only into an open account: closed on another workstation meanwhile, the
// requisition must be reopened first, or its payment would no longer match its exams.
void refuseFinalised(const data::RequisitionWrite &w)
{
    // The check uses the row read by the write, not the one the screen showed.
    if (OrderingService::isFinalised(w.row()))
        throw common::Refusal(OrderingService::finalisedRefusal(w.code()));
}

} // namespace

// Only the texts "SIM" and "NÃO" count as finalised; an empty or any other PAGO leaves the
// requisition open.
bool OrderingService::isFinalised(const QVariantMap &requisition)
{
    const QString pago = data::Rows::textOf(requisition.value(QStringLiteral("PAGO")));
    return pago == u"SIM" || pago == u"NÃO";
}

// Examples: "SIASUS" gives COD2 whatever the origin; "AMB92" gives COD for one exam and COD3 for a
// group; "PROPRIA" gives COD for one exam and nothing for a group; "SIGTAP" gives COD4 for one
// exam and nothing for a group; any other table gives nothing.
QString OrderingService::procedureColumn(const QString &cTab, Origin origin)
{
    static const QStringList amb{QStringLiteral("AMB90"), QStringLiteral("AMB92"), QStringLiteral("AMB96"),
                                 QStringLiteral("AMB99"), QStringLiteral("CIE93"), QStringLiteral("CIE2000"),
                                 QStringLiteral("CBHPM")};
    if (cTab == u"SIASUS")
        return QStringLiteral("COD2");
    if (origin == Origin::Group)
        return amb.contains(cTab) ? QStringLiteral("COD3") : QString();
    if (amb.contains(cTab) || cTab == u"PROPRIA")
        return QStringLiteral("COD");
    if (cTab == u"SIGTAP")
        return QStringLiteral("COD4");
    return {};
}

// Asks the DEFINE lines first: an exam without any gives an empty map even when it is active. Runs
// outside any transaction, so it only predicts what add will find.
QVariantMap OrderingService::orderable(const QString &exam)
{
    data::Db &db = m_session.db();
    if (db.scalarInt(QStringLiteral("select count(*) from define where c_exame = :vexame"), {{kExam, exam}}) == 0)
        return {};
    return db.query(QStringLiteral("select * from exame where c_exame = :vexame and ativo = 'S'"), {{kExam, exam}}).record(0);
}

// A blank code returns NotRegistered before the right is checked or anything is read.
OrderingService::Added OrderingService::addExam(const QString &codigoInt, const QString &exam)
{
    Added result;
    if (exam.trimmed().isEmpty())
        return result;
    m_session.requireRight(QStringLiteral("CADASTRO"));
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        // Resets the result on each run of the callback, so a run repeated after a conflict does
        // not keep a previous run's status.
        result = Added();
        refuseFinalised(w);
        Target target = targetOf(w);
        ExamAddition addition(w.tx(), m_session, target);
        // A duplicate returns its stored description without any write; totals are recomputed only
        // after an add.
        if (addition.isOrdered(exam)) {
            result.status = Added::Status::Duplicate;
            result.descricao = addition.storedDescription(exam);
            return;
        }
        result = addition.add(exam, Origin::Single);
        w.recomputeTotals();
    });
    return result;
}

// The right is required only when adding; with addNew false, only duplicates are looked up and
// nothing is written.
QStringList OrderingService::addGroup(const QString &codigoInt, const QString &grupo, bool addNew)
{
    if (addNew)
        m_session.requireRight(QStringLiteral("CADASTRO"));
    QStringList duplicates;
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        // Cleared on each run of the callback, so a repeated run does not list members twice.
        duplicates.clear();
        Target target = targetOf(w);
        ExamAddition addition(w.tx(), m_session, target);
        const data::Rows members = w.tx().query(QStringLiteral("Select  *  from grupo where grupo = :vgrupo order by id"),
                                                {{QStringLiteral("vgrupo"), grupo}});
        bool added = false;
        for (int i = 0; i < members.size(); ++i) {
            const QString exam = members.text(i, QStringLiteral("C_EXAME"));
            if (addition.isOrdered(exam)) {
                duplicates << addition.storedDescription(exam);
            } else if (addNew) {
                // The finalised check runs before the first member actually being added; a group
                // whose members are all ordered, or a search with addNew false, is never refused.
                if (!added)
                    refuseFinalised(w);
                // Members that are inactive or lack DEFINE lines are skipped silently; added stays
                // true once any member is added.
                added = addition.add(exam, Origin::Group).status == Added::Status::Added || added;
            }
        }
        if (added)
            w.recomputeTotals();
    });
    return duplicates;
}

// Does nothing when the exam is not on the requisition. Otherwise it logs the removal, clears PAGO
// and the payment amounts, so the requisition is no longer finalised, deletes the exam's RESULT,
// RESULTDIA and TEXTO rows, and recomputes the totals, all in one transaction.
void OrderingService::removeExam(const QString &codigoInt, const QString &exam)
{
    m_session.requireRight(QStringLiteral("CADASTRO"));
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        data::Transaction &tx = w.tx();
        if (tx.scalarInt(QStringLiteral("select count(*) from resultdia where codigo_int = :vcod and c_exame = :vexame"),
                         {{kCode, codigoInt}, {kExam, exam}})
            == 0)
            return;
        session::ActivityLog(tx).append(
            session::userEntry(m_session, QStringLiteral("Exclusão do exame: ") + exam, codigoInt, w.text("NOME")));
        tx.exec(QStringLiteral("update paciente set pago = '', sinal = 0, desconto = 0, saldo = 0 where codigo_int = :vcod"),
                {{kCode, codigoInt}});
        const data::Params pair{{QStringLiteral("vcodigoInt"), codigoInt}, {QStringLiteral("vcexame"), exam}};
        tx.exec(QStringLiteral("delete from Result where codigo_int = :vcodigoInt and c_exame = :vcexame "), pair);
        tx.exec(QStringLiteral("delete from Resultdia where codigo_int = :vcodigoInt and c_exame = :vcexame"), pair);
        tx.exec(QStringLiteral("delete from texto where codigo_int = :vcodigoInt and c_exame = :vcexame"), pair);
        w.recomputeTotals();
    });
}

void OrderingService::reopen(const QString &codigoInt)
{
    m_session.requireRight(QStringLiteral("CADASTRO"));
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        // Reopened on another workstation a moment ago: nothing left to undo.
        if (!isFinalised(w.row()))
            return;
        // Clearing PAGO makes isFinalised false, so adding exams is allowed again.
        RequisitionStore(w.tx()).update(codigoInt, {{QStringLiteral("PAGO"), QString()},
                                                    {QStringLiteral("SINAL"), 0.0},
                                                    {QStringLiteral("DESCONTO"), 0.0},
                                                    {QStringLiteral("SALDO"), 0.0}});
        // Deletes the cash entries of this requisition, comparing DOC without regard to case.
        w.tx().exec(QStringLiteral("delete from caixa where upper(doc) = upper(:vcod)"), {{kCode, codigoInt}});
        session::ActivityLog(w.tx()).append(
            session::userEntry(m_session, QStringLiteral("Reaberta a requisição:"), codigoInt, w.text("NOME")));
    });
}

// Works on the exam's DEP mark. "P" is cleared, and LANCADO becomes "P" unless clearingOnly. Any
// other value, "X" included, becomes "P", and the exam's description is appended to the
// requisition's OBS. An exam not on the requisition is left alone.
void OrderingService::toggleMaterialMark(const QString &codigoInt, const QString &exam, bool clearingOnly)
{
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        data::Transaction &tx = w.tx();
        const QVariantMap row = tx.query(QStringLiteral("select dep, descricao from resultdia where codigo_int = :vcod and c_exame = :vexame"),
                                         {{kCode, codigoInt}, {kExam, exam}}).record(0);
        if (row.isEmpty())
            return;
        const data::Params pair{{kCode, codigoInt}, {kExam, exam}};
        if (textOf(row, QStringLiteral("DEP")) == u"P") {
            tx.exec(QStringLiteral("update resultdia set dep = '' where codigo_int = :vcod and c_exame = :vexame"), pair);
            if (!clearingOnly)
                RequisitionStore(tx).update(codigoInt, {{QStringLiteral("LANCADO"), QStringLiteral("P")}});
        } else {
            tx.exec(QStringLiteral("update resultdia set dep = 'P' where codigo_int = :vcod and c_exame = :vexame"), pair);
            const QString obs = w.text("OBS");
            const QString descricao = textOf(row, QStringLiteral("DESCRICAO"));
            // An empty OBS becomes "Faltou material para : " plus the description; an OBS of "abc"
            // becomes "abc - " plus the description.
            RequisitionStore(tx).update(codigoInt, {{QStringLiteral("LANCADO"), QStringLiteral("P")},
                                                    {QStringLiteral("OBS"), obs.isEmpty()
                                                                                ? QStringLiteral("Faltou material para : ") + descricao
                                                                                : obs + QStringLiteral(" - ") + descricao}});
        }
    });
}

void OrderingService::markPendingOnLeaving(const QString &codigoInt)
{
    // Runs directly on the database, with no right check and no RequisitionWrite; only DEP "X"
    // changes, to "P".
    m_session.db().exec(QStringLiteral("update resultdia set dep = 'P' where codigo_int = :vcod and dep = 'X'"),
                        {{kCode, codigoInt}});
}

void OrderingService::saveAdditionalData(const QString &codigoInt, const QString &exam, const QVariantMap &values)
{
    data::Params params{{kCode, codigoInt}, {kExam, exam}};
    // A value missing from values binds an empty text, so saving clears that column.
    for (const char *column : {"PESO", "ALTURA", "VOLUME", "TEMPOD", "MATERIALXML", "GESTACIONAL"})
        params.insert(QString::fromLatin1(column), values.value(QString::fromLatin1(column)).toString());
    m_session.db().exec(QStringLiteral("update resultdia set peso = :PESO, altura = :ALTURA, volume = :VOLUME, tempod = :TEMPOD, "
                                       "materialxml = :MATERIALXML, gestacional = :GESTACIONAL "
                                       "where codigo_int = :vcod and c_exame = :vexame"),
                        params);
}

data::Rows OrderingService::exams(const QString &codigoInt)
{
    return m_session.db().query(QStringLiteral("select * from resultdia where codigo_int = :vcod order by id"),
                                {{kCode, codigoInt}});
}

QVariantMap OrderingService::requisition(const QString &codigoInt)
{
    return RequisitionStore(m_session.db()).read(codigoInt);
}

data::Rows OrderingService::groups()
{
    return m_session.db().query(QStringLiteral("Select  *  from grupos order by grupo"));
}

} // namespace reception

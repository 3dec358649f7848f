/*
 * Reads a requisition's PACIENTE row, its RESULTDIA exams and their RESULT lines, and writes typed
 * values and release states. Each result write first passes requireRight for RESULTADO, then runs
 * its statements inside data::RequisitionWrite::run for the requisition's code. DEP holds an
 * exam's state ('P' pending, 'X' released), and PACIENTE.LANCADO follows it. releaseAll sets
 * LANCADO to 'X' only when no exam is still 'P', and markPending on the requisition's screen sets
 * it to 'P'. Range warnings and release history are read outside the write.
 */
#include "results/ResultEntryService.h"

#include "results/RangeWarning.h"

#include "common/UserError.h"
#include "data/RequisitionWrite.h"
#include "session/ActivityLog.h"
#include "session/Session.h"

namespace results {

namespace {

// storeLine, releaseAll, markPending, release and saveObservation check this right before anything
// else; the reads and logExamChosen do not.
const QString kResultRight = QStringLiteral("RESULTADO");

// Binds :vpac and :vexame, the pair most statements here filter on.
data::Params examParams(const QString &codigoInt, const QString &exam)
{
    return {{QStringLiteral("vpac"), codigoInt}, {QStringLiteral("vexame"), exam}};
}

bool withoutHistory(const QString &exam)
{
    // Urine and blood counts repeat too often for a history to say anything.
    return exam == u"HC" || exam == u"EAS";
}

} // namespace

data::Rows ResultEntryService::requisition(const QString &codigoInt)
{
    return m_session.db().query(QStringLiteral("select * from paciente where codigo_int = :vpac"),
                                {{QStringLiteral("vpac"), codigoInt}});
}

data::Rows ResultEntryService::exams(const QString &codigoInt)
{
    return m_session.db().query(QStringLiteral("select * from resultdia where codigo_int = :vpac order by id"),
                                {{QStringLiteral("vpac"), codigoInt}});
}

data::Rows ResultEntryService::examRow(const QString &codigoInt, const QString &exam)
{
    return m_session.db().query(QStringLiteral("select obs, id, longo, dep, campo1, descricao, data from resultdia "
                                               "where codigo_int = :vpac and c_exame = :vexame order by id"),
                                examParams(codigoInt, exam));
}

data::Rows ResultEntryService::lines(const QString &codigoInt, const QString &exam, EntryScreen screen)
{
    // The text ends with a space so that the ORDER BY added below joins it cleanly.
    const QString select = QStringLiteral("select id, texto, resultado, unidade, normal, aparece, extenso from result "
                                          "where codigo_int = :vpac and c_exame = :vexame ");
    // Sorting by CONTROLE and then ID keeps lines with equal CONTROLE in the order they were
    // written.
    return m_session.db().query(select + (screen == EntryScreen::Requisition ? QStringLiteral("order by controle, id")
                                                                            : QStringLiteral("order by id")),
                                examParams(codigoInt, exam));
}

void ResultEntryService::logExamChosen(const QString &codigoInt, const QString &nome, const QString &exam)
{
    // The entry carries examChosenActivity(exam) and is appended without the result right and
    // outside any requisition write.
    session::ActivityLog(m_session.db()).append(session::userEntry(m_session, examChosenActivity(exam), codigoInt, nome));
}

QStringList ResultEntryService::rangeWarnings(const QString &exam, const QString &normal, const QString &value)
{
    const data::Rows limits = m_session.db().query(
        QStringLiteral("select first 1 lim, lsm from define where c_exame = :vexame and normal = :vtexto order by controle"),
        {{QStringLiteral("vexame"), exam}, {QStringLiteral("vtexto"), normal}});
    // No DEFINE row for this exam and reference text means no warnings at all.
    if (limits.isEmpty())
        return {};
    // Only the first matching DEFINE row by CONTROLE counts; its columns 0 and 1 (LIM, LSM) are
    // the limits handed to RangeWarning::check with the typed value.
    return RangeWarning::check(value, limits.value(0, 0), limits.value(0, 1));
}

QStringList ResultEntryService::storeLine(const QString &codigoInt, const QString &exam, qint64 lineId,
                                          const QString &value, EntryScreen screen)
{
    m_session.requireRight(kResultRight);
    // NORMAL is carried out of the lambda so that the warnings can be looked up after run returns.
    QString normal;
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        // The line must still belong to the exam: "Corrigir Laudo" on another workstation
        // recreates the lines under new ids, and the value then has nowhere to go.
        const data::Rows line = w.tx().query(
            QStringLiteral("select normal from result where id = :vid and codigo_int = :vpac and c_exame = :vexame"),
            {{QStringLiteral("vid"), lineId}, {QStringLiteral("vpac"), codigoInt}, {QStringLiteral("vexame"), exam}});
        // The Refusal thrown here comes before the update, so no value is written for a line that
        // was recreated.
        if (line.isEmpty())
            throw common::Refusal(QStringLiteral("As linhas do exame %1 foram refeitas em outra estação de trabalho. "
                                                 "Feche a tela e abra o exame de novo.").arg(exam));
        normal = line.text(0, QStringLiteral("NORMAL"));
        // Filtering by id alone is enough, because the select above has just confirmed that this
        // id belongs to this requisition and exam.
        w.tx().exec(QStringLiteral("update result set resultado = :vvalor where id = :vid"),
                    {{QStringLiteral("vvalor"), value}, {QStringLiteral("vid"), lineId}});
    });
    // Warnings are looked up after the write, through m_session.db(). The other screens get an
    // empty list even for an out-of-range value.
    return screen == EntryScreen::Requisition ? rangeWarnings(exam, normal, value) : QStringList{};
}

bool ResultEntryService::releaseAll(const QString &codigoInt, const QString &exam)
{
    m_session.requireRight(kResultRight);
    bool released = false;
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        w.tx().exec(QStringLiteral("update resultdia set dep = 'X' where codigo_int = :vpac and c_exame = :vexame"),
                    examParams(codigoInt, exam));
        // The count covers every exam of the requisition, and only DEP 'P' blocks. With three
        // exams and one other still 'P', LANCADO stays as it was and false is returned.
        released = w.tx().scalarInt(QStringLiteral("select count(*) from resultdia where codigo_int = :vpac and dep = 'P'"),
                                    {{QStringLiteral("vpac"), codigoInt}})
                   == 0;
        if (released)
            w.tx().exec(QStringLiteral("update paciente set lancado = 'X' where codigo_int = :vpac"),
                        {{QStringLiteral("vpac"), codigoInt}});
    });
    return released;
}

void ResultEntryService::markPending(const QString &codigoInt, const QString &exam, EntryScreen screen)
{
    m_session.requireRight(kResultRight);
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        // On the requisition's screen the requisition is marked pending together with the exam.
        if (screen == EntryScreen::Requisition) {
            w.tx().exec(QStringLiteral("update paciente set lancado = 'P' where codigo_int = :vpac"),
                        {{QStringLiteral("vpac"), codigoInt}});
            w.tx().exec(QStringLiteral("update resultdia set dep = 'P' where codigo_int = :vpac and c_exame = :vexame"),
                        examParams(codigoInt, exam));
        } else {
            // The by-exam screens leave PACIENTE untouched and set CAMPO1 as well.
            w.tx().exec(QStringLiteral("update resultdia set dep = 'P', campo1 = 'P' "
                                       "where codigo_int = :vpac and c_exame = :vexame"),
                        examParams(codigoInt, exam));
        }
    });
}

QList<HistoryLine> ResultEntryService::history(const QString &codigoInt, const QString &exam, EntryScreen screen)
{
    // Returns before any query, so these exams cost no lookup.
    if (withoutHistory(exam))
        return {};
    const data::Rows req = requisition(codigoInt);
    const data::Rows row = examRow(codigoInt, exam);
    // A missing requisition or exam row gives no history rather than an error.
    if (req.isEmpty() || row.isEmpty())
        return {};
    // The name is trimmed before the exact match, and the exam's DATA makes the search strictly
    // earlier, so results from the same date are left out.
    data::Params params{{QStringLiteral("vnome"), req.text(0, QStringLiteral("NOME")).trimmed()},
                        {QStringLiteral("vexame"), exam},
                        {QStringLiteral("vdata"), row.value(0, QStringLiteral("DATA"))}};
    // On the requisition's screen the same name is not enough: the patient code must match.
    const bool samePatient = screen == EntryScreen::Requisition;
    // :vpaciente is bound only when the statement below names it.
    if (samePatient)
        params.insert(QStringLiteral("vpaciente"), req.text(0, QStringLiteral("PACIENTE")));
    // Lines whose RESULTADO is a single blank are skipped. The GROUP BY folds rows repeating the
    // same text, result, unit and date, as when several PACIENTE rows share a name, into one line.
    const QString sql =
        QStringLiteral("select r.texto, r.resultado, r.unidade, r.data from paciente p "
                       "join result r on p.paciente = r.paciente "
                       "where p.nome = :vnome and (r.resultado <> ' ') and r.c_exame = :vexame and r.data < :vdata ")
        + (samePatient ? QStringLiteral("and p.paciente = :vpaciente ") : QString())
        + QStringLiteral("group by p.nome, r.c_exame, r.resultado, r.unidade, r.data, r.texto order by r.data desc");
    const data::Rows rows = m_session.db().query(sql, params);
    QList<HistoryLine> lines;
    // DATA becomes a QDate; the other columns are read as text.
    for (int r = 0; r < rows.size(); ++r)
        lines << HistoryLine{rows.text(r, QStringLiteral("TEXTO")), rows.text(r, QStringLiteral("RESULTADO")),
                             rows.text(r, QStringLiteral("UNIDADE")), rows.value(r, QStringLiteral("DATA")).toDate()};
    return lines;
}

QStringList ResultEntryService::release(const QString &codigoInt, const QString &exam, EntryScreen screen,
                                        const QString &obs, bool withHistory)
{
    m_session.requireRight(kResultRight);
    // History is read before the write and outside it, so it reflects the state before this
    // release; withHistory false skips the query entirely.
    const QList<HistoryLine> earlier = withHistory ? history(codigoInt, exam, screen) : QList<HistoryLine>{};
    // The note is built before the write from obs, the earlier lines and the session's name, and
    // it replaces OBS entirely below.
    const QString note = ReleaseNote::note(screen, obs, withHistory, earlier, m_session.nome());
    QString examName;
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        // Unlike releaseAll, this never touches PACIENTE.LANCADO, even when it releases the last
        // pending exam.
        w.tx().exec(QStringLiteral("update resultdia set dep = 'X', obs = :vobs where codigo_int = :vpac and c_exame = :vexame"),
                    {{QStringLiteral("vobs"), note}, {QStringLiteral("vpac"), codigoInt}, {QStringLiteral("vexame"), exam}});
        // The requisition's screen names the exam by its description, the two others by the
        // name its lines carry.
        examName = screen == EntryScreen::Requisition
            ? w.tx().scalar(QStringLiteral("select first 1 descricao from resultdia where codigo_int = :vpac and c_exame = :vexame"),
                            examParams(codigoInt, exam)).toString()
            : w.tx().scalar(QStringLiteral("select first 1 extenso from result where codigo_int = :vpac and c_exame = :vexame "
                                           "order by id"),
                            examParams(codigoInt, exam)).toString();
    });
    // Whether earlier results exist comes from the list read before the write.
    return ReleaseNote::messages(screen, examName, withHistory, !earlier.isEmpty());
}

void ResultEntryService::saveObservation(const QString &codigoInt, const QString &exam, const QString &obs)
{
    m_session.requireRight(kResultRight);
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        // Overwrites OBS only; DEP and LANCADO stay as they are.
        w.tx().exec(QStringLiteral("update resultdia set obs = :vobs where codigo_int = :vpac and c_exame = :vexame"),
                    {{QStringLiteral("vobs"), obs}, {QStringLiteral("vpac"), codigoInt}, {QStringLiteral("vexame"), exam}});
    });
}

} // namespace results

#pragma once

#include "results/FormulaRun.h"
#include "results/ReleaseNote.h"

#include "data/Rows.h"

#include <QString>
#include <QStringList>

namespace session { class Session; }

namespace results {

// Result entry without its screen: the requisition's header and exams, one exam's lines
// and observation, storing a typed line, the pending and released marks and the release
// note. Every write goes through the requisition's lock, so two workstations typing into
// different exams of one requisition never lose each other's values.
class ResultEntryService
{
public:
    explicit ResultEntryService(session::Session &session) : m_session(session) {}

    static QString chooseExam() { return QStringLiteral("Favor selecionar um exame!"); }
    static QString stillPending()
    {
        return QStringLiteral("Existe(m) exame(s) ainda pendente(s), não posso liberar a requisição!");
    }
    static QString requisitionReleased() { return QStringLiteral("Requisição liberada!"); }
    static QString observationSaved() { return QStringLiteral("Observação gravada com sucesso!"); }
    static QString checkReleased() { return QStringLiteral("Verifique se todos os exames foram liberados!"); }
    static QString examChosenActivity(const QString &exam) { return QStringLiteral("Lançou resultado do exame: ") + exam; }

    // The requisition (PACIENTE), one row or none.
    data::Rows requisition(const QString &codigoInt);
    // The requisition's exams (RESULTDIA), in the order they were ordered.
    data::Rows exams(const QString &codigoInt);
    // The exam's row: OBS, ID, LONGO, DEP, CAMPO1, DESCRICAO, DATA.
    data::Rows examRow(const QString &codigoInt, const QString &exam);
    // The exam's lines: ID, TEXTO, RESULTADO, UNIDADE, NORMAL, APARECE, EXTENSO; in report
    // order on the requisition's screen, in the order written on the two others.
    data::Rows lines(const QString &codigoInt, const QString &exam, EntryScreen screen);

    // The activity entry of an exam chosen on the requisition's screen.
    void logExamChosen(const QString &codigoInt, const QString &nome, const QString &exam);

    // Stores one line's value; on the requisition's screen answers the range warnings of
    // the value (shown after the write, never while the requisition is held).
    QStringList storeLine(const QString &codigoInt, const QString &exam, qint64 lineId, const QString &value,
                          EntryScreen screen);
    // The range warnings of a value on a line whose reference text is normal.
    QStringList rangeWarnings(const QString &exam, const QString &normal, const QString &value);

    // "Todos Lançados": the exam released; the requisition too when nothing is pending.
    // Answers whether the requisition was released.
    bool releaseAll(const QString &codigoInt, const QString &exam);
    // "Pendente" (requisition's screen: the requisition pending too) or "Pendência" (the
    // exam's CAMPO1 "P" too).
    void markPending(const QString &codigoInt, const QString &exam, EntryScreen screen);

    // Earlier results of the same patient and exam, newest first; never for "HC" or "EAS".
    // On the requisition's screen only those under the same patient code.
    QList<HistoryLine> history(const QString &codigoInt, const QString &exam, EntryScreen screen);
    // "Liberar" / "Lançado": the exam released with the note built from obs (the
    // observation as the screen shows it) and, when withHistory, the earlier results.
    // Answers the messages to show.
    QStringList release(const QString &codigoInt, const QString &exam, EntryScreen screen, const QString &obs,
                        bool withHistory);

    void saveObservation(const QString &codigoInt, const QString &exam, const QString &obs);

private:
    session::Session &m_session;
};

} // namespace results

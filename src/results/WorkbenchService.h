#pragma once

#include "data/Rows.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace session { class Session; }

namespace results {

// The daily results workbench without its screen: the requisitions registered on one day
// with their workflow flags, and the marks the technical staff move by hand on them
// (launched, released for printing, interface, printed) and on one exam (reset to blank
// lines, released for the partial print). Every write of a requisition goes through its
// lock, so two workstations on one requisition never undo each other half-way.
class WorkbenchService
{
public:
    explicit WorkbenchService(session::Session &session) : m_session(session) {}

    static QString noDate() { return QStringLiteral("Digite uma data válida!"); }
    static QString nobodyThatDay() { return QStringLiteral("Não temos paciente para data selecionada."); }
    static QString notAuthorised() { return QStringLiteral("Usuário não autorizado para liberar requisição!"); }
    static QString countText(int rows, const QString &typedDate)
    {
        return QString::number(rows) + QStringLiteral(" Paciente(s) cadastrado(s) para o dia ") + typedDate;
    }
    static QString correctQuestion(const QString &exam)
    {
        return QStringLiteral("Deseja corrigir o laudo de ") + exam
               + QStringLiteral("? Está ação deletará resultado lançado.");
    }
    static QString corrected(const QString &exam)
    {
        return QStringLiteral("O laudo do ") + exam + QStringLiteral(" corrigido com sucesso!");
    }

    // The columns a title click may order the day by, as the list shows them.
    static const QStringList &sortableColumns();
    // The requisitions registered that day (one row each), ordered by a column of
    // sortableColumns() or by code when none is given.
    data::Rows day(const QDate &date, const QString &orderBy = {}, bool ascending = true);

    // "Lançados": every listed requisition whose exams of that day are all released (or
    // that has none that day) becomes LANCADO "X"; one with a pending exam keeps its mark.
    void markLaunched(const QDate &date, const QStringList &codes);
    // "Todos Lançados (Sim/Não)": "P" becomes "X", anything else "P".
    void toggleLaunched(const QString &codigoInt);

    // "Visualizar Exames": the requisition's exams.
    data::Rows exams(const QString &codigoInt);

    // "Desmarcar Impressão" / "Desmarcar todos impressos".
    void clearPrinted(const QStringList &codes);
    // "Liberar Requisição" / "Bloquear Requisição": right LIB_RESULTADO; releasing stamps
    // DATA_EMISSAO with today.
    void setReleased(const QString &codigoInt, bool released, const QDate &today = QDate::currentDate());
    // The print screen's "Liberar Requisição": the same right, but a release for one print
    // leaves DATA_EMISSAO as the workbench's release stamped it.
    void releaseForPrint(const QString &codigoInt);
    // "Liberar/Bloquear todas Requisições": no right asked, DATA_EMISSAO left as it is.
    void setAllReleased(const QStringList &codes, bool released);
    // "Liberar/Bloquear Interface": right LIB_RESULTADO.
    void setInterface(const QString &codigoInt, bool waiting);
    // "Liberar/Bloquear todas Interface": no right asked.
    void setAllInterface(const QStringList &codes, bool waiting);

    // "Corrigir Laudo": the exam back to pending with blank lines from its definition, in
    // one transaction.
    void correctReport(const QString &codigoInt, const QString &exam);
    // "Liberar Resultado": marks the exam for the partial print (NET "X", DEP "X"), or
    // clears the mark (DEP left as it is).
    void toggleExamRelease(const QString &codigoInt, const QString &exam);

    // The day by exam: the exams ordered that day (C_EXAME, DESCRICAO, VEXAME the count),
    // by description.
    data::Rows examsOfDay(const QDate &date);
    // Everyone who has that exam that day: CODIGO_INT, PACIENTE, NOME (of the patient's
    // first requisition, empty when there is none, and then first), DATA, C_EXAME, LANCADO
    // (the exam's DEP), TEXTO of its first line and RESULTADO, the first line with a result.
    data::Rows patientsOfExam(const QDate &date, const QString &exam);

private:
    // Sets one flag of every listed requisition in one transaction.
    void setForAll(const QStringList &codes, const QString &column, const QString &value);

    session::Session &m_session;
};

} // namespace results

#pragma once

#include "reports/PrintJob.h"

#include <QString>

namespace session { class Session; }

namespace results {

// Long free-text reports ("L A U D O S"): the text written for one exam of a requisition
// (RESULTDIA.LONGO), the exam's model text in the catalog (EXAME.LONGO) and the report
// printed from it.
class LongReportService
{
public:
    explicit LongReportService(session::Session &session) : m_session(session) {}

    static QString onlyThisReport() { return QStringLiteral("Imprimir somente este Laudo ?"); }

    // The exam's name as the screen heads it: the ordered exam's DESCRICAO, or (opened from
    // the per-exam entry) the EXTENSO of its first result line.
    QString examName(const QString &codigoInt, const QString &exam, bool fromResultLine);
    QString text(const QString &codigoInt, const QString &exam);
    // The catalog's model text of the exam; empty when it has none.
    QString modelText(const QString &exam);
    void save(const QString &codigoInt, const QString &exam, const QString &text);
    // The report of the exam: "frlongo.fr3" (or "frlongo_ass.fr3" with signatures) with the
    // laboratory as longoLab and the exam's row with its requisition as Longo_result.
    // emailAllowed: the preview offers e-mail when the requisition has an address.
    reports::PrintJob printJob(const QString &codigoInt, const QString &exam, bool emailAllowed);

private:
    session::Session &m_session;
};

} // namespace results

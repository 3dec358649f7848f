/*
 * Gets the signed requisition job from ReportPrinting, builds the report and exports it as a PDF.
 * Only a TemplateError while building is caught and reported; any other failure reaches the
 * caller.
 */
#include "results/RequisitionPdf.h"

#include "results/ReportPrinting.h"

#include "common/Dialogs.h"
#include "reports/ReportBuilder.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/TemplateError.h"
#include "session/Session.h"

#include <QDir>
#include <QFileInfo>

namespace results {

bool RequisitionPdf::write(const QString &codigoInt, const QString &pdfPath)
{
    const reports::PrintJob job = ReportPrinting(m_session).signedRequisitionJob(codigoInt);
    reports::Report report;
    try {
        report = reports::buildReport(job);
    } catch (const reports::TemplateError &) {
        // A template that fails to build ends here, before any folder or file is touched.
        m_session.dialogs().error(notPrepared());
        return false;
    }
    QDir().mkpath(QFileInfo(pdfPath).absolutePath());
    reports::PdfExport::write(report, pdfPath);
    return true;
}

} // namespace results

#pragma once

#include <QString>

namespace session { class Session; }

namespace results {

// Writes a requisition's report to a PDF file without any window: the signed template
// with the rows of the single-requisition print (pending exams left out), for the report
// sent by e-mail or WhatsApp. An existing file is overwritten; the requisition is neither
// logged nor marked as printed.
class RequisitionPdf
{
public:
    explicit RequisitionPdf(session::Session &session) : m_session(session) {}

    static QString notPrepared() { return QStringLiteral("Erro ao preparar o relatório para exportação."); }

    // Returns false, after telling notPrepared(), when the template cannot be prepared. The
    // file's folder is created when missing; a file that cannot be written throws.
    bool write(const QString &codigoInt, const QString &pdfPath);

private:
    session::Session &m_session;
};

} // namespace results

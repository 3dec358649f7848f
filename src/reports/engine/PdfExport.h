#pragma once

#include "reports/engine/Document.h"

#include <QString>

#include <functional>

namespace reports {

// Writes a laid-out document to a compressed PDF with its fonts embedded.
class PdfExport
{
public:
    using Progress = std::function<void(int pagesDone)>;
    // Throws TemplateError when the file cannot be written.
    static void write(const Document &doc, const QString &path, const Progress &progress = {});
};

} // namespace reports

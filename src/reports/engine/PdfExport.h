#pragma once

#include "reports/engine/Document.h"
#include "reports/engine/PackedPages.h"
#include "reports/engine/Report.h"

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
    static void write(const PackedPages &pages, const QString &path, const Progress &progress = {});
    // Lays the report out and writes each page as soon as it is done, holding one page at a
    // time: for long prints (a day's reports) straight to a file.
    static void write(const Report &report, const QString &path, const Progress &progress = {});
};

} // namespace reports

#pragma once

#include "common/Dialogs.h"
#include "data/Rows.h"
#include "reports/DefinitionLimits.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace reports {

// What a printing screen hands to the report engine: the template file, the named
// datasets (rows already read) and the variables (plain values, never code).
struct PrintJob : PreviewRequest
{
    QString templatePath;               // LABORATO.RELATORIOS + file name
    QMap<QString, data::Rows> datasets; // by dataset name, e.g. "Logs"
    QVariantMap variables;              // by variable name
    QString title;                      // preview window title
    bool offerEmail = false;            // preview-button rule: the requisition has an address

    // Dataset of result rows whose bands get the result-range picture; empty: none.
    QString rangePictureDataset;
    // Where that picture finds the limits of lines printed without their own (the exam's
    // definition); null: such lines show the background only. Used while the job lives.
    std::shared_ptr<DefinitionLimits> definitionLimits;
    // File name offered by PDF export and e-mail, e.g. "RESULTADOS01-0000001234.pdf".
    QString pdfFileName;
    // Called by the e-mail button with the path of the report exported to PDF.
    std::function<void(const QString &pdfPath)> sendEmail;
};

} // namespace reports

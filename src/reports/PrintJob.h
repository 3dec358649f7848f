#pragma once

#include "data/Rows.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

namespace reports {

// What a printing screen hands to the report engine: the template file, the named
// datasets (rows already read) and the variables (plain values, never code).
struct PrintJob
{
    QString templatePath;               // LABORATO.RELATORIOS + file name
    QMap<QString, data::Rows> datasets; // by dataset name, e.g. "Logs"
    QVariantMap variables;              // by variable name
    QString title;                      // preview window title
    bool offerEmail = false;            // preview-button rule: the requisition has an address
};

} // namespace reports

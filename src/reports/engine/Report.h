#pragma once

#include "data/Rows.h"
#include "reports/engine/Document.h"
#include "reports/engine/Template.h"

#include <QMap>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace reports {

// The rows the layout is positioned on while a band prints.
class RowState
{
public:
    virtual ~RowState() = default;
    virtual const data::Rows *rows(const QString &dataset) const = 0;
    virtual int currentRow(const QString &dataset) const = 0;  // -1: none
    virtual QString bandDataset() const = 0;                   // empty outside data bands
};

// Extension points of a report: a variable lookup and a before-print step for objects.
// Each keeps an owner tag so that an extension does not chain itself twice.
struct ReportHooks
{
    using VariableLookup = std::function<std::optional<QVariant>(const QString &name, const RowState &rows)>;
    using BeforePrint = std::function<void(const ReportObject &object, const RowState &rows, PageItem &item)>;

    VariableLookup variable;
    const void *variableOwner = nullptr;
    BeforePrint beforePrint;
    const void *beforePrintOwner = nullptr;
};

// A template with the rows and values it prints.
struct Report
{
    Template tmpl;
    QMap<QString, data::Rows> datasets;
    QVariantMap variables;
    ReportHooks hooks;
};

} // namespace reports

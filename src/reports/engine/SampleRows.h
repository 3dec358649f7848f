#pragma once

#include "data/Rows.h"
#include "reports/engine/Template.h"

#include <QMap>

namespace reports {

// Rows for every field a template names, three per dataset, each value naming its column:
// what the designer previews a template with.
QMap<QString, data::Rows> sampleDatasets(const Template &tmpl);

} // namespace reports

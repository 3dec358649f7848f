#pragma once

#include "reports/DefinitionLimits.h"
#include "reports/PrintJob.h"
#include "reports/engine/Report.h"

#include <memory>

namespace reports {

// Turns a print job into a report ready for layout: loads the template (names compared
// without regard to letter case), hands over rows and variables and binds the
// result-range picture when the job asks for it. Throws TemplateError naming the path.
Report buildReport(const PrintJob &job);

// Where the result-range picture finds the limits of lines printed without their own;
// set once at start-up. Without it such lines show the background only.
void setDefinitionLimits(std::shared_ptr<DefinitionLimits> limits);

} // namespace reports

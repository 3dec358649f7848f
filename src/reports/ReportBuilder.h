#pragma once

#include "reports/PrintJob.h"
#include "reports/engine/Report.h"

namespace reports {

// Turns a print job into a report ready for layout: loads the template (names compared
// without regard to letter case), hands over rows and variables and binds the
// result-range picture when the job asks for it. Throws TemplateError naming the path.
Report buildReport(const PrintJob &job);

} // namespace reports

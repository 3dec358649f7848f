#pragma once

#include "reports/engine/Document.h"
#include "reports/engine/Report.h"

#include <functional>

namespace reports {

// The layout pass: a template with its rows and variables becomes pages of positioned items.
// No widgets; expression errors throw TemplateError naming the expression.
class Layout
{
public:
    using Progress = std::function<void(int pagesDone)>;
    static Document run(const Report &report, const Progress &progress = {});
};

} // namespace reports

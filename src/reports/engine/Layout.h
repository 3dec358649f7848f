#pragma once

#include "reports/engine/Document.h"
#include "reports/engine/PackedPages.h"
#include "reports/engine/Report.h"

#include <functional>

namespace reports {

// The layout pass: a template with its rows and variables becomes pages of positioned items.
// No widgets; expression errors throw TemplateError naming the expression.
class Layout
{
public:
    // Called after each page; returning false stops the layout, which then throws Cancelled.
    using Progress = std::function<bool(int pagesDone)>;
    struct Cancelled
    {
    };
    static Document run(const Report &report, const Progress &progress = {});

    // Lays out page by page, handing each finished page (its numbers filled in) to sink and
    // keeping none, so a long report needs the memory of one page. A template that prints or
    // tests the page count is laid out twice: first to count.
    using PageSink = std::function<void(Page &&page)>;
    static void stream(const Report &report, const PageSink &sink, const Progress &progress = {});

    // Lays out into packed pages, as the preview keeps a long report: one pass (two when a
    // condition reads the page count), the printed numbers filled in as pages are unpacked.
    static PackedPages pack(const Report &report, const Progress &progress = {});

    // Puts the page's number and the count into the texts that print them.
    static void numberPage(Page &page, int number, int total);
};

} // namespace reports

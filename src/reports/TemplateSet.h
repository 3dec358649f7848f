#pragma once

#include <QString>

namespace reports {

struct Template;

// The four sets of default templates the configuration offers, named by their folders:
// RELCOLOR marks a result out of range in red, RELMONO (for black-and-white printers,
// where red prints as grey) in bold with an arrow beside it, explained at the foot of the
// page; FULL prints the result-range picture beside each result, SIMPLE leaves it out.
//
// The templates that ship hold what every set prints, plus elements (bands or objects)
// meant for some sets only, marked only-in="mono", "colour", "full" or "simple" (several
// words: all must match). Installing a template for a set keeps that set's elements and
// drops the others, so each folder holds plain templates of its own.
struct TemplateSet
{
    bool mono = false;
    bool simple = false;

    // The set a folder's name says (RELMONO / SIMPLE, in any letter case); any other folder,
    // such as one typed in the configuration, gets the colour set with the picture.
    static TemplateSet forFolder(const QString &folder);

    void apply(Template &tmpl) const;
};

} // namespace reports

#pragma once

#include <QDate>
#include <QString>

namespace data { class Db; }

namespace bench {

// Copies of a seeded laboratory's newest paid requisitions (their exams, result lines and
// cash entries) dated into days after every seeded date. The seeds spread their
// requisitions over the same ten years, so a seeded day or month of the large laboratory
// holds a hundred times the work of the small one; a benchmark that must show that the
// years cost nothing measures on copied work of the same size on both. Made once per
// prefix and kept; the copies' codes start with the prefix.
struct CopiedWork
{
    QString prefix;   // at most 4 characters, e.g. "DIA-"
    QDate first;      // the first day; copy i is dated first + (i mod days)
    int days = 1;
    int requisitions = 0;

    void ensureIn(data::Db &db) const;
};

} // namespace bench

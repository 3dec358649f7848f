#pragma once

#include <QString>

namespace data { class Db; class Executor; }

namespace catalog {

// The demonstration laboratory: a clinical laboratory's catalog (sections, materials,
// tubes, about forty exams with their report lines, reference texts, limits and
// formulas, abbreviations, groups, two price tables, three plans, professionals, a
// company, and the stock's categories and suppliers) written into a database that has no
// exams yet. Loaded only on request.
class DemoCatalog
{
public:
    static QString refusalText();

    // Throws common::TextError with refusalText() when the database already has exams;
    // otherwise writes everything in one transaction and returns the number of exams.
    static int load(data::Db &db);

private:
    static void write(data::Executor &tx, const QString &codnet);
};

} // namespace catalog

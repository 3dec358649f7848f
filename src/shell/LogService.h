#pragma once

#include "data/PageQuery.h"
#include "reports/PrintJob.h"

#include <QDate>
#include <QStringList>

class Dialogs;
namespace data { class Executor; }

namespace shell {

// Listing, printing and purging the activity log of a period (both days included).
class LogService
{
public:
    explicit LogService(data::Executor &db) : m_db(db) {}

    // Columns of the grid, in order; a title click may sort by any of them.
    static const QStringList &columns();

    // False, after telling the user, when a date of the period is missing or invalid.
    static bool checkPeriod(const QDate &from, const QDate &to, Dialogs &dialogs);

    // The period's rows as a list read by pages: newest first, or by the clicked column
    // when it is one of columns().
    data::PageQuery query(const QDate &from, const QDate &to, const QString &orderColumn = {},
                          bool descending = false) const;
    // Every row of the period in that order.
    data::Rows list(const QDate &from, const QDate &to, const QString &orderColumn = {}, bool descending = false);
    // The dataset "Logs" for "frLogs.fr3", oldest first.
    reports::PrintJob printJob(const QDate &from, const QDate &to, const QString &templatePath);
    // Deletes the period's rows in one statement (a year of a busy laboratory's log took
    // minutes one row at a time, the screen frozen); returns how many went.
    int deletePeriod(const QDate &from, const QDate &to);

private:
    data::Executor &m_db;
};

} // namespace shell

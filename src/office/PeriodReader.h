#pragma once

#include "office/ReportSelection.h"

#include "data/Executor.h"

#include <QStringList>

namespace office {

// Reads a selection of a period a few days at a time (its :idata and :fdata set to each
// part in turn), telling progress after each part; a progress that answers false stops
// the reading with BillingReports::cancelled(). The parts follow one another in time, so
// rows ordered by day come out in the same order as one query would give.
class PeriodReader
{
public:
    PeriodReader(data::Executor &db, ReportPeriod period, ReportProgress progress, int daysPerPart);

    // Every part's rows, one after the other.
    data::Rows rows(const QString &sql, const data::Params &params) const;
    // Rows of a "group by" selection: the parts' rows with equal keys become one, whose
    // summed columns add up; ordered by the keys.
    data::Rows grouped(const QString &sql, const data::Params &params, const QStringList &keys,
                       const QStringList &summed) const;

private:
    template<typename Each>
    void forEachPart(const QString &sql, const data::Params &params, Each each) const;

    data::Executor &m_db;
    ReportPeriod m_period;
    ReportProgress m_progress;
    int m_daysPerPart;
};

} // namespace office

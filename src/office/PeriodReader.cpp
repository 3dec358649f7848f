/*
 * Splits a period into consecutive parts of m_daysPerPart days and runs the same query once per
 * part, with :idata and :fdata bound to that part's first and last day. Each result goes to a
 * callback. rows concatenates the parts. grouped merges rows whose key texts match across parts,
 * adds up their summed columns and then orders them by the keys through sortedByNames. The
 * progress callback is asked after each part.
 */
#include "office/PeriodReader.h"

#include "office/BillingReports.h"
#include "office/NameSort.h"

#include "common/UserError.h"

#include <QMap>

#include <algorithm>

namespace office {

// A part size below 1 becomes 1, so each loop step advances at least one day.
PeriodReader::PeriodReader(data::Executor &db, ReportPeriod period, ReportProgress progress, int daysPerPart)
    : m_db(db), m_period(period), m_progress(std::move(progress)), m_daysPerPart(std::max(1, daysPerPart))
{
}

template<typename Each>
void PeriodReader::forEachPart(const QString &sql, const data::Params &params, Each each) const
{
    const qint64 days = m_period.from.daysTo(m_period.to) + 1;
    // Ceiling division: 10 days in parts of 3 gives 4 parts (3, 3, 3 and 1 days).
    const int total = int((days + m_daysPerPart - 1) / m_daysPerPart);
    int done = 0;
    for (QDate start = m_period.from; start <= m_period.to; start = start.addDays(m_daysPerPart)) {
        data::Params part = params;
        part.insert(QStringLiteral("idata"), start);
        // The last part ends at the period's end instead of running past it.
        part.insert(QStringLiteral("fdata"), std::min(start.addDays(m_daysPerPart - 1), m_period.to));
        each(m_db.query(sql, part));
        if (m_progress && !m_progress(++done, total))
            throw common::Refusal(BillingReports::cancelled());
    }
}

data::Rows PeriodReader::rows(const QString &sql, const data::Params &params) const
{
    data::Rows all;
    forEachPart(sql, params, [&](const data::Rows &part) {
        // Columns come from the first part; a period whose start is after its end runs no part and
        // returns rows with no columns.
        if (all.columnCount() == 0)
            all = data::Rows(part.columns());
        for (int r = 0; r < part.size(); ++r)
            all.append(part.row(r));
    });
    return all;
}

data::Rows PeriodReader::grouped(const QString &sql, const data::Params &params, const QStringList &keys,
                                 const QStringList &summed) const
{
    data::Rows all;
    QMap<QStringList, int> rowOfKey;
    forEachPart(sql, params, [&](const data::Rows &part) {
        if (all.columnCount() == 0)
            all = data::Rows(part.columns());
        for (int r = 0; r < part.size(); ++r) {
            QStringList key;
            for (const QString &k : keys)
                key << data::Rows::textOf(part.value(r, k));
            // Keys compare as text, so a row merges only when every key column reads the same as
            // an earlier row's.
            const auto found = rowOfKey.constFind(key);
            if (found == rowOfKey.cend()) {
                rowOfKey.insert(key, all.size());
                all.append(part.row(r));
                continue;
            }
            for (const QString &s : summed) {
                const int c = all.indexOf(s);
                all.setValue(*found, c, all.value(*found, c).toDouble() + part.value(r, s).toDouble());
            }
        }
    });
    // Names in the order a Portuguese reader expects, letter case and accents aside.
    return sortedByNames(all, keys);
}

} // namespace office

/*
 * Sorts row indices with a Brazilian Portuguese collator that ignores case and compares digit runs
 * by value, then copies the rows in that order.
 */
#include "office/NameSort.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace office {

data::Rows sortedByNames(const data::Rows &rows, const QStringList &keys)
{
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    QList<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so rows equal on every key keep their input order, and an empty key list
    // leaves the order as given.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const QString &k : keys) {
            const int c = collator.compare(rows.text(a, k), rows.text(b, k));
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    data::Rows sorted(rows.columns());
    for (int i : order)
        sorted.append(rows.row(i));
    return sorted;
}

} // namespace office

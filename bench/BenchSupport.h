#pragma once

// What every benchmark needs: the time of a piece of work as the median of several runs, so
// one slow run on a busy machine does not decide the figure, and the two laboratories'
// figures printed side by side.

#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <vector>

namespace bench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds of one run of work.
template<typename F>
double elapsedMs(F &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// Milliseconds of one run of work, the median of at least runs of them and of as many more
// as fit in a third of a second (at most 200), so a step of a fraction of a millisecond is
// not decided by a handful of runs on a busy machine.
template<typename F>
double timed(F &&work, int runs = 9)
{
    std::vector<double> times;
    double spent = 0;
    while (int(times.size()) < runs || (spent < 300 && times.size() < 200)) {
        times.push_back(elapsedMs(work));
        spent += times.back();
    }
    return median(times);
}

// What one laboratory measured: milliseconds by operation, and the peak memory.
struct Figures
{
    std::map<QString, double> ms;
    long peakKb = -1;
};

// Prints each operation's time on the small and on the large laboratory, both peaks, and
// last "ratio R": the worst large-to-small ratio among the operations in inRatio.
inline void printComparison(QTextStream &out, const QString &header, const QStringList &operations,
                            const QStringList &inRatio, const Figures &small, const Figures &large)
{
    out << header << "\n";
    double ratio = 0;
    for (const QString &name : operations) {
        const double x = small.ms.at(name), y = large.ms.at(name);
        if (inRatio.contains(name))
            ratio = std::max(ratio, y / std::max(x, 0.05));
        out << "  " << name << ": " << QString::number(x, 'f', 2) << " / " << QString::number(y, 'f', 2) << "\n";
    }
    out << "peak memory: " << small.peakKb / 1024 << " MB / " << large.peakKb / 1024 << " MB\n";
    out << "ratio " << QString::number(ratio, 'f', 2) << "\n";
}

} // namespace bench

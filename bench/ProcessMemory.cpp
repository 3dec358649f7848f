#include "ProcessMemory.h"

#include <QFile>
#include <QString>

namespace bench {

namespace {

// Linux keeps the figures in /proc; elsewhere they are reported as unknown.
long statusField(const char *name)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

long peakMemoryKb() { return statusField("VmHWM"); }
long currentMemoryKb() { return statusField("VmRSS"); }

void resetPeakMemory()
{
    // Writing 5 to clear_refs starts the peak again from the current figure (Linux).
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace bench

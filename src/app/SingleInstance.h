#pragma once

#include <QLockFile>
#include <QString>

// Keeps a second copy of the program from starting on the same workstation: the
// first copy holds a lock file for as long as it runs.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &name);
    bool isFirst();

private:
    QLockFile m_lock;
};

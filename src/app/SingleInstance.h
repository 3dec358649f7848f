#pragma once

#include <QLockFile>
#include <QString>

// Keeps a second copy of the program from starting for the same user: the first copy
// holds a lock file for as long as it runs. The lock lives in the user's own runtime
// folder (or configuration folder), so other users of the machine are not counted and a
// killed copy's stale lock can always be taken over by its own user.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &name);
    bool isFirst();

    // The lock file for name in the current user's folder.
    static QString lockPath(const QString &name);

private:
    QLockFile m_lock;
};

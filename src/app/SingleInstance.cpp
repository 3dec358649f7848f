#include "SingleInstance.h"

#include <QDir>

SingleInstance::SingleInstance(const QString &name)
    : m_lock(QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock")))
{
    // The lock lives as long as the program; a lock whose owner died is still taken over.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::isFirst()
{
    return m_lock.tryLock(0);
}

#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

QString SingleInstance::lockPath(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".lock"));
}

SingleInstance::SingleInstance(const QString &name) : m_lock(lockPath(name))
{
    // The lock lives as long as the program; a lock whose owner died is still taken over.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::isFirst()
{
    return m_lock.tryLock(0);
}

#include "common/Latin1.h"

#include <QFile>
#include <QSaveFile>

namespace common {

qsizetype firstNonLatin1(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i).unicode() > 0xFF)
            return i;
    return -1;
}

QString readLatin1File(const QString &path, bool *ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? QString::fromLatin1(file.readAll()) : QString();
}

bool writeLatin1File(const QString &path, const QString &text, QString *errorText)
{
    const qsizetype bad = firstNonLatin1(text);
    if (bad >= 0) {
        if (errorText)
            *errorText = QStringLiteral("O caractere '%1' não pode ser gravado no arquivo %2.").arg(text.at(bad), path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) < 0 || !file.commit()) {
        if (errorText)
            *errorText = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace common

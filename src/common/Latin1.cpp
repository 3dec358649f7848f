/*
 * Keeps text inside Latin-1: finds the first character it cannot hold, names that character whole,
 * upper-cases without leaving the range, and reads or writes files one byte per character.
 * writeLatin1File checks with firstNonLatin1 and characterAt before anything reaches the disk.
 */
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

QString characterAt(QStringView text, qsizetype index)
{
    if (index < 0 || index >= text.size())
        return {};
    const bool pair = text.at(index).isHighSurrogate() && index + 1 < text.size()
        && text.at(index + 1).isLowSurrogate();
    return text.mid(index, pair ? 2 : 1).toString();
}

QString toUpperLatin1(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        // QChar::toUpper maps one unit to one unit; ß has no single capital and stays.
        out += (c.unicode() <= 0xFF && upper.unicode() > 0xFF) ? c : upper;
    }
    return out;
}

QString readLatin1File(const QString &path, bool *ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    // Every byte maps to one character, so any file that opens also decodes.
    return opened ? QString::fromLatin1(file.readAll()) : QString();
}

bool writeLatin1File(const QString &path, const QString &text, QString *errorText)
{
    const qsizetype bad = firstNonLatin1(text);
    if (bad >= 0) {
        if (errorText)
            *errorText = QStringLiteral("O caractere '%1' não pode ser gravado no arquivo %2.").arg(characterAt(text, bad), path);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) < 0 || !file.commit()) {
        if (errorText)
            *errorText = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace common

/*
 * Builds every exchange path from the root folder given at construction. These are each support
 * lab's envio folder and its resultado/Resultados.xml, the analysers' fixed interface.xml and
 * resultado folder, and processados inside that result folder.
 */
#include "exchange/ExchangeFolders.h"

#include "common/UserError.h"

#include <QDir>

namespace exchange {

QString ExchangeFolders::orderFolder(SupportLab lab) const
{
    return QDir(m_root).filePath(folderName(lab) + QStringLiteral("/envio"));
}

QString ExchangeFolders::resultFile(SupportLab lab) const
{
    return QDir(m_root).filePath(folderName(lab) + QStringLiteral("/resultado/Resultados.xml"));
}

QString ExchangeFolders::workListFile() const
{
    return QDir(m_root).filePath(QStringLiteral("equipamento/envio/interface.xml"));
}

QString ExchangeFolders::instrumentResultFolder() const
{
    return QDir(m_root).filePath(QStringLiteral("equipamento/resultado"));
}

QString ExchangeFolders::processedFolder() const
{
    return QDir(instrumentResultFolder()).filePath(QStringLiteral("processados"));
}

void ExchangeFolders::ensure(const QString &folder)
{
    // mkpath also succeeds when the folder already exists, so this only throws when the folder
    // cannot be created.
    if (!QDir().mkpath(folder))
        throw common::TextError(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(folder)));
}

} // namespace exchange

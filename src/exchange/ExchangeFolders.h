#pragma once

#include "exchange/SupportLab.h"

#include <QString>

namespace exchange {

// Where the exchanged files live, all under the installation's root folder (the setting
// pasta_raiz): <root>/alvaro/envio, <root>/alvaro/resultado/Resultados.xml, ... and the
// analysers' <root>/equipamento/envio/interface.xml and <root>/equipamento/resultado.
class ExchangeFolders
{
public:
    explicit ExchangeFolders(QString root) : m_root(std::move(root)) {}

    QString orderFolder(SupportLab lab) const;
    QString resultFile(SupportLab lab) const;
    QString workListFile() const;
    QString instrumentResultFolder() const;
    // Where an analyser's result file goes once its values are stored.
    QString processedFolder() const;

    // Creates the folder when missing; throws common::TextError in Portuguese when it cannot.
    static void ensure(const QString &folder);

private:
    QString m_root;
};

} // namespace exchange

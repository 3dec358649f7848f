#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace data { class Executor; }

namespace network {

// The professional and company lists the results web site keeps ("Atualizar Net"):
// CODNET + "med.xml" and CODNET + "emp.xml" in the publication folder.
class WebLists
{
public:
    enum class List { Professionals, Companies };

    WebLists(data::Executor &db, QString codnet, QString xmlFolder);

    QString filePath(List list) const;
    // Writes the list; returns how many rows it holds.
    int write(List list, const QDateTime &now) const;
    // The site's page that takes the file in.
    QUrl intakePage(List list, const QUrl &web) const;

private:
    data::Executor &m_db;
    QString m_codnet;
    QString m_folder;
};

} // namespace network

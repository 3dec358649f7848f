#pragma once

#include "data/Rows.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace data { class Db; }

namespace network {

// The Internet publication: every requisition released for the Internet (LIBERADO "S")
// written into one file, CODNET.xml, for the provider's site. A requisition counts as
// published (LIBERADO back to "N") only once the file that holds it has reached the
// server: a failed upload leaves every one pending and the file on disk for a later send.
class Publication
{
public:
    Publication(data::Db &db, QString codnet, QString xmlFolder);

    QString filePath() const;
    // The grid: code, name, registration date and professional of the released requisitions.
    data::Rows released() const;

    // Writes the file (replacing it only once it is whole); returns how many requisitions
    // it holds. Each requisition is read and written in turn, so memory does not grow with
    // the number of requisitions.
    int build(const QDateTime &now) const;

    // The requisition codes the file on disk holds.
    QStringList codesInFile() const;
    // After the file reached the server: its requisitions, those still released, become
    // published, all in one transaction. Returns how many changed.
    int markPublished() const;

    // The server page that takes the file in.
    static QUrl intakePage(const QUrl &web, const QString &codnet);

private:
    data::Db &m_db;
    QString m_codnet;
    QString m_folder;
};

} // namespace network

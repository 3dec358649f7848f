#pragma once

#include "session/ActivityLog.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace data { class Db; }

namespace network {

// The exchange between a collection post and the central laboratory, through files named
// CODNET + post + "PC.xml" (post to central) and "CP.xml" (central to post) in the
// installation's "postos" folder.
//
// Marks follow what reached the other side: the requisitions written into a file are
// marked (TRANSP "SIM") only by markSent(), called once the upload succeeded; a received
// file is read and checked whole before anything changes, then applied in one transaction.
class PostExchange
{
public:
    // user: the logged-in user for the activity log.
    PostExchange(data::Db &db, QString codnet, QString folder, QString user);

    QString requisitionFile(const QString &post) const; // ...PC.xml
    QString resultFile(const QString &post) const;      // ...CP.xml

    // At the post: writes the post's requisitions still to send; returns their codes.
    // Refuses when there is none.
    QStringList writeRequisitions(const QString &post, const QDateTime &now) const;
    // At the central: writes the result lines of the post's requisitions whose results
    // were not sent yet (a file with only the date and time when there is none).
    QStringList writeResults(const QString &post, const QDateTime &now) const;
    // After the upload of the file that holds them.
    void markSent(const QStringList &codes) const;

    // At the central: the post's requisitions, each replacing an earlier copy; a copy's
    // result lines already typed at the central are kept. Returns the import log.
    QString receiveRequisitions(const QString &post, const QString &postName) const;
    // At the post: each requisition's result lines replaced by those received.
    QString receiveResults(const QString &post, const QString &postName) const;

    static QString nothingToSend()
    {
        return QStringLiteral("Não foi possivel enviar para a Central. Libere as requisições para reenvio.");
    }

private:
    session::LogEntry entry(const QString &atividade, const QString &codint = {}, const QString &paciente = {}) const;

    data::Db &m_db;
    QString m_codnet;
    QString m_folder;
    QString m_user;
};

} // namespace network

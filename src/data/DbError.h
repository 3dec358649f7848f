#pragma once

#include "common/UserError.h"

#include <QList>
#include <QString>

namespace data {

// A failure of the database or of a value on its way to it, carrying the server's
// own text (or ours, in Portuguese, for a value we refuse before sending it).
class DbError : public common::UserError
{
public:
    explicit DbError(const QString &text, QList<qint64> codes = {}, QString otherTransaction = {})
        : common::UserError(text), m_codes(std::move(codes)), m_otherTransaction(std::move(otherTransaction)) {}

    const QList<qint64> &codes() const { return m_codes; }
    // The number of the transaction that holds or changed the row, when the server names it.
    const QString &otherTransaction() const { return m_otherTransaction; }
    bool hasCode(qint64 code) const { return m_codes.contains(code); }

    // Another transaction holds or changed the row: worth a retry.
    bool isConflict() const;
    // The wait for a row another transaction holds ran out (the lock timeout): the holder
    // is still at work, so waiting again would only freeze the screen longer.
    bool isLockTimeout() const;
    // The database file does not exist or cannot be opened.
    bool isMissingDatabase() const;

private:
    QList<qint64> m_codes;
    QString m_otherTransaction;
};

} // namespace data

#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

namespace data {

// A failure of the database or of a value on its way to it, carrying the server's
// own text (or ours, in Portuguese, for a value we refuse before sending it).
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &text, QList<qint64> codes = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_codes(std::move(codes)) {}

    const QString &text() const { return m_text; }
    const QList<qint64> &codes() const { return m_codes; }
    bool hasCode(qint64 code) const { return m_codes.contains(code); }

    // Another transaction holds or changed the row: worth a retry.
    bool isConflict() const;
    // The wait for a row another transaction holds ran out (the lock timeout): the holder
    // is still at work, so waiting again would only freeze the screen longer.
    bool isLockTimeout() const;
    // The database file does not exist or cannot be opened.
    bool isMissingDatabase() const;

private:
    QString m_text;
    QList<qint64> m_codes;
};

} // namespace data

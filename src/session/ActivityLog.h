#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace data { class Executor; }

namespace session {

class Session;

// One row of the activity log (LOGS).
struct LogEntry
{
    QString atividade;        // cut to 50 characters on the way in
    QString usuario;
    QString paciente;
    QString codint;
    QString codnet;
    QDate data = QDate::currentDate();
    QTime hora = QTime::currentTime();
};

// An entry of the logged-in user and this installation's network code, dated now.
LogEntry userEntry(const Session &session, const QString &atividade, const QString &codint, const QString &paciente);

// Appends rows to the activity log; every part of the system that records an
// action for accountability goes through here.
class ActivityLog
{
public:
    static constexpr int kMaxActivity = 50;

    // On the connection the row is committed at once; inside a Transaction it shares
    // the fate of the write it records.
    explicit ActivityLog(data::Executor &db) : m_db(db) {}

    void append(const LogEntry &entry);

private:
    data::Executor &m_db;
};

} // namespace session

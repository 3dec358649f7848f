#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace data { class Executor; }

namespace session {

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

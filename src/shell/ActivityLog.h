#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace data { class Db; class Transaction; }

namespace shell {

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

    explicit ActivityLog(data::Db &db) : m_db(db) {}

    void append(const LogEntry &entry);
    // Inside a larger write, so the row shares its fate.
    static void append(data::Transaction &tx, const LogEntry &entry);

private:
    data::Db &m_db;
};

} // namespace shell

#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace session { class Session; }

namespace reception {

// "Repetir": a new visit of the same patient with the exams of a chosen requisition.
class RepetitionService
{
public:
    explicit RepetitionService(session::Session &session) : m_session(session) {}

    // Creates, in one transaction, the new requisition (a code from the chosen
    // requisition's post counter, the patient's data, code and web password taken from
    // the patient's newest requisition), a copy of the chosen requisition's exams and
    // blank result lines; returns the new requisition code. Nothing stays behind when a
    // step fails, the post number included.
    QString repeat(const QString &codigoInt, const QDate &today = QDate::currentDate(),
                   const QTime &now = QTime::currentTime());

private:
    session::Session &m_session;
};

} // namespace reception

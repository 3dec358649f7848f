#pragma once

#include <QDate>
#include <QString>

namespace data { class Db; }
namespace session { class Session; }

namespace demo {

// The demonstration laboratory: the catalog, and a day of work registered the way the
// reception and the bench would have registered it, so that whoever opens the workbench
// sees requisitions at once. Loaded only on request, and only into a database that is
// empty or already the demonstration's.
class DemoLaboratory
{
public:
    // The user the demonstration's requisitions and log rows are written by (no login:
    // the loader is handed its rights; nobody can sign in with this name).
    static QString user() { return QStringLiteral("DEMO"); }
    // The log row that marks a database as the demonstration's.
    static QString loadedActivity() { return QStringLiteral("Laboratório de demonstração carregado"); }
    static QString notDemonstration();

    struct Outcome
    {
        int exams = 0;          // catalog exams loaded now (0: the catalog was there)
        int requisitions = 0;   // requisitions of the day registered now (0: the day was there)
    };
    // Loads the catalog into a database without exams, then registers the day unless the
    // demonstration already registered one that day. A database whose exams are not the
    // demonstration's is refused with notDemonstration() and left untouched.
    static Outcome create(data::Db &db, const QDate &today = QDate::currentDate());
};

// One day of the demonstration laboratory, through the reception's and the bench's own
// services: four requisitions (private and plan patients), exams ordered one by one and by
// group, results typed with their formula lines computed, one requisition released and
// paid, one with every result pending and a balance owed.
class DemoDay
{
public:
    explicit DemoDay(session::Session &session) : m_session(session) {}

    bool exists(const QDate &day);
    // Registers the day; returns the number of requisitions.
    int registerDay(const QDate &day);

private:
    QString registerPerson(const QString &name, const QString &sex, const QDate &birth, const QString &crm,
                           const QString &plan, const QDate &day);
    // Types the values into the exam's lines in report order (an empty value skips a line)
    // and computes its formula lines.
    void typeResults(const QString &code, const QString &exam, const QStringList &values);
    // Closes the account: a plan's at once; a private one receiving `received` (all of it
    // when negative) in cash.
    void pay(const QString &code, double received = -1);

    session::Session &m_session;
};

} // namespace demo

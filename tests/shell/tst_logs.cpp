/*
 * Tests log listing, deletion, printing and writing against a fresh test database that init seeds
 * with five activity rows on consecutive days. LogService::list and deletePeriod take a date
 * range. ActivityLog::append writes single rows, either directly on the database or inside a
 * data::Transaction. The tests read the logs table back directly to check what append stored, how
 * values are cut to their column widths, and whether a failed transaction leaves any row.
 */
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "data/Db.h"
#include "session/ActivityLog.h"
#include "shell/LogService.h"

#include <QTest>

using shell::LogService;

class TestLogs : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;
    data::Db &db() { return m_fixture->db(); }

    // Writes one row for a fixed user through ActivityLog, the same path the program uses.
    void log(const QDate &day, const QTime &time, const QString &what)
    {
        session::LogEntry e;
        e.data = day;
        e.hora = time;
        e.atividade = what;
        e.usuario = u"MARIA"_qs;
        session::ActivityLog(db()).append(e);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<TestDatabase>();
        // The first and last seeded rows fall just outside the middle three-day period, at most a
        // minute from its edges. The last day's row at 23:59:59 must still count, so the range
        // compares whole days.
        log(QDate(2026, 3, 9), QTime(23, 59), u"ANTES"_qs);
        log(QDate(2026, 3, 10), QTime(0, 0), u"PRIMEIRO DIA"_qs);
        log(QDate(2026, 3, 11), QTime(12, 0), u"MEIO"_qs);
        log(QDate(2026, 3, 12), QTime(23, 59, 59), u"ULTIMO DIA"_qs);
        log(QDate(2026, 3, 13), QTime(0, 0), u"DEPOIS"_qs);
    }
    void cleanup() { m_fixture.reset(); }

    void period_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("listed");
        // Listing is newest first, so the three inner rows come back last day first.
        QTest::newRow("both end days included") << QDate(2026, 3, 10) << QDate(2026, 3, 12)
                                                << QStringList{u"ULTIMO DIA"_qs, u"MEIO"_qs, u"PRIMEIRO DIA"_qs};
        QTest::newRow("one day") << QDate(2026, 3, 11) << QDate(2026, 3, 11) << QStringList{u"MEIO"_qs};
        // A reversed range lists nothing and deletes nothing.
        QTest::newRow("start after end") << QDate(2026, 3, 12) << QDate(2026, 3, 10) << QStringList{};
    }
    void period()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, listed);
        LogService service(db());
        const data::Rows rows = service.list(from, to);
        QStringList got;
        for (int i = 0; i < rows.size(); ++i)
            got << rows.text(i, u"ATIVIDADE"_qs);
        QCOMPARE(got, listed);
        // deletePeriod returns how many rows it removed, which must match what list showed for the
        // same range.
        QCOMPARE(service.deletePeriod(from, to), int(listed.size()));
        // Five rows were seeded, so the remainder is five minus those deleted.
        QCOMPARE(db().scalarInt(u"select count(*) from logs"_qs), 5 - listed.size());
    }

    void orderByClickedColumn_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("first");
        // Sorted ascending by ATIVIDADE, the three rows come as MEIO, PRIMEIRO DIA, ULTIMO DIA, so
        // MEIO is first.
        QTest::newRow("atividade ascending") << u"ATIVIDADE"_qs << false << u"MEIO"_qs;
        QTest::newRow("atividade descending") << u"ATIVIDADE"_qs << true << u"ULTIMO DIA"_qs;
        QTest::newRow("data ascending") << u"DATA"_qs << false << u"PRIMEIRO DIA"_qs;
        // Column text that is not a known column is not run as SQL. The order falls back to newest
        // first, and the count check below shows all five rows remain.
        QTest::newRow("unknown column keeps newest first") << u"1; delete from logs"_qs << false << u"ULTIMO DIA"_qs;
    }
    void orderByClickedColumn()
    {
        QFETCH(QString, column);
        QFETCH(bool, descending);
        QFETCH(QString, first);
        const data::Rows rows = LogService(db()).list(QDate(2026, 3, 10), QDate(2026, 3, 12), column, descending);
        QCOMPARE(rows.text(0, u"ATIVIDADE"_qs), first);
        QCOMPARE(db().scalarInt(u"select count(*) from logs"_qs), 5);
    }

    void printJobIsOldestFirst()
    {
        // The print job lists oldest first, the reverse of list, and places its rows under the
        // dataset named Logs.
        const reports::PrintJob job = LogService(db()).printJob(QDate(2026, 3, 10), QDate(2026, 3, 12), u"/t/frLogs.fr3"_qs);
        QCOMPARE(job.templatePath, u"/t/frLogs.fr3"_qs);
        const data::Rows rows = job.datasets.value(u"Logs"_qs);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.text(0, u"ATIVIDADE"_qs), u"PRIMEIRO DIA"_qs);
    }

    void invalidPeriod_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("accepted");
        // Any empty date rejects the period with one message; two valid dates pass without a
        // message.
        QTest::newRow("both empty") << QDate() << QDate() << false;
        QTest::newRow("start empty") << QDate() << QDate(2026, 3, 1) << false;
        QTest::newRow("both given") << QDate(2026, 3, 1) << QDate(2026, 3, 1) << true;
    }
    void invalidPeriod()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, accepted);
        ScriptedDialogs dialogs;
        QCOMPARE(LogService::checkPeriod(from, to, dialogs), accepted);
        QCOMPARE(dialogs.texts(), accepted ? QStringList() : QStringList{u"Data Inválida. Digite uma data válida!"_qs});
    }

    // A log row never makes the action it records fail: every text is cut to its column.
    void longValuesAreCutToTheirColumns_data()
    {
        // typed is the length of the value given and stored is the length expected in its column:
        // CODINT 20, PACIENTE 200, USUARIO 50, CODNET 4.
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("a cash document is wider than CODINT") << u"CODINT"_qs << 30 << 20;
        QTest::newRow("PACIENTE") << u"PACIENTE"_qs << 250 << 200;
        QTest::newRow("USUARIO") << u"USUARIO"_qs << 80 << 50;
        QTest::newRow("CODNET") << u"CODNET"_qs << 9 << 4;
        // A value exactly at the USUARIO limit of 50 is kept whole.
        QTest::newRow("a value that fits is kept whole") << u"USUARIO"_qs << 50 << 50;
    }
    void longValuesAreCutToTheirColumns()
    {
        QFETCH(QString, column);
        QFETCH(int, typed);
        QFETCH(int, stored);
        session::LogEntry e;
        // The fixed prefix lets the query below find this row, and the 60 extra characters make
        // the activity overlong as well.
        e.atividade = u"Exclusão do caixa: "_qs + QString(u"X"_qs).repeated(60);
        e.usuario = u"MARIA"_qs;
        const QString value = QString(u"V"_qs).repeated(typed);
        // Only the column under test gets the long value.
        if (column == u"CODINT"_qs)
            e.codint = value;
        else if (column == u"PACIENTE"_qs)
            e.paciente = value;
        else if (column == u"USUARIO"_qs)
            e.usuario = value;
        else
            e.codnet = value;
        session::ActivityLog(db()).append(e);
        const data::Rows row = db().query(u"select * from logs where atividade starting with 'Exclusão do caixa'"_qs);
        QCOMPARE(row.size(), 1);
        // Truncation keeps the start of the value; for example, 30 characters typed into CODINT
        // store the first 20.
        QCOMPARE(row.text(0, column), value.left(stored));
    }

    // The log row of a multi-step write shares its fate: a later failure leaves no row.
    void logRowInsideATransaction_data()
    {
        // laterStepFails chooses the step after the append: either inserting a null id into logs,
        // which must throw DbError, or an update that leaves laborato unchanged.
        QTest::addColumn<bool>("laterStepFails");
        QTest::addColumn<qint64>("rows");
        QTest::newRow("committed with the write") << false << qint64(1);
        QTest::newRow("a later failure leaves no log row") << true << qint64(0);
    }
    void logRowInsideATransaction()
    {
        QFETCH(bool, laterStepFails);
        QFETCH(qint64, rows);
        try {
            data::Transaction tx(db());
            session::LogEntry e;
            e.atividade = u"Exclusão do Paciente"_qs;
            // An ActivityLog built on the transaction writes through it, so its row shares the
            // commit or the rollback.
            session::ActivityLog(tx).append(e);
            tx.exec(laterStepFails ? u"insert into logs (id) values (null)"_qs
                                   : u"update laborato set codnet = codnet"_qs);
            // Not reached when the step above throws; the transaction is then destroyed without a
            // commit and no log row remains.
            tx.commit();
        } catch (const data::DbError &) {
            // Only the failing row is allowed to throw.
            QVERIFY(laterStepFails);
        }
        QCOMPARE(db().scalarInt(u"select count(*) from logs where atividade = 'Exclusão do Paciente'"_qs), rows);
    }

    void activityIsCutTo50Characters()
    {
        // The text is a 22-character prefix plus 100 characters of a repeated word, far past 50.
        log(QDate(2026, 1, 1), QTime(8, 0), u"Inclusão do Paciente: "_qs + QString(u"JOSÉ "_qs).repeated(20));
        const QString stored = db().scalar(u"select atividade from logs where data = '2026-01-01'"_qs).toString();
        QCOMPARE(stored.size(), 50);
        // The cut keeps the beginning, so the prefix and the first word survive.
        QVERIFY(stored.startsWith(u"Inclusão do Paciente: JOSÉ"_qs));
    }
};

QTEST_GUILESS_MAIN(TestLogs)
#include "tst_logs.moc"

/*
 * Runs a day's print on one workstation while another workstation blocks one of the day's two
 * requisitions, against a real database server. The blocking thread pauses its write at a chosen
 * moment through the RequisitionWrite pause hook and signals the main thread with semaphores. The
 * printing thread then starts, and the main thread waits until the print has finished or another
 * connection has an active statement, then lets the block go on. The test passes when both threads
 * report no error, the unblocked requisition is marked printed, and the blocked one ends up
 * blocked and not marked printed.
 */
#include "ErrorText.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "WorkstationSession.h"

#include "results/ReportPrinting.h"
#include "results/WorkbenchService.h"

#include "data/DatabaseSetup.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/Session.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace results;

namespace {

const QDate kDay(2026, 3, 2);
using Moment = data::RequisitionWrite::Moment;

// The day on the loopback server: two launched, released, paid requisitions with one
// released exam each, and a user who may release and block.
struct ServerDay
{
    // The temporary folder holds the database file for the server, so it must outlive every
    // connection opened from these settings.
    QTemporaryDir dir;
    data::ConnectionSettings settings;

    ServerDay()
    {
        settings = TestDatabase::createOnServer(dir, u"impressao.fdb"_qs);
        data::Db db(settings);
        data::DatabaseSetup::prepare(db, data::InitialValues{});
        db.exec(u"insert into senhas (usuario, nome, resultado, lib_resultado) values ('ANA', 'ANA', 'S', 'S')"_qs);
        db.exec(u"update laborato set ordem = 'CADASTRO', usar_assinatura = '.'"_qs);
        // Both requisitions are launched, released and paid, and each has one GLI exam marked 'X'
        // with a typed result, so either one qualifies for the day's print.
        for (const QString &code : {u"001-0000000001"_qs, u"001-0000000002"_qs}) {
            db.exec(u"insert into paciente (codigo_int, nome, d_cadastro, liberado, pago, lancado) "
                    u"values (:c, 'MARIA', :d, 'S', 'SIM', 'X')"_qs,
                    {{u"c"_qs, code}, {u"d"_qs, kDay}});
            db.exec(u"insert into resultdia (codigo_int, c_exame, descricao, data, dep) values (:c, 'GLI', 'GLI', :d, 'X')"_qs,
                    {{u"c"_qs, code}, {u"d"_qs, kDay}});
            db.exec(u"insert into result (codigo_int, c_exame, controle, resultado) values (:c, 'GLI', 1, '90')"_qs,
                    {{u"c"_qs, code}});
        }
    }
};

// A list state as a search of the day would leave it: two rows, loaded, date entered, with the
// first requisition current.
ReportPrinting::ListState listed()
{
    ReportPrinting::ListState list;
    list.loaded = true;
    list.rows = 2;
    list.dateEntered = true;
    list.code = u"001-0000000001"_qs;
    return list;
}

} // namespace

// Printing a day while another workstation blocks one of its requisitions: the printed mark
// is decided under each requisition's lock, so a requisition blocked meanwhile is not marked
// printed (and the next "Imprimir Todos" after its release prints it).
class TestPrintRaces : public QObject
{
    Q_OBJECT
private slots:
    void blockedWhileThePrintIsMarked_data()
    {
        QTest::addColumn<int>("moment"); // where the blocking workstation holds its write
        QTest::newRow("block holding its lock, nothing written yet") << int(Moment::Locked);
        QTest::newRow("block written, not committed") << int(Moment::Committing);
    }
    void blockedWhileThePrintIsMarked()
    {
        if (!TestDatabase::serverAvailable())
            QSKIP("KESTROVA_TEST_SERVER is not set (scripts/test.sh starts a server and sets it)");
        QFETCH(int, moment);
        ServerDay day;
        const QString blocked = u"001-0000000002"_qs;

        // holding tells the main thread that the blocker has reached its pause, or has finished;
        // release lets the paused blocker continue.
        QSemaphore holding, release;
        QString blockError;
        std::thread holder([&] {
            WorkstationSession w(day.settings);
            // The hook is called at each write moment, and only the moment under test blocks the
            // thread. It is cleared afterwards so that later writes in this thread do not pause.
            data::RequisitionWrite::setPause([&](Moment now) {
                if (int(now) != moment)
                    return;
                holding.release();
                release.acquire();
            });
            blockError = errorOf([&] { WorkbenchService(w.session).setReleased(blocked, false); });
            data::RequisitionWrite::setPause({});
            // holding is released again after the write, so the main thread is not left waiting
            // when the chosen moment never came.
            holding.release();
        });
        QVERIFY(holding.tryAcquire(1, 20000));

        std::atomic<bool> printDone = false;
        QString printError;
        std::thread printer([&] {
            WorkstationSession w(day.settings);
            w.dialogs.answer(true);
            printError = errorOf([&] { ReportPrinting(w.session).printDay(kDay, u"02/03/2026"_qs, listed()); });
            printDone = true;
        });
        data::Db monitor(day.settings);
        // Waits up to 20 seconds for the printer to finish, or for a connection other than this
        // monitor to have an active statement (mon$state 1), which is taken as the printer running
        // into the blocked requisition's lock.
        QTRY_VERIFY_WITH_TIMEOUT(printDone || monitor.scalarInt(u"select count(*) from mon$statements where mon$state = 1 "
                                                                "and mon$attachment_id <> current_connection"_qs) > 0,
                                 20000);
        // Only now is the blocker let go, so its write completes while the print is still in
        // progress or has already finished.
        release.release();
        holder.join();
        printer.join();
        QCOMPARE(blockError, QString());
        QCOMPARE(printError, QString());

        data::Db db(day.settings);
        auto flag = [&](const QString &code, const char *column) {
            return data::Rows::textOf(db.scalar(u"select %1 from paciente where codigo_int = :c"_qs.arg(QString::fromLatin1(column)),
                                                {{u"c"_qs, code}}));
        };
        QCOMPARE(flag(u"001-0000000001"_qs, "IMPRESSO"), u"S"_qs);
        QCOMPARE(flag(blocked, "LIBERADO"), u"N"_qs);
        QCOMPARE(flag(blocked, "IMPRESSO"), QString());
    }
};

QTEST_GUILESS_MAIN(TestPrintRaces)
#include "tst_printraces.moc"

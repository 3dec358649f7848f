#include "TestDatabase.h"
#include "WorkstationSession.h"

#include "exchange/InstrumentService.h"
#include "exchange/SupportLabService.h"

#include "data/DatabaseSetup.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <thread>

using namespace exchange;

namespace {

const QString kReq = u"001-0000000001"_qs;

// A laboratory on the loopback server with one requisition pending for DB and waiting for
// the analysers.
struct ServerLab
{
    QTemporaryDir dir;
    QTemporaryDir root;
    data::ConnectionSettings settings;

    ServerLab()
    {
        settings = TestDatabase::createOnServer(dir, u"troca.fdb"_qs);
        data::Db db(settings);
        data::DatabaseSetup::prepare(db, data::InitialValues{});
        db.exec(u"insert into senhas (usuario, nome, resultado, mapas) values ('ANA', 'ANA', 'S', 'S')"_qs);
        db.exec(u"insert into paciente (codigo_int, nome, labdb, envdb, interfc) values (:c, 'ANA', 'SIM', 'NÃO', 'S')"_qs,
                {{u"c"_qs, kReq}});
        db.exec(u"insert into resultdia (codigo_int, c_exame, db) values (:c, 'GLI', 'SIM')"_qs, {{u"c"_qs, kReq}});
    }
};

// Runs action on another thread (the second workstation) while held stays open, then
// commits or rolls held back and waits for action; the error action ended with, if any.
QString whileHeld(data::Transaction &held, bool commit, const std::function<void()> &action)
{
    QString error;
    std::thread other([&] {
        try {
            action();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
    });
    QTest::qWait(1500); // the second is waiting for the row by now
    if (commit)
        held.commit();
    else
        held.rollback();
    other.join();
    return error;
}

} // namespace

// Two workstations: the second exports while the first still holds the requisition
// (another export, or any requisition write), over the loopback server.
class TestExchangeRaces : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!TestDatabase::serverAvailable())
            QSKIP("KESTROVA_TEST_SERVER is not set (scripts/test.sh starts a server and sets it)");
    }

    // The second export waits for the first workstation and decides on what it left: a
    // requisition the first one sent is not sent again; one it left pending is sent.
    void exportWaitsForTheOther_data()
    {
        QTest::addColumn<bool>("firstCommits");
        QTest::addColumn<int>("sentBySecond");
        QTest::newRow("first workstation sent it: not repeated") << true << 0;
        QTest::newRow("first workstation gave up: sent by the second") << false << 1;
    }
    void exportWaitsForTheOther()
    {
        QFETCH(bool, firstCommits);
        QFETCH(int, sentBySecond);
        ServerLab lab;
        WorkstationSession first(lab.settings), second(lab.settings);
        data::Transaction held(first.db);
        data::RequisitionWrite::lockIn(held, kReq);
        held.exec(u"update paciente set envdb = 'SIM' where codigo_int = :c"_qs, {{u"c"_qs, kReq}});

        ExportOutcome out;
        const QString error = whileHeld(held, firstCommits, [&] {
            out = SupportLabService(second.session, ExchangeFolders(lab.root.path())).exportOrders(SupportLab::Db);
        });
        QCOMPARE(error, QString());
        QCOMPARE(out.requisitions, sentBySecond);
        QCOMPARE(second.db.scalar(u"select envdb from paciente where codigo_int = :c"_qs, {{u"c"_qs, kReq}}).toString(), u"SIM"_qs);
    }

    // The same for the analysers' work list.
    void workListWaitsForTheOther()
    {
        ServerLab lab;
        WorkstationSession first(lab.settings), second(lab.settings);
        data::Transaction held(first.db);
        data::RequisitionWrite::lockIn(held, kReq);
        held.exec(u"update paciente set interfc = 'N' where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
        WorkListOutcome out;
        const QString error = whileHeld(held, true, [&] {
            out = InstrumentService(second.session, ExchangeFolders(lab.root.path())).sendWorkList();
        });
        QCOMPARE(error, QString());
        QCOMPARE(out.requisitions, 0);
    }
};

QTEST_GUILESS_MAIN(TestExchangeRaces)
#include "tst_exchangeraces.moc"

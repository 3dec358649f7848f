#include "TestDatabase.h"

#include "data/Counters.h"
#include "data/DatabaseSetup.h"
#include "data/Db.h"

#include <QDir>
#include <QSet>
#include <QTest>

#include <thread>

// Two workstations drawing numbers at once must never receive the same one.
class TestCounters : public QObject
{
    Q_OBJECT

    static constexpr int kWorkers = 2;
    static constexpr int kDraws = 150;

    // Each worker has its own connection, as a workstation would.
    static QList<qint64> drawInParallel(const data::ConnectionSettings &settings,
                                        const std::function<qint64(data::Db &)> &draw)
    {
        QList<QList<qint64>> got(kWorkers);
        QList<QString> errors(kWorkers);
        std::vector<std::thread> threads;
        for (int w = 0; w < kWorkers; ++w) {
            threads.emplace_back([&, w] {
                try {
                    data::Db db(settings);
                    for (int i = 0; i < kDraws; ++i)
                        got[w] << draw(db);
                } catch (const data::DbError &e) {
                    errors[w] = e.text();
                }
            });
        }
        for (auto &t : threads)
            t.join();
        QList<qint64> all;
        for (int w = 0; w < kWorkers; ++w) {
            if (!errors[w].isEmpty())
                qWarning("worker %d: %s", w, qPrintable(errors[w]));
            all += got[w];
        }
        return all;
    }

    static void checkDistinctAndComplete(const QList<qint64> &numbers, qint64 start)
    {
        QCOMPARE(numbers.size(), kWorkers * kDraws);
        const QSet<qint64> distinct(numbers.begin(), numbers.end());
        QCOMPARE(distinct.size(), numbers.size());
        QCOMPARE(*std::min_element(numbers.begin(), numbers.end()), start + 1);
        QCOMPARE(*std::max_element(numbers.begin(), numbers.end()), start + kWorkers * kDraws);
    }

    void runCounters(const data::ConnectionSettings &settings)
    {
        data::Db db(settings);
        const qint64 codlab = db.scalarInt(u"select codlab from codigos"_qs);
        const qint64 posto = db.scalarInt(u"select co_pacient from posto where co_posto = '001'"_qs);
        db.close();

        checkDistinctAndComplete(
            drawInParallel(settings, [](data::Db &d) { return data::nextCounter(d, data::Counter::CodLab); }),
            codlab);
        checkDistinctAndComplete(
            drawInParallel(settings, [](data::Db &d) { return data::nextPostNumber(d, u"001"_qs); }), posto);
    }

private slots:
    void embeddedConnections()
    {
        TestDatabase fixture;
        fixture.db().close();
        runCounters(fixture.settings());
    }

    // The path a laboratory's network of workstations takes: a Firebird server on loopback.
    void serverConnections()
    {
        if (!TestDatabase::serverAvailable())
            QSKIP("KESTROVA_TEST_SERVER is not set (scripts/test.sh starts a server and sets it)");
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::WriteOther | QFile::ExeOther);
        const data::ConnectionSettings settings = TestDatabase::serverSettings(QDir(dir.path()).filePath(u"server.fdb"_qs));
        data::Db::createDatabase(settings);
        {
            data::Db db(settings);
            data::DatabaseSetup::prepare(db, data::InitialValues{});
        }
        runCounters(settings);
    }

    // A workstation drawing a number while another holds the row: a bounded wait ending
    // in Portuguese, and the number once the row is free again.
    void heldCounterRowIsReportedInPortuguese_data()
    {
        QTest::addColumn<QString>("hold");
        QTest::addColumn<int>("counter"); // -1: the post's number
        QTest::addColumn<QString>("numbering");
        QTest::newRow("CODIGOS.CODLAB") << u"update codigos set codlab = codlab"_qs << int(data::Counter::CodLab)
                                        << u"RGLAB"_qs;
        QTest::newRow("CODIGOS.ORCAM") << u"update codigos set orcam = orcam"_qs << int(data::Counter::Orcam)
                                       << u"orçamentos"_qs;
        QTest::newRow("POSTO.CO_PACIENT") << u"update posto set co_pacient = co_pacient where co_posto = '001'"_qs
                                          << -1 << u"posto 001"_qs;
    }
    void heldCounterRowIsReportedInPortuguese()
    {
        QFETCH(QString, hold);
        QFETCH(int, counter);
        QFETCH(QString, numbering);
        TestDatabase fixture;
        auto draw = [&](data::Db &db) {
            return counter < 0 ? data::nextPostNumber(db, u"001"_qs) : data::nextCounter(db, data::Counter(counter));
        };
        auto holder = fixture.connectAgain();
        auto held = std::make_unique<data::Transaction>(*holder);
        held->exec(hold);

        fixture.db().setLockTimeout(1);
        QString error;
        try {
            draw(fixture.db());
        } catch (const data::DbError &e) {
            error = e.text();
        }
        QVERIFY2(error.contains(u"Outra estação de trabalho"_qs) && error.contains(numbering)
                     && error.contains(u"tente novamente"_qs),
                 qPrintable(error));

        held.reset();
        QVERIFY(draw(fixture.db()) > 0);
    }

    void missingPostIsReported()
    {
        TestDatabase fixture;
        QVERIFY_THROWS_EXCEPTION(data::DbError, data::nextPostNumber(fixture.db(), u"NOPE"_qs));
    }
};

QTEST_GUILESS_MAIN(TestCounters)
#include "tst_counters.moc"

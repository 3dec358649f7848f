/*
 * Checks the database counters and per-post numbers that workstations draw from. Each draw must
 * return the stored value plus one and change no other counter. Two threads, each with its own
 * connection, draw in parallel against both the embedded database and a loopback server, and the
 * results must be distinct and gap-free. When another connection holds the counter row, a draw
 * must give up after one lock wait with a Portuguese message, then succeed once the row is free.
 */
#include "TestDatabase.h"

#include "data/Counters.h"
#include "data/DatabaseSetup.h"
#include "data/Db.h"

#include <QDir>
#include <QMap>
#include <QSet>
#include <QTest>

#include <thread>

// Two workstations drawing numbers at once must never receive the same one.
class TestCounters : public QObject
{
    Q_OBJECT

    static constexpr int kWorkers = 2;
    // Two workers drawing 150 each gives 300 numbers per run.
    static constexpr int kDraws = 150;

    // Each worker has its own connection, as a workstation would.
    static QList<qint64> drawInParallel(const data::ConnectionSettings &settings,
                                        const std::function<qint64(data::Db &)> &draw)
    {
        // Each thread writes only its own slot, indexed by w, so the lists need no locking and are
        // read only after every join.
        QList<QList<qint64>> got(kWorkers);
        QList<QString> errors(kWorkers);
        std::vector<std::thread> threads;
        for (int w = 0; w < kWorkers; ++w) {
            // Everything is captured by reference except w, which is copied so each thread keeps
            // its own index.
            threads.emplace_back([&, w] {
                try {
                    data::Db db(settings);
                    for (int i = 0; i < kDraws; ++i)
                        got[w] << draw(db);
                } catch (const data::DbError &e) {
                    // A database error ends that worker's loop. Its numbers drawn so far still
                    // count, so the loss surfaces as a size mismatch in checkDistinctAndComplete.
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

    // Given 300 numbers that are all distinct, with minimum start + 1 and maximum start + 300,
    // there can be no gap. For a stored counter of 40, the draws must be exactly 41 to 340.
    static void checkDistinctAndComplete(const QList<qint64> &numbers, qint64 start)
    {
        QCOMPARE(numbers.size(), kWorkers * kDraws);
        const QSet<qint64> distinct(numbers.begin(), numbers.end());
        QCOMPARE(distinct.size(), numbers.size());
        QCOMPARE(*std::min_element(numbers.begin(), numbers.end()), start + 1);
        QCOMPARE(*std::max_element(numbers.begin(), numbers.end()), start + kWorkers * kDraws);
    }

    // Every counter and post number, by the column that holds it.
    static QMap<QString, qint64> counters(data::Db &db)
    {
        // Keys are built from the returned column names, which come back upper case, e.g.
        // "CODIGOS.CODLAB", to match the data rows' labels.
        const data::Rows codigos = db.query(u"select codlab, orcam, empresa from codigos"_qs);
        QMap<QString, qint64> all;
        for (const QString &column : codigos.columns())
            all.insert(u"CODIGOS."_qs + column, codigos.value(0, column).toLongLong());
        const data::Rows posts = db.query(u"select co_posto, co_pacient from posto"_qs);
        for (int i = 0; i < posts.size(); ++i)
            all.insert(u"POSTO.CO_PACIENT "_qs + posts.text(i, u"CO_POSTO"_qs), posts.value(i, u"CO_PACIENT"_qs).toLongLong());
        return all;
    }

    void runCounters(const data::ConnectionSettings &settings)
    {
        data::Db db(settings);
        // The starting values are read first, and the connection is closed before the workers
        // connect.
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
        // The fixture's own connection is closed, so during the draws only the two workers'
        // connections are open.
        fixture.db().close();
        runCounters(fixture.settings());
    }

    // The path a laboratory's network of workstations takes: a Firebird server on loopback.
    void serverConnections()
    {
        if (!TestDatabase::serverAvailable())
            QSKIP("KESTROVA_TEST_SERVER is not set (scripts/test.sh starts a server and sets it)");
        QTemporaryDir dir;
        const data::ConnectionSettings settings = TestDatabase::createOnServer(dir, u"server.fdb"_qs);
        {
            data::Db db(settings);
            // The scope closes this connection before runCounters reads the starting values.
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
            // A counter of -1 draws post 001's number; anything else is cast to the data::Counter
            // it names.
            return counter < 0 ? data::nextPostNumber(db, u"001"_qs) : data::nextCounter(db, data::Counter(counter));
        };
        auto holder = fixture.connectAgain();
        auto held = std::make_unique<data::Transaction>(*holder);
        // Updating a column to itself changes nothing but locks the row inside the still-open
        // transaction on the second connection.
        held->exec(hold);

        fixture.db().setLockTimeout(1);
        // lockWaits is read before and after, so only the draw's own waits are counted.
        const qint64 waitsBefore = TestDatabase::lockWaits(fixture.db());
        QString error;
        try {
            draw(fixture.db());
        } catch (const data::DbError &e) {
            error = e.text();
        }
        QVERIFY2(error.contains(u"Outra estação de trabalho"_qs) && error.contains(numbering)
                     && error.contains(u"tente novamente"_qs),
                 qPrintable(error));
        // One lock timeout ends the wait: waiting it out again would keep the screen frozen.
        QCOMPARE(TestDatabase::lockWaits(fixture.db()) - waitsBefore, 1);

        // Ending the holding transaction without commit frees the row, and the same draw must now
        // return a positive number.
        held.reset();
        QVERIFY(draw(fixture.db()) > 0);
    }

    // Each counter raises its own column and nothing else: a quote must not take a
    // patient's number, nor a post's number another post's.
    void drawRaisesItsOwnCounterOnly_data()
    {
        QTest::addColumn<int>("counter"); // -1: the number of post 001
        QTest::addColumn<QString>("column");
        QTest::newRow("patients") << int(data::Counter::CodLab) << u"CODIGOS.CODLAB"_qs;
        QTest::newRow("quotes") << int(data::Counter::Orcam) << u"CODIGOS.ORCAM"_qs;
        QTest::newRow("companies") << int(data::Counter::Empresa) << u"CODIGOS.EMPRESA"_qs;
        QTest::newRow("requisitions of post 001") << -1 << u"POSTO.CO_PACIENT 001"_qs;
    }
    void drawRaisesItsOwnCounterOnly()
    {
        QFETCH(int, counter);
        QFETCH(QString, column);
        TestDatabase fixture;
        data::Db &db = fixture.db();
        // Apart from one another, so that a number from the wrong column shows as well.
        db.exec(u"update codigos set codlab = 100, orcam = 200, empresa = 300"_qs);
        db.exec(u"update posto set co_pacient = 400 where co_posto = '001'"_qs);
        // A second post with its own number, 500, catches a post draw that touched more than post
        // 001.
        db.exec(u"insert into posto (co_posto, no_posto, co_pacient, codposto) values ('002', 'OUTRO', 500, 2)"_qs);
        QMap<QString, qint64> expected = counters(db);
        QVERIFY(expected.contains(column));
        // The expected state is the starting one with only the drawn column raised by one. A quote
        // draw, for example, expects 201 returned and every other entry unchanged.
        ++expected[column];

        const qint64 drawn = counter < 0 ? data::nextPostNumber(db, u"001"_qs) : data::nextCounter(db, data::Counter(counter));
        QCOMPARE(drawn, expected.value(column));
        QCOMPARE(counters(db), expected);
    }

    void missingPostIsReported()
    {
        TestDatabase fixture;
        // An unknown post code raises DbError rather than returning a number.
        QVERIFY_THROWS_EXCEPTION(data::DbError, data::nextPostNumber(fixture.db(), u"NOPE"_qs));
    }
};

QTEST_GUILESS_MAIN(TestCounters)
#include "tst_counters.moc"

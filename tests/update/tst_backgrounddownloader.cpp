/*
 * Checks three things about updates. BackgroundDownloader must keep the calling thread's event
 * loop running while a deliberately slow Downloader writes its blocks. A progress callback
 * answering false must end the transfer with the cancel text. systemFiles::replaceKeeping must
 * swap the program file while keeping the old one under a second name. A 5 ms timer counting ticks
 * shows whether events were handled during fetch.
 */
#include "update/BackgroundDownloader.h"
#include "update/SystemFiles.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

// Sends ten blocks of 100 bytes, 20 ms apart, reporting progress after each.
class SlowDownloader : public update::Downloader
{
public:
    // Ignores the address and the expected size and takes about 200 ms in all, so a timer on the
    // calling thread fires many times if its events are handled. When report() answers false, it
    // throws the cancel error right after that block.
    void fetch(const QUrl &, QIODevice &sink, qint64) override
    {
        for (int block = 1; block <= 10; ++block) {
            QThread::msleep(20);
            sink.write(QByteArray(100, 'x'));
            ++sent;
            if (!report(block * 100, 1000))
                throw update::DownloadError(update::cancelledText());
        }
    }
    // Read by the cancel row to confirm the transfer ended before the tenth block.
    std::atomic<int> sent = 0;
};

class TestBackgroundDownloader : public QObject
{
    Q_OBJECT
private slots:
    // The interface thread keeps handling its events while the file arrives, and
    // "Cancelar" stops the transfer.
    void transferRunsBesideTheInterface_data()
    {
        QTest::addColumn<int>("cancelAt"); // bytes after which the user cancels; 0: never
        QTest::addColumn<int>("received");
        QTest::addColumn<QString>("error");
        QTest::newRow("whole file") << 0 << 1000 << QString();
        QTest::newRow("Cancelar stops it") << 300 << -1 << update::cancelledText();
    }
    void transferRunsBesideTheInterface()
    {
        QFETCH(int, cancelAt);
        QFETCH(int, received);
        QFETCH(QString, error);
        SlowDownloader network;
        update::BackgroundDownloader downloader(network);
        qint64 shown = 0;
        downloader.setProgress([&](qint64 done, qint64) {
            shown = done;
            // Example for cancelAt 300: the blocks reporting 100 and 200 are let through and 300
            // answers false, so fetch throws after three blocks with sent at 3.
            return cancelAt == 0 || done < cancelAt;
        });
        int ticks = 0;
        QTimer clock;
        connect(&clock, &QTimer::timeout, [&] { ++ticks; });
        clock.start(5);
        QByteArray body;
        QBuffer sink(&body);
        sink.open(QIODevice::WriteOnly);
        QString thrown;
        try {
            downloader.fetch(QUrl(u"https://exemplo/kestrova"_s), sink, 1000);
        } catch (const update::DownloadError &e) {
            thrown = e.text();
        }
        QCOMPARE(thrown, error);
        // At 5 ms per tick, five ticks need about 25 ms of handled events, under the roughly 60 ms
        // that even the cancelled row spends in its three blocks.
        QVERIFY2(ticks >= 5, "the interface thread was blocked by the transfer");
        if (received >= 0) {
            QCOMPARE(body.size(), received);
            QCOMPARE(shown, qint64(received));
        } else {
            QVERIFY(network.sent < 10);
        }
    }

    // The program file is replaced in one step: whatever happens, a program file is there.
    void replaceKeepsAProgramFile_data()
    {
        QTest::addColumn<bool>("newFileThere");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("new program in place, old one kept as ultimo") << true << true;
        QTest::newRow("a failed replace leaves the program as it was") << false << false;
    }
    void replaceKeepsAProgramFile()
    {
        QFETCH(bool, newFileThere);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString program = dir.filePath(u"kestrova"_s);
        const QString fresh = dir.filePath(u".kestrova-update"_s);
        const QString previous = dir.filePath(u"ultimo"_s);
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write(program, "velho");
        write(previous, "anterior");
        if (newFileThere)
            write(fresh, "novo");
        QString error;
        // program holds "velho", previous holds "anterior" and, in the first row only, fresh holds
        // "novo". Without fresh the replace must fail and fill error.
        QCOMPARE(update::systemFiles::replaceKeeping(program, fresh, previous, &error), replaced);
        QFile now(program);
        QVERIFY(now.open(QIODevice::ReadOnly));
        QCOMPARE(now.readAll(), replaced ? QByteArray("novo") : QByteArray("velho"));
        QCOMPARE(error.isEmpty(), replaced);
        // On success the old contents move to previous, overwriting "anterior".
        if (replaced) {
            QFile kept(previous);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("velho"));
        }
    }
};

QTEST_GUILESS_MAIN(TestBackgroundDownloader)
#include "tst_backgrounddownloader.moc"

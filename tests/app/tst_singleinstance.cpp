#include "SingleInstance.h"

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

class TestSingleInstance : public QObject
{
    Q_OBJECT

    // Each user of the machine has a runtime folder of their own.
    static void becomeUser(const QTemporaryDir &home)
    {
        QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    }

private slots:
    void secondCopyIsRefusedWhileTheFirstRuns()
    {
        const QString name = u"kestrova-test-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            SingleInstance first(name);
            QVERIFY(first.isFirst());
            SingleInstance second(name);
            QVERIFY(!second.isFirst());
        }
        // Once the first copy has ended, the next start is the first again.
        SingleInstance again(name);
        QVERIFY(again.isFirst());
    }

    // A start while a copy runs (or ran) for this user or another user of the machine.
    void lockIsPerUser_data()
    {
        QTest::addColumn<bool>("sameUser");
        QTest::addColumn<bool>("killed"); // the earlier copy was killed, leaving its lock file
        QTest::addColumn<bool>("first");
        QTest::newRow("same user, copy running") << true << false << false;
        QTest::newRow("another user's copy running") << false << false << true;
        QTest::newRow("same user, copy killed") << true << true << true;
    }
    void lockIsPerUser()
    {
        QFETCH(bool, sameUser);
        QFETCH(bool, killed);
        QFETCH(bool, first);
        const QString name = u"kestrova-test-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QTemporaryDir earlierUser, laterUser;

        becomeUser(earlierUser);
        const QString lock = SingleInstance::lockPath(name);
        QVERIFY2(lock.startsWith(earlierUser.path()), qPrintable(lock));
        SingleInstance earlier(name);
        if (killed) {
            // What a killed copy leaves: its lock file naming a process that is gone.
            QProcess gone;
            gone.start(u"true"_qs, {});
            QVERIFY(gone.waitForStarted());
            const qint64 pid = gone.processId();
            QVERIFY(gone.waitForFinished());
            QFile file(lock);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::number(pid) + "\nkestrova17\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        } else {
            QVERIFY(earlier.isFirst());
        }

        if (!sameUser)
            becomeUser(laterUser);
        SingleInstance later(name);
        QCOMPARE(later.isFirst(), first);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

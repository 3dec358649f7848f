#include "SingleInstance.h"

#include <QProcess>
#include <QTest>
#include <QUuid>

class TestSingleInstance : public QObject
{
    Q_OBJECT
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
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

/*
 * Tests shell::AppSettings against a settings file written into a fresh temporary folder for each
 * data row. The permission rows either create no file or write one with a chosen mode and a port
 * of 3051, then either save a database location or only read the connection, and finally check
 * that group and other bits are gone while the owner keeps read and write. The support rows write
 * a small INI and check only how the text from supportText() begins. No row shares a file with
 * another.
 */
#include "shell/AppSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestAppSettings : public QObject
{
    Q_OBJECT
private slots:
    // The settings file holds the database administrator's password: once written, and
    // once read at start-up, it is readable by its owner only, whether it was new or
    // readable by everyone before.
    void writtenFileIsReadableByItsOwnerOnly_data()
    {
        // When false, no file is written before AppSettings opens the path, and modeBefore is not
        // used.
        QTest::addColumn<bool>("existed");
        QTest::addColumn<int>("modeBefore"); // QFile::Permissions
        // Rows with false check that reading alone, without any save, also narrows the file's
        // mode.
        QTest::addColumn<bool>("saved");     // false: only read, as the start-up reads it
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
        const int everyoneReads = int(ownerOnly | QFile::ReadGroup | QFile::ReadOther);
        const int everyoneWrites = int(ownerOnly | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
        // The 0 mode is a placeholder that the test never applies, because existed is false.
        QTest::newRow("new file") << false << 0 << true;
        QTest::newRow("file readable by every user (0644)") << true << everyoneReads << true;
        QTest::newRow("file writable by every user (0666)") << true << everyoneWrites << true;
        QTest::newRow("file already owner only (0600)") << true << int(ownerOnly) << true;
        QTest::newRow("file readable by every user (0644) read at start-up") << true << everyoneReads << false;
        QTest::newRow("file writable by every user (0666) read at start-up") << true << everyoneWrites << false;
        QTest::newRow("file readable by its group (0640) read at start-up")
            << true << int(ownerOnly | QFile::ReadGroup) << false;
    }
    void writtenFileIsReadableByItsOwnerOnly()
    {
        QFETCH(bool, existed);
        QFETCH(int, modeBefore);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"kestrova.ini"_qs);
        if (existed) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Port 3051 differs from the 3050 that a new file gives, so the last check of the test
            // can tell whether the existing contents were kept.
            file.write("[config]\nporta=3051\n");
            file.close();
            // The mode is set after writing, because the file is first created with whatever mode
            // the process's defaults give it.
            QVERIFY(QFile::setPermissions(path, QFile::Permissions::fromInt(modeBefore)));
        }
        const shell::AppSettings settings(path);
        QString error;
        // On failure the saved error text becomes the failure message.
        if (saved)
            QVERIFY2(settings.saveDatabaseLocation(u"servidor"_qs, u"/dados/KESTROVAFB17.FDB"_qs, &error),
                     qPrintable(error));
        else
            QCOMPARE(settings.connection().port, 3051);

        // Execute bits are included too, so any group or other bit left on the file fails the next
        // comparison.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(path) & others, QFile::Permissions());
        QCOMPARE(QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner),
                 QFile::ReadOwner | QFile::WriteOwner);
        // The file never holds a host, so rows that only read expect an empty one.
        QCOMPARE(settings.connection().host, saved ? u"servidor"_qs : QString());
        // Saving a location keeps an existing port: the 0644 row that saves expects 3051, and the
        // new-file row expects 3050.
        QCOMPARE(settings.connection().port, existed ? 3051 : 3050);
    }

    // "Suporte" on the login shows the installation's own contact, as it is written.
    void supportText_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("starts");
        // An unset entry gives a text that begins with the fixed heading, so only that start is
        // compared.
        QTest::newRow("not set: says where to write it")
            << QByteArray("[config]\n") << u"SUPORTE KESTROVA\n\nO contato do suporte desta instalação"_qs;
        // The C++ literal puts two backslashes and an n in the file, which the INI reader takes as
        // a backslash and an n. supportText must turn that pair into the real line break expected
        // here.
        QTest::newRow("set: shown as written, \\n a new line")
            << QByteArray("[config]\nsuporte=Suporte TI: (11) 5555-0100\\\\nti@laboratorio.com.br\n")
            << u"Suporte TI: (11) 5555-0100\nti@laboratorio.com.br"_qs;
    }
    void supportText()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, starts);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"kestrova.ini"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();
        const QString text = shell::AppSettings(file.fileName()).supportText();
        QVERIFY2(text.startsWith(starts), qPrintable(text));
    }
};

// This builds a QCoreApplication without a GUI, which is enough because AppSettings only reads and
// writes files.
QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"

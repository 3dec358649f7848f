/*
 * Checks TypedFile::read, which reads a user-typed path with a 64-byte limit. Either bytes come
 * back, or a problem text naming the path in native separators is reported. Each case prepares a
 * different kind of object at the same path in a temporary folder: an ordinary file, an empty
 * file, a file exactly at or one byte past the limit, a named pipe, a folder, a device, or nothing
 * at all.
 */
#include "common/TypedFile.h"

#include "Fifo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using common::TypedFile;
using namespace Qt::StringLiterals;

// Files named by a typed path are read only when they are regular files of sane size.
class TestTypedFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("expected");   // what is read
        // Also the text the problem must contain.
        QTest::addColumn<QString>("problemContains"); // empty: read
        QTest::newRow("regular file is read whole") << u"file"_s << QByteArray("conteúdo") << QString();
        QTest::newRow("empty regular file is read as empty") << u"empty"_s << QByteArray() << QString();
        QTest::newRow("file at the limit is read") << u"at limit"_s << QByteArray(64, 'a') << QString();
        QTest::newRow("file past the limit is refused") << u"too big"_s << QByteArray() << u"tem mais de"_s;
        QTest::newRow("pipe nobody writes to is refused at once") << u"fifo"_s << QByteArray() << u"não é um arquivo comum"_s;
        QTest::newRow("folder is refused") << u"folder"_s << QByteArray() << u"não é um arquivo comum"_s;
        QTest::newRow("device is refused") << u"device"_s << QByteArray() << u"não é um arquivo comum"_s;
        QTest::newRow("missing file is named") << u"missing"_s << QByteArray() << u"Arquivo não encontrado"_s;
    }
    void read()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, expected);
        QFETCH(QString, problemContains);
        QTemporaryDir dir;
        // Every kind uses this one name, so the folder case creates a directory called logo.png.
        QString path = dir.filePath(u"logo.png"_s);
        // Kept until the end of the test so the pipe still exists when fed() is checked.
        std::unique_ptr<Fifo> fifo;
        const auto write = [&](const QByteArray &bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        if (kind == u"file"_s)
            write("conteúdo");
        else if (kind == u"empty"_s)
            write({});
        else if (kind == u"at limit"_s)
            write(QByteArray(64, 'a'));
        else if (kind == u"too big"_s)
            write(QByteArray(65, 'a'));
        else if (kind == u"fifo"_s)
            QVERIFY((fifo = std::make_unique<Fifo>(path))->created());
        else if (kind == u"folder"_s)
            QVERIFY(QDir().mkpath(path));
        else if (kind == u"device"_s)
            path = u"/dev/zero"_s;

        // The 64-byte limit is inclusive: 64 bytes are read and 65 are refused.
        const TypedFile file = TypedFile::read(path, 64);

        // An empty expected text is contained in any problem, so for the successful cases only the
        // next comparison decides.
        QVERIFY2(file.problem.contains(problemContains), qPrintable(file.problem));
        QCOMPARE(file.ok(), problemContains.isEmpty());
        QCOMPARE(file.bytes, expected);
        if (!file.ok())
            QVERIFY2(file.problem.contains(QDir::toNativeSeparators(path)), qPrintable(file.problem));
        if (fifo)
            QVERIFY2(!fifo->fed(), "the read waited on the pipe for a writer");
    }
};

QTEST_GUILESS_MAIN(TestTypedFile)
#include "tst_typedfile.moc"

/*
 * Tests shell::BackupService against embedded Firebird databases. A local TestDatabase helper
 * creates databases and reads query results through the Firebird OO API directly, so each check is
 * independent of the service. initTestCase builds origem.fdb once, with three pessoa rows, and
 * every backup that succeeds is restored and read back against sampleRows. run checks the single
 * dialog message and the progress lines of a backup. previousBackupSurvivesAFailure checks that an
 * existing backup file is kept through failures, also over a loopback server reached by address,
 * and restore checks the difference between creating a database and replacing one.
 */
#include "shell/BackupService.h"

#include "ScriptedDialogs.h"

#include <firebird/Interface.h>

#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Firebird;
using shell::BackupRequest;
using shell::BackupService;

namespace {

// A small embedded database for the tests, reached directly through the OO API.
class TestDatabase
{
public:
    // The members are initialised in declaration order, so m_master exists before the status and
    // provider are taken from it. Because m_status is a ThrowStatusWrapper, a failed create or
    // attach throws and no object is built.
    TestDatabase(const QString &path, bool create)
        : m_master(fb_get_master_interface()), m_status(m_master->getStatus()),
          m_provider(m_master->getDispatcher())
    {
        // The DPB carries only the user name. It is disposed once the create or attach call has
        // consumed its buffer.
        IXpbBuilder *dpb = m_master->getUtilInterface()->getXpbBuilder(&m_status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&m_status, isc_dpb_user_name, "SYSDBA");
        const QByteArray file = path.toLocal8Bit();
        const unsigned length = dpb->getBufferLength(&m_status);
        const unsigned char *buffer = dpb->getBuffer(&m_status);
        m_att = create ? m_provider->createDatabase(&m_status, file.constData(), length, buffer)
                       : m_provider->attachDatabase(&m_status, file.constData(), length, buffer);
        dpb->dispose();
    }
    // Teardown runs in reverse order: detach the attachment, release the provider, then dispose
    // the status.
    ~TestDatabase()
    {
        m_att->detach(&m_status);
        m_provider->release();
        m_status.dispose();
    }

    // Each statement runs and commits in its own transaction, so a create table is committed
    // before any later insert uses the table.
    static void create(const QString &path, const QStringList &statements)
    {
        TestDatabase db(path, true);
        for (const QString &sql : statements) {
            ITransaction *tra = db.m_att->startTransaction(&db.m_status, 0, nullptr);
            // The 3 is the SQL dialect, and the same value is used when preparing in texts().
            db.m_att->execute(&db.m_status, tra, 0, sql.toLatin1().constData(), 3, nullptr, nullptr, nullptr, nullptr);
            tra->commit(&db.m_status);
        }
    }

    // The single VARCHAR column of every row of a query, in order.
    static QStringList texts(const QString &path, const QString &sql)
    {
        TestDatabase db(path, false);
        ThrowStatusWrapper *status = &db.m_status;
        ITransaction *tra = db.m_att->startTransaction(status, 0, nullptr);
        IStatement *stmt = db.m_att->prepare(status, tra, 0, sql.toLatin1().constData(), 3,
                                             IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *meta = stmt->getOutputMetadata(status);
        // The buffer is sized to the whole output message. Column 0's data offset and
        // null-indicator offset are then looked up once and used for every row.
        QByteArray row(int(meta->getMessageLength(status)), '\0');
        const unsigned offset = meta->getOffset(status, 0);
        const unsigned nullOffset = meta->getNullOffset(status, 0);
        IResultSet *rs = stmt->openCursor(status, tra, nullptr, nullptr, meta, 0);
        QStringList rows;
        while (rs->fetchNext(status, row.data()) == IStatus::RESULT_OK) {
            // Two bytes of length, then the text.
            const char *p = row.constData() + offset;
            // The length is read low byte first: the bytes 05 00 give 5, and the five bytes after
            // them are the text.
            const quint16 length = quint16(uchar(p[0]) | (uchar(p[1]) << 8));
            // A nonzero null indicator gives an empty QString instead of reading the length bytes.
            const bool isNull = *reinterpret_cast<const short *>(row.constData() + nullOffset) != 0;
            rows << (isNull ? QString() : QString::fromLatin1(p + 2, length));
        }
        // Cleanup runs in a fixed order: close the cursor, release the metadata, free the
        // statement, then commit.
        rs->close(status);
        meta->release();
        stmt->free(status);
        tra->commit(status);
        return rows;
    }

private:
    IMaster *m_master;
    ThrowStatusWrapper m_status;
    IProvider *m_provider;
    IAttachment *m_att = nullptr;
};

// This uses the id|nome form that selectSample() builds by concatenation, for example the row with
// id 2 becomes "2|BRUNO".
const QStringList sampleRows = {QStringLiteral("1|ANA"), QStringLiteral("2|BRUNO"), QStringLiteral("3|CARLA")};

QString selectSample()
{
    return QStringLiteral("select cast(id as varchar(10)) || '|' || nome from pessoa order by id");
}

} // namespace

class TestBackupService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_database = m_dir.filePath(QStringLiteral("origem.fdb"));
        TestDatabase::create(m_database, {
            QStringLiteral("create table pessoa (id integer not null primary key, nome varchar(40))"),
            QStringLiteral("insert into pessoa values (1, 'ANA')"),
            QStringLiteral("insert into pessoa values (2, 'BRUNO')"),
            QStringLiteral("insert into pessoa values (3, 'CARLA')"),
        });
        // Reading back what was just written confirms the helper and the source database before
        // any backup test relies on them.
        QCOMPARE(TestDatabase::texts(m_database, selectSample()), sampleRows);
    }

    void serviceManagerName_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("expected");
        // An empty host gives the bare service name. Any host, even one on the default 3050, gets
        // the host/port: prefix.
        QTest::newRow("local engine") << QString() << 3050 << QStringLiteral("service_mgr");
        QTest::newRow("server on the default port") << QStringLiteral("servidor") << 3050
                                                    << QStringLiteral("servidor/3050:service_mgr");
        QTest::newRow("server on another port") << QStringLiteral("10.0.0.5") << 3051
                                                << QStringLiteral("10.0.0.5/3051:service_mgr");
    }
    void serviceManagerName()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, expected);
        shell::FirebirdServer server;
        server.host = host;
        server.port = port;
        QCOMPARE(server.serviceManagerName(), expected);
    }

    // The "Backup" button as the screen runs it: what the user is told, and whether
    // the backup file really holds the database.
    void run_data()
    {
        QTest::addColumn<QString>("database"); // relative to the temporary folder, or as typed
        QTest::addColumn<QString>("backupFile");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("messageContains");

        QTest::newRow("finished backup reported as done")
            << QStringLiteral("origem.fdb") << QStringLiteral("copia.fbk") << true
            << QStringLiteral("inform") << QStringLiteral("Backup realizado com sucesso");
        QTest::newRow("empty database path refused before starting")
            << QString() << QStringLiteral("vazio.fbk") << false
            << QStringLiteral("warn") << QStringLiteral("Informe o local do banco de dados!");
        QTest::newRow("no backup path refused before asking the server for a nameless file")
            << QStringLiteral("origem.fdb") << QString() << false
            << QStringLiteral("warn") << QStringLiteral("Informe o caminho do backup nas Configurações!");
        QTest::newRow("missing database reports the server's error")
            << QStringLiteral("nao-existe.fdb") << QStringLiteral("falta.fbk") << false
            << QStringLiteral("error") << QStringLiteral("nao-existe.fdb");
        QTest::newRow("blank database path goes to the server and fails there")
            << QStringLiteral("   ") << QStringLiteral("branco.fbk") << false
            << QStringLiteral("error") << QString();
        QTest::newRow("backup folder missing reports the server's error")
            << QStringLiteral("origem.fdb") << QStringLiteral("sem-pasta/copia.fbk") << false
            << QStringLiteral("error") << QStringLiteral("sem-pasta");
    }
    void run()
    {
        QFETCH(QString, database);
        QFETCH(QString, backupFile);
        QFETCH(bool, succeeds);
        QFETCH(QString, kind);
        QFETCH(QString, messageContains);

        BackupRequest request;
        // Only names ending in .fdb are placed in the temporary folder. An empty or blank path is
        // passed on exactly as typed, so the "   " row reaches the server blank.
        request.database = database.endsWith(QStringLiteral(".fdb")) ? m_dir.filePath(database) : database;
        // An empty backup path stays empty instead of becoming the folder's own path.
        request.backupFile = backupFile.isEmpty() ? QString() : m_dir.filePath(backupFile);
        ScriptedDialogs dialogs;
        QStringList progress;
        const BackupService service{shell::FirebirdServer{}};

        // The callback collects every progress line the service reports during the run.
        const bool ok = service.run(request, dialogs, [&](const QString &line) { progress << line; });

        QCOMPARE(ok, succeeds);
        // Every row, whether it succeeds or fails, must produce exactly one dialog message.
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().kind, kind);
        QVERIFY2(dialogs.lastText().contains(messageContains), qPrintable(dialogs.lastText()));
        // An empty messageContains is contained in any text, so for the blank-path row this line
        // is what requires the message to say something.
        QVERIFY(!dialogs.lastText().isEmpty());
        // QFileInfo reports size 0 for a missing or empty path, so any failing row must leave no
        // non-empty backup file behind.
        QCOMPARE(QFileInfo(request.backupFile).size() > 0, succeeds);
        // Warnings are given before the backup starts, so no progress line may have been reported.
        if (kind == QStringLiteral("warn"))
            QVERIFY(progress.isEmpty());
        if (!succeeds)
            return;
        // Portuguese lines, each once; the server's English stays out of sight. (The backup
        // travels through the service's output, so the server sends no stage lines.)
        QCOMPARE(progress.first(), u"Abrindo o banco de dados..."_qs);
        QCOMPARE(progress.last(), u"Concluindo o backup..."_qs);
        QCOMPARE(progress.filter(u"gbak"_qs), QStringList());
        // removeDuplicates() returns how many entries it removed, so 0 means every progress line
        // appeared once.
        QCOMPARE(progress.removeDuplicates(), 0);
        QCOMPARE(QFileInfo::exists(request.backupFile + u".parcial"_qs), false);

        const QString restored = m_dir.filePath(QStringLiteral("restaurado.fdb"));
        // restore throws on failure, which ends the test as a failure before the row comparison.
        service.restore(request.backupFile, restored, BackupService::RestoreMode::CreateNew);
        QCOMPARE(TestDatabase::texts(restored, selectSample()), sampleRows);
    }

    // A second backup onto the same file: the previous backup is replaced only by a
    // backup the server finished; any failure leaves it byte for byte as it was, and a new
    // backup is readable by its owner only. The same over a server named as the
    // workstations of a network name it: by an address that is not one of the names of this
    // machine ("127.1" reaches the loopback server but is not "127.0.0.1", "localhost" or
    // the machine's name).
    void previousBackupSurvivesAFailure_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("overServer");
        QTest::addColumn<bool>("succeeds");
        // The three situations run once locally and once over the server. The unwritable case runs
        // only locally.
        for (const bool server : {false, true}) {
            const auto name = [server](const char *text) {
                return QByteArray(server ? "server named by address: " : "") + text;
            };
            QTest::newRow(name("finished backup replaces the previous one, owner-only")) << u"ok"_qs << server << true;
            QTest::newRow(name("full disk keeps the previous backup")) << u"full disk"_qs << server << false;
            QTest::newRow(name("missing database keeps the previous backup")) << u"missing database"_qs << server << false;
        }
        QTest::newRow("unwritable folder keeps the previous backup") << u"unwritable"_qs << false << false;
    }
    void previousBackupSurvivesAFailure()
    {
        QFETCH(QString, situation);
        QFETCH(bool, overServer);
        QFETCH(bool, succeeds);
        shell::FirebirdServer server;
        if (overServer) {
            // The variable is read as the address of the test server, and these rows run only when
            // it is exactly the loopback address.
            if (qEnvironmentVariableIsEmpty("KESTROVA_TEST_SERVER"))
                QSKIP("KESTROVA_TEST_SERVER is not set (scripts/test.sh starts a server and sets it)");
            if (qEnvironmentVariable("KESTROVA_TEST_SERVER") != u"127.0.0.1"_qs)
                QSKIP("the server is not the loopback one that \"127.1\" reaches");
            server.host = u"127.1"_qs;
            // An unset or non-numeric variable reads as 0, which falls back to 3050.
            const int port = qEnvironmentVariableIntValue("KESTROVA_TEST_SERVER_PORT");
            server.port = port ? port : 3050;
            server.password = qEnvironmentVariable("KESTROVA_TEST_FB_PASSWORD", u"masterkey"_qs);
        }
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"destino"_qs);
        QVERIFY(QDir().mkpath(folder));
        // The backup works on a copy, so nothing a situation does can alter the shared m_database.
        QString database = dir.filePath(u"origem.fdb"_qs);
        QVERIFY(QFile::copy(m_database, database));
        QString mounted;
        // The previous backup comes from another database, so the new one tells apart.
        if (situation == u"full disk"_qs) {
            if (geteuid() != 0)
                QSKIP("mounting a small file system to fill needs root");
            // Room for the small previous backup, not for the big one.
            if (QProcess::execute(u"mount"_qs, {u"-t"_qs, u"tmpfs"_qs, u"-o"_qs, u"size=64k"_qs, u"tmpfs"_qs, folder}) != 0)
                QSKIP("this machine does not allow mounting a small file system");
            mounted = folder;
            database = bigDatabase(dir.filePath(u"grande.fdb"_qs));
        } else if (situation == u"missing database"_qs) {
            database = dir.filePath(u"nao-existe.fdb"_qs);
        }
        // The guard unmounts when the function ends, including after a failed comparison, and does
        // nothing if nothing was mounted.
        auto unmount = qScopeGuard([&] {
            if (!mounted.isEmpty())
                QProcess::execute(u"umount"_qs, {mounted});
        });
        const BackupService service{server};
        const QString backupFile = QDir(folder).filePath(u"KESTROVAFB17.FBK"_qs);
        const QString earlier = dir.filePath(u"anterior.fdb"_qs);
        // The previous backup holds one 'ANTIGA' row, so its bytes differ from a backup of
        // origem.fdb.
        TestDatabase::create(earlier, {u"create table pessoa (id integer, nome varchar(40))"_qs,
                                       u"insert into pessoa values (1, 'ANTIGA')"_qs});
        service.backup({earlier, backupFile});
        const QByteArray previous = contents(backupFile);
        QVERIFY(!previous.isEmpty());
        // The folder loses write permission only after the previous backup exists, so the file
        // stays in place but nothing new can be created beside it.
        if (situation == u"unwritable"_qs) {
            if (geteuid() == 0)
                QSKIP("root writes into any folder");
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        // The guard is set in every situation and gives back write permission, so the temporary
        // folder can be removed afterwards.
        auto writable = qScopeGuard([&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

        ScriptedDialogs dialogs;
        const bool ok = service.run({database, backupFile}, dialogs);

        QCOMPARE(ok, succeeds);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().kind, succeeds ? u"inform"_qs : u"error"_qs);
        QCOMPARE(QFileInfo::exists(backupFile + u".parcial"_qs), false);
        if (!succeeds) {
            // Any failure must leave the earlier backup identical byte for byte.
            QCOMPARE(contents(backupFile), previous);
            return;
        }
        // Masking with all twelve bits catches any extra bit. Qt reports the User bits together
        // with the Owner bits when the test process owns the file, so owner-only shows as these
        // four flags.
        QCOMPARE(QFile::permissions(backupFile) & allPermissionBits,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        const QString restored = dir.filePath(u"restaurado.fdb"_qs);
        // The file is local, so the check restores it with a default server even after the server
        // rows.
        BackupService{shell::FirebirdServer{}}.restore(backupFile, restored, BackupService::RestoreMode::CreateNew);
        QCOMPARE(TestDatabase::texts(restored, selectSample()), sampleRows);
    }

    // Restore onto a file that exists only with the explicit replace option.
    void restore_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("succeeds");
        // The mode travels as an int because it is a data column, and it is cast back to
        // RestoreMode when restore is called.
        QTest::newRow("create a new file") << false << int(BackupService::RestoreMode::CreateNew) << true;
        QTest::newRow("create over an existing file refused")
            << true << int(BackupService::RestoreMode::CreateNew) << false;
        QTest::newRow("replace an existing file") << true << int(BackupService::RestoreMode::ReplaceExisting) << true;
    }
    void restore()
    {
        QFETCH(bool, targetExists);
        QFETCH(int, mode);
        QFETCH(bool, succeeds);

        const BackupService service{shell::FirebirdServer{}};
        QTemporaryDir dir;
        const QString backupFile = dir.filePath(QStringLiteral("copia.fbk"));
        service.backup({m_database, backupFile});
        const QString target = dir.filePath(QStringLiteral("alvo.fdb"));
        if (targetExists)
            TestDatabase::create(target, {QStringLiteral("create table outra (x integer)")});

        QString error;
        try {
            service.restore(backupFile, target, BackupService::RestoreMode(mode));
        } catch (const shell::BackupError &e) {
            error = e.text();
        }

        QCOMPARE(error.isEmpty(), succeeds);
        if (succeeds)
            QCOMPARE(TestDatabase::texts(target, selectSample()), sampleRows);
        else
            QCOMPARE(TestDatabase::texts(target, QStringLiteral("select cast(count(*) as varchar(10)) from outra")),
                     QStringList{QStringLiteral("0")});
    }

private:
    static constexpr QFile::Permissions allPermissionBits =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser
        | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file gives an empty array, which the check on the previous
        // backup treats as no backup.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A database whose backup is far bigger than 64 KB: random text does not compress.
    static QString bigDatabase(const QString &path)
    {
        // There are 3000 rows, each with four 36-character UUID strings, or 144 characters per
        // row. That comes to about 432,000 characters, far beyond the 64 KB tmpfs.
        TestDatabase::create(path, {
            u"create table grande (id integer, texto varchar(200))"_qs,
            u"execute block as declare i integer = 0; begin while (i < 3000) do begin "
            "insert into grande values (:i, uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid()) "
            "|| uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid())); i = i + 1; end end"_qs,
        });
        return path;
    }

    // This folder lives as long as the test object, so origem.fdb, set in initTestCase, stays
    // available to every test.
    QTemporaryDir m_dir;
    QString m_database;
};

QTEST_GUILESS_MAIN(TestBackupService)
#include "tst_backupservice.moc"

/*
 * Exercises the whole update path against a local HTTP server thread. libsodium keys sign a
 * manifest; the server serves the manifest, its signature and the program; UpdateService with a
 * CurlDownloader must install or refuse as each Fault row expects. After each run the test checks
 * the outcome, the dialog messages, the busy-hook calls, the files left in the folder with their
 * contents and permissions, and which paths the server was asked for. Further slots run the
 * separate signing tool to generate keys and publish. They also check the manifest parser, the
 * address rules, the platform file names and the joining of file URLs.
 */
#include "update/CurlDownloader.h"
#include "update/UpdateManifest.h"
#include "update/UpdateService.h"

#include "ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sodium.h>

#include <atomic>
#include <future>
#include <memory>

using update::CurlDownloader;
using update::UpdatePlatform;
using update::UpdateService;
using update::UpdateVerifier;

namespace {

// Hands accepted connections over as descriptors, so that they can become TLS sockets.
class Listener : public QTcpServer
{
public:
    // Answers -1 when no connection is pending; setSocketDescriptor then rejects it, so run()
    // skips that round.
    qintptr takeDescriptor() { return m_descriptors.isEmpty() ? -1 : m_descriptors.takeFirst(); }

protected:
    // Keeps the raw descriptor instead of letting QTcpServer wrap it, so run() can hand it to a
    // QSslSocket before any TLS handshake.
    void incomingConnection(qintptr descriptor) override { m_descriptors << descriptor; }

private:
    QList<qintptr> m_descriptors;
};

// A minimal HTTP/1.1 responder on 127.0.0.1 serving fixed responses, plain or over TLS with
// a given certificate. It runs in its own thread because the download blocks the test's
// thread, and stops by itself when idle.
class LocalHttpServer : public QThread
{
public:
    // One fixed answer per path; paths not in the map get status 404 with a short body.
    struct Response
    {
        int status = 200;
        QByteArray body;
        qint64 declaredLength = -1; // Content-Length announced; -1 for the body's size
    };

    explicit LocalHttpServer(QMap<QString, Response> routes, QSslCertificate certificate = QSslCertificate(),
                             QSslKey key = QSslKey())
        : m_routes(std::move(routes)), m_certificate(std::move(certificate)), m_key(std::move(key))
    {
        // Blocks until run() has bound a port. port() is 0 when listen failed, which the tests
        // check before going on.
        std::future<quint16> port = m_port.get_future();
        start();
        m_portNumber = port.get();
    }
    ~LocalHttpServer() override
    {
        // run() checks m_stop every 50 ms between connections, so wait() returns soon unless a
        // connection is being served.
        m_stop = true;
        wait();
    }

    quint16 port() const { return m_portNumber; }
    QStringList requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

protected:
    void run() override
    {
        Listener server;
        // Port 0 asks the system for a free port. The promise is set exactly once, with 0 on
        // failure, so the constructor is unblocked either way.
        m_port.set_value(server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0);
        // 600 idle rounds of 50 ms: the thread ends on its own after about 30 s with no
        // connection, even if the destructor is never reached.
        for (int idleRounds = 0; !m_stop && idleRounds < 600;) {
            if (!server.waitForNewConnection(50)) {
                ++idleRounds;
                continue;
            }
            idleRounds = 0;
            QSslSocket socket;
            if (!socket.setSocketDescriptor(server.takeDescriptor()))
                continue;
            // With a certificate the connection is served over TLS; a handshake that does not
            // complete within 5 s drops the connection unserved.
            if (!m_certificate.isNull()) {
                socket.setLocalCertificate(m_certificate);
                socket.setPrivateKey(m_key);
                socket.startServerEncryption();
                if (!socket.waitForEncrypted(5000))
                    continue;
            }
            // Connections are served one after another on this thread, one request each, since
            // every response says Connection: close.
            serve(socket);
        }
    }

private:
    void serve(QTcpSocket &socket)
    {
        QByteArray request;
        // Reads until the blank line that ends the headers, until 8 KiB, or until 2 s pass with no
        // data; any request body is ignored.
        while (!request.contains("\r\n\r\n") && request.size() < 8192 && socket.waitForReadyRead(2000))
            request += socket.readAll();
        // From "GET /atualizacao/x HTTP/1.1", words[1] is "/atualizacao/x". A request line with
        // fewer than two words gives an empty path and so a 404.
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QString path = words.size() >= 2 ? QString::fromLatin1(words.at(1)) : QString();
        {
            // Locked because requests() reads the list from the test thread.
            QMutexLocker lock(&m_mutex);
            m_requests << path;
        }
        const Response response = m_routes.value(path, Response{404, "nada aqui", -1});
        // For TruncatedTransfer the declared length is the full size while the body is half, so
        // the client sees the connection close early.
        const qint64 length = response.declaredLength < 0 ? response.body.size() : response.declaredLength;
        socket.write("HTTP/1.1 " + QByteArray::number(response.status) + " X\r\nContent-Length: "
                     + QByteArray::number(length) + "\r\nConnection: close\r\n\r\n");
        socket.write(response.body);
        // Drains the write buffer before closing; each wait gives up after 2 s without progress.
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(2000)) {
        }
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(2000);
    }

    QMap<QString, Response> m_routes;
    QSslCertificate m_certificate;
    QSslKey m_key;
    std::promise<quint16> m_port;
    // Written by the constructor once get() returns, before any caller can ask, so port() needs no
    // lock.
    quint16 m_portNumber = 0;
    std::atomic<bool> m_stop{false};
    mutable QMutex m_mutex;
    QStringList m_requests;
};

// Each object has a fresh libsodium signing key pair. sign() returns a detached signature of data,
// and the tests give the public half to UpdateVerifier.
struct KeyPair
{
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, '\0'};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, '\0'};

    KeyPair()
    {
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
    }
    QByteArray sign(const QByteArray &data) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(data.constData()),
                             static_cast<unsigned long long>(data.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return signature;
    }
};

// Each value is one change to the served files, the server, the downloader options or the
// program's own key and version, taken by one run row; None is the good update.
enum class Fault {
    None,
    OlderVersion,
    SameVersion,
    OtherPlatform,      // another system's manifest, correctly signed, served under this system's name
    ManifestAltered,    // the manifest changed after it was signed
    ManifestSignedByAnotherKey,
    ManifestMalformed,  // signed, but without "tamanho"
    NoManifest,
    NoSignature,
    ProgramNotMatchingHash,
    // The program with extra bytes appended, larger than the size the manifest states.
    OversizeFile,
    // Half the program, served with a matching Content-Length, so the transfer completes and only
    // the size check against the manifest can catch it.
    ShortFileServed,
    // Half the program with the full length declared, so the connection closes before the
    // announced end.
    TruncatedTransfer,
    ProgramMissing,
    // The address points at a local port other than the server's.
    ServerDown,
    PlainHttpNotAllowed,
    SelfSignedCertificate,
    NoAddress,
    NoPublicKey,
    ZeroPublicKey, // the built-in key as shipped before the publisher writes his
    RunningVersionUnknown,
    PreviousIsFolder, // "ultimo" is a folder with a file in it: the old program cannot move there
};

} // namespace

// Lets Fault be a QTest data column.
Q_DECLARE_METATYPE(Fault)

namespace {

QString fixture(const QString &name)
{
    // Fixtures live under the folder named by KESTROVA_FIXTURES; with the variable unset the path
    // starts at "/update/".
    return qEnvironmentVariable("KESTROVA_FIXTURES") + QStringLiteral("/update/") + name;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as a marker text, so comparing it with expected contents
    // fails instead of matching an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failing QVERIFY or QCOMPARE here records the failure and returns from this helper only;
    // the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray sha256(const QByteArray &data)
{
    QByteArray digest(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256(reinterpret_cast<unsigned char *>(digest.data()),
                       reinterpret_cast<const unsigned char *>(data.constData()),
                       static_cast<unsigned long long>(data.size()));
    return digest;
}

// The manifest as the publisher writes it, built here independently of the program's own code.
QByteArray manifestFor(const QString &platform, const QString &version, const QByteArray &program)
{
    // For the 307200-byte test program this gives four lines, each ending in a newline:
    // plataforma=, versao=, sha256= followed by 64 lowercase hex digits, and tamanho=307200.
    return "plataforma=" + platform.toUtf8() + "\nversao=" + version.toUtf8() + "\nsha256="
        + sha256(program).toHex() + "\ntamanho=" + QByteArray::number(program.size()) + "\n";
}

struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runTool(const QStringList &arguments)
{
    QProcess tool;
    // KESTROVA_ASSINAR is a macro naming the signing tool to run.
    tool.start(QStringLiteral(KESTROVA_ASSINAR), arguments);
    // A timeout or a crash returns the default exitCode of -1, which none of the expected codes
    // matches.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return {};
    return {tool.exitCode(), tool.readAllStandardOutput(), tool.readAllStandardError()};
}

const QString runningVersion = QStringLiteral("17.0.3");
const QString success = QStringLiteral("Atualização feita com sucesso! Agora iremos finalizar o Kestrova!");
const QString upToDate = QStringLiteral("Você já está com a versão mais recente do Kestrova (17.0.3).");
const QString badSignature = QStringLiteral("Atualização recusada: a assinatura digital do manifesto da atualização "
                                            "não confere. Nenhum arquivo foi alterado.");

} // namespace

class TestUpdateService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(sodium_init() >= 0);
        // Large enough for the transfer to arrive in many blocks.
        m_newProgram.resize(300 * 1024);
        // A fixed pattern, the same on every run. 300 KiB is 307200 bytes, and half of it, 153600,
        // is the figure the ShortFileServed message quotes.
        for (int i = 0; i < m_newProgram.size(); ++i)
            m_newProgram[i] = char((i * 7919) >> 3);
    }

    void run_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message"); // what the last message begins with; empty: none

        // Outcomes are kept as int in the data columns. A row holds the answer to the opening
        // question, the fault, the expected Outcome and the start of the last message; several
        // messages go on with a port, a path or the expected platform, so only their start is
        // compared.
        const int installed = int(UpdateService::Outcome::Installed);
        const int failed = int(UpdateService::Outcome::Failed);
        const int current = int(UpdateService::Outcome::UpToDate);
        QTest::newRow("good update installs, old program kept as ultimo")
            << true << Fault::None << installed << success;
        QTest::newRow("answer Não changes no file")
            << false << Fault::None << int(UpdateService::Outcome::Declined) << QString();
        QTest::newRow("older version refused (downgrade)") << true << Fault::OlderVersion << current << upToDate;
        QTest::newRow("same version refused") << true << Fault::SameVersion << current << upToDate;
        QTest::newRow("other platform's manifest refused")
            << true << Fault::OtherPlatform << failed
            << QStringLiteral("Atualização recusada: a atualização oferecida é para outro sistema "
                              "(kestrova-outro-sistema); este programa espera ");
        QTest::newRow("manifest altered after signing refused")
            << true << Fault::ManifestAltered << failed << badSignature;
        QTest::newRow("manifest signed by another key refused")
            << true << Fault::ManifestSignedByAnotherKey << failed << badSignature;
        QTest::newRow("signed manifest without a size refused")
            << true << Fault::ManifestMalformed << failed
            << QStringLiteral("Atualização recusada: o manifesto da atualização é inválido (falta \"tamanho\"). "
                              "Nenhum arquivo foi alterado.");
        QTest::newRow("missing manifest refused")
            << true << Fault::NoManifest << failed
            << QStringLiteral("Erro 1 no download\nO servidor de atualização respondeu com o código HTTP 404.");
        QTest::newRow("missing manifest signature refused")
            << true << Fault::NoSignature << failed
            << QStringLiteral("Atualização recusada: o manifesto da atualização não tem assinatura digital. "
                              "Nenhum arquivo foi alterado.");
        QTest::newRow("program file not matching the manifest hash refused")
            << true << Fault::ProgramNotMatchingHash << failed
            << QStringLiteral("Atualização recusada: o arquivo baixado não confere com o manifesto assinado. "
                              "Nenhum arquivo foi alterado.");
        QTest::newRow("program file larger than the manifest says refused")
            << true << Fault::OversizeFile << failed
            << QStringLiteral("Erro 1 no download\nO arquivo baixado é maior do que o esperado.");
        QTest::newRow("partial file served whole refused by its size")
            << true << Fault::ShortFileServed << failed
            << QStringLiteral("Atualização recusada: o arquivo baixado tem 153600 bytes, e o manifesto assinado diz "
                              "307200. Nenhum arquivo foi alterado.");
        QTest::newRow("truncated transfer refused")
            << true << Fault::TruncatedTransfer << failed
            << QStringLiteral("Erro 1 no download\nO download foi interrompido antes do fim.");
        QTest::newRow("program file missing on the server")
            << true << Fault::ProgramMissing << failed
            << QStringLiteral("Erro 1 no download\nO servidor de atualização respondeu com o código HTTP 404.");
        QTest::newRow("server down")
            << true << Fault::ServerDown << failed
            << QStringLiteral("Erro 1 no download\nNão foi possível conectar ao servidor de atualização.");
        QTest::newRow("plain http refused without the loopback allowance")
            << true << Fault::PlainHttpNotAllowed << failed
            << QStringLiteral("Erro 1 no download\nEndereço de atualização não permitido: http://127.0.0.1:");
        QTest::newRow("self-signed server certificate refused")
            << true << Fault::SelfSignedCertificate << failed
            << QStringLiteral("Erro 1 no download\nA conexão segura com o servidor de atualização falhou: ");
        QTest::newRow("update address not configured")
            << true << Fault::NoAddress << failed
            << QStringLiteral("Erro 1 no download\nEndereço de atualização não configurado.");
        QTest::newRow("program without a public key refuses any update")
            << true << Fault::NoPublicKey << failed
            << QStringLiteral("Atualização recusada: este programa não tem a chave pública");
        QTest::newRow("all-zero public key counts as none, refused before contacting the server")
            << true << Fault::ZeroPublicKey << failed
            << QStringLiteral("Atualização recusada: este programa não tem a chave pública");
        QTest::newRow("program without a known version refuses any update")
            << true << Fault::RunningVersionUnknown << failed
            << QStringLiteral("Atualização recusada: a versão deste programa é desconhecida");
        QTest::newRow("installer failing half-way reported as installed")
            << true << Fault::PreviousIsFolder << failed
            << QStringLiteral("Não foi possível instalar a atualização: Não foi possível apagar ");
    }
    void run()
    {
        QFETCH(bool, answer);
        QFETCH(Fault, fault);
        QFETCH(int, outcome);
        QFETCH(QString, message);

        const UpdatePlatform platform = UpdatePlatform::current();
        // Fresh keys for each row; stranger signs only in the ManifestSignedByAnotherKey row.
        const KeyPair publisher;
        const KeyPair stranger;
        const QString remote = QStringLiteral("/atualizacao/") + platform.downloadName;
        const QString manifestPath = remote + QStringLiteral(".manifest");
        const QString signaturePath = manifestPath + QStringLiteral(".sig");

        // 17.1.0 is newer than the running 17.0.3; 17.0.2 and 17.0.3 must both give UpToDate.
        QString version = QStringLiteral("17.1.0");
        if (fault == Fault::OlderVersion)
            version = QStringLiteral("17.0.2");
        if (fault == Fault::SameVersion)
            version = QStringLiteral("17.0.3");
        // Signed by the publisher but naming another platform; the refusal message quotes that
        // name.
        const QString manifestPlatform =
            fault == Fault::OtherPlatform ? QStringLiteral("kestrova-outro-sistema") : platform.downloadName;
        QByteArray manifest = manifestFor(manifestPlatform, version, m_newProgram);
        // Drops the size line and everything after it. The signature is made afterwards, so this
        // manifest is validly signed but incomplete.
        if (fault == Fault::ManifestMalformed)
            manifest.truncate(manifest.indexOf("tamanho="));
        QMap<QString, LocalHttpServer::Response> routes;
        // operator[] creates a Response with status 200 and the body's own length for each path it
        // names.
        routes[manifestPath].body = manifest;
        routes[signaturePath].body = (fault == Fault::ManifestSignedByAnotherKey ? stranger : publisher).sign(manifest);
        // Changed after signing, so the served bytes differ from the signed ones and the signature
        // no longer matches.
        if (fault == Fault::ManifestAltered)
            routes[manifestPath].body.replace("versao=17.1.0", "versao=18.0.0");
        if (fault == Fault::NoManifest)
            routes.remove(manifestPath);
        if (fault == Fault::NoSignature)
            routes.remove(signaturePath);

        QByteArray served = m_newProgram;
        // Flips the lowest bit of one byte: same size, different SHA-256.
        if (fault == Fault::ProgramNotMatchingHash)
            served[1000] = char(served[1000] ^ 0x01);
        if (fault == Fault::OversizeFile)
            served.append("mais um pouco");
        if (fault == Fault::ShortFileServed)
            served.truncate(served.size() / 2);
        // The program is served at /atualizacao/<downloadName>, the path checked below to see
        // whether the run fetched it.
        routes[remote].body = served;
        if (fault == Fault::TruncatedTransfer) {
            routes[remote].body.truncate(served.size() / 2);
            routes[remote].declaredLength = served.size();
        }
        if (fault == Fault::ProgramMissing)
            routes.remove(remote);
        QSslCertificate certificate;
        QSslKey key;
        if (fault == Fault::SelfSignedCertificate) {
            // A throwaway certificate for 127.0.0.1 that no authority signed.
            certificate = QSslCertificate(readAll(fixture(QStringLiteral("autoassinado.crt"))));
            key = QSslKey(readAll(fixture(QStringLiteral("autoassinado.key"))), QSsl::Ec);
            QVERIFY(!certificate.isNull());
            QVERIFY(!key.isNull());
        }
        // Starts the server thread; the routes are fixed from here on.
        LocalHttpServer server(routes, certificate, key);
        QVERIFY(server.port() != 0);
        quint16 port = server.port();
        // Another listener's port, so the address names a port the test server does not listen on.
        if (fault == Fault::ServerDown) {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }

        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("kestrova"));
        const QString previous = dir.filePath(platform.previousName);
        // oldProgram plays the running program; olderProgram is the copy already kept, which a
        // successful install overwrites.
        const QByteArray oldProgram("programa em uso");
        const QByteArray olderProgram("versão anterior à atual");
        writeFile(program, oldProgram);
        // For PreviousIsFolder, previous is made a folder and the older program goes into a file
        // inside it, so kept names that file.
        const QString kept = fault == Fault::PreviousIsFolder ? QDir(previous).filePath(QStringLiteral("guardado"))
                                                              : previous;
        if (fault == Fault::PreviousIsFolder)
            QVERIFY(QDir().mkpath(previous));
        writeFile(kept, olderProgram);
        // Execute bits are added so the check after the run shows whether the program file keeps
        // them.
        const QFile::Permissions permissions = QFile::permissions(program) | QFile::ExeOwner | QFile::ExeUser;
        QVERIFY(QFile::setPermissions(program, permissions));

        CurlDownloader::Options options;
        // Every row except PlainHttpNotAllowed may use plain http to 127.0.0.1. That row uses the
        // same http address without the allowance.
        options.allowHttpOnLoopback = fault != Fault::PlainHttpNotAllowed;
        CurlDownloader downloader(options);
        const QByteArray publicKey = fault == Fault::NoPublicKey     ? QByteArray()
                                     : fault == Fault::ZeroPublicKey ? QByteArray(32, '\0')
                                                                     : publisher.publicKey;
        // RunningVersionUnknown passes an empty version string.
        UpdateService service(downloader, UpdateVerifier(publicKey),
                              platform, fault == Fault::RunningVersionUnknown ? QString() : runningVersion);
        QList<bool> busy;
        service.setBusyHook([&](bool on) { busy << on; });
        ScriptedDialogs dialogs;
        dialogs.answer(answer);

        // Only the self-signed row uses https, so only there does the server do TLS.
        const QString scheme = fault == Fault::SelfSignedCertificate ? QStringLiteral("https") : QStringLiteral("http");
        const QUrl address = fault == Fault::NoAddress
            ? QUrl()
            : QUrl(QStringLiteral("%1://127.0.0.1:%2/atualizacao").arg(scheme).arg(port));
        const auto result = service.run(address, program, dialogs);

        QCOMPARE(int(result), outcome);
        // The question comes first in every row, even in rows refused before any download.
        QCOMPARE(dialogs.messages.first().text, QStringLiteral("Deseja fazer a atualização do Kestrova?"));
        // Only the question when no further message is expected; otherwise exactly one more.
        QCOMPARE(dialogs.messages.size(), message.isEmpty() ? 1 : 2);
        const bool failedRun = outcome == int(UpdateService::Outcome::Failed);
        if (!message.isEmpty()) {
            QCOMPARE(dialogs.lastText().left(message.size()), message);
            // Failed runs end on an error message; UpToDate and Installed end on an inform one.
            QCOMPARE(dialogs.messages.last().kind, failedRun ? QStringLiteral("error") : QStringLiteral("inform"));
        }
        const QList<bool> cursorShownThenRestored{true, false};
        // After a yes, the busy hook is switched on once and then off once, whatever the outcome;
        // after Não it is not called.
        QCOMPARE(busy, answer ? cursorShownThenRestored : QList<bool>());

        const bool replaced = outcome == installed();
        // Hidden and System are included so that a leftover file with a dot name would also show.
        // Folders are excluded, which is why the PreviousIsFolder row expects kestrova alone.
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        files.sort();
        QStringList expectedFiles{QStringLiteral("kestrova")};
        if (fault != Fault::PreviousIsFolder)
            expectedFiles << platform.previousName;
        expectedFiles.sort();
        QCOMPARE(files, expectedFiles);
        // An install leaves exactly the served bytes as the program.
        QCOMPARE(readAll(program), replaced ? m_newProgram : oldProgram);
        // On install the running program moves to the kept name; otherwise the older copy is left
        // as it was.
        QCOMPARE(readAll(kept), replaced ? oldProgram : olderProgram);
        // In every row the permissions match those set before the run, installed or not.
        QCOMPARE(QFile::permissions(program), permissions);
        // These rows must stop before any request: the declined answer, the disallowed address,
        // both key rows, the missing address and the unknown version.
        if (!answer || fault == Fault::PlainHttpNotAllowed || fault == Fault::NoPublicKey
            || fault == Fault::ZeroPublicKey || fault == Fault::NoAddress || fault == Fault::RunningVersionUnknown)
            QCOMPARE(server.requests(), QStringList());
        // A manifest that is refused never leads to the program file being fetched.
        const QList<Fault> refusedByManifest{Fault::OlderVersion,    Fault::SameVersion,
                                             Fault::OtherPlatform,   Fault::ManifestAltered,
                                             Fault::ManifestSignedByAnotherKey, Fault::ManifestMalformed,
                                             Fault::NoManifest,      Fault::NoSignature};
        if (refusedByManifest.contains(fault))
            QCOMPARE(server.requests().contains(remote), false);
    }

    void publishedWithTheToolInstalls()
    {
        QTemporaryDir dir;
        const QString keys = dir.filePath(QStringLiteral("chaves"));
        // gerar-chaves writes the key files into keys and prints the public key in hex on standard
        // output.
        const ToolRun made = runTool({QStringLiteral("gerar-chaves"), keys});
        QCOMPARE(made.exitCode, 0);
        const QByteArray publicKey = QByteArray::fromHex(made.out.trimmed());
        QCOMPARE(publicKey.size(), int(crypto_sign_PUBLICKEYBYTES));
        const QString secretPath = QDir(keys).filePath(QStringLiteral("chave-secreta.bin"));
        const QByteArray secretKey = readAll(secretPath);
        QCOMPARE(secretKey.size(), int(crypto_sign_SECRETKEYBYTES));
        // A libsodium secret key ends with its public key, so the file must end with the printed
        // key.
        QCOMPARE(secretKey.right(crypto_sign_PUBLICKEYBYTES), publicKey);
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        // The secret key file must give no permission to group or others.
        QCOMPARE(QFile::permissions(secretPath) & others, QFile::Permissions());
        // The first 32 bytes of a libsodium secret key are its seed. Their hex must not appear in
        // the tool's output, compared in lower case.
        QCOMPARE((made.out + made.err).toLower().contains(secretKey.left(32).toHex()), false);
        // A second key pair never replaces the first.
        const ToolRun again = runTool({QStringLiteral("gerar-chaves"), keys});
        QCOMPARE(again.exitCode, 1);
        QCOMPARE(again.out, QByteArray());
        QCOMPARE(readAll(secretPath), secretKey);

        const UpdatePlatform platform = UpdatePlatform::current();
        const QString built = dir.filePath(QStringLiteral("compilado"));
        writeFile(built, m_newProgram);
        const QString upload = dir.filePath(QStringLiteral("enviar"));
        // publicar signs built for this platform and version 17.1.0, then writes the program, its
        // manifest and the signature into upload.
        const ToolRun published = runTool({QStringLiteral("publicar"), secretPath, built, platform.downloadName,
                                           QStringLiteral("17.1.0"), upload});
        QCOMPARE(published.exitCode, 0);
        QStringList uploaded = QDir(upload).entryList(QDir::Files);
        uploaded.sort();
        const QStringList expected{platform.downloadName, platform.downloadName + QStringLiteral(".manifest"),
                                   platform.downloadName + QStringLiteral(".manifest.sig")};
        QCOMPARE(uploaded, expected);
        QMap<QString, LocalHttpServer::Response> routes;
        // Served under /k17/, the folder named by the run address below.
        for (const QString &name : expected)
            routes[QStringLiteral("/k17/") + name].body = readAll(QDir(upload).filePath(name));
        LocalHttpServer server(routes);
        QVERIFY(server.port() != 0);

        const QString program = dir.filePath(QStringLiteral("kestrova"));
        writeFile(program, "programa em uso");
        CurlDownloader::Options options;
        options.allowHttpOnLoopback = true;
        CurlDownloader downloader(options);
        // The service is given only the key the tool printed, so a successful install shows that
        // the tool's signature checks out.
        UpdateService service(downloader, UpdateVerifier(publicKey), platform, runningVersion);
        ScriptedDialogs dialogs;
        dialogs.answer(true);
        const auto result = service.run(QUrl(QStringLiteral("http://127.0.0.1:%1/k17").arg(server.port())), program,
                                        dialogs);
        QCOMPARE(dialogs.lastText(), success);
        QCOMPARE(int(result), installed());
        QCOMPARE(readAll(program), m_newProgram);
    }

    void toolRefuses_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("secretKeyBytes"); // written over the generated key; 0: keep it
        QTest::addColumn<QString>("error");
        QTest::newRow("platform naming a path refused")
            << QStringLiteral("../kestrova") << QStringLiteral("17.1.0") << 0
            << QStringLiteral("Plataforma inválida: ../kestrova");
        QTest::newRow("version with letters refused")
            << QStringLiteral("kestrova-linux-x86_64") << QStringLiteral("17.1-beta") << 0
            << QStringLiteral("Versão inválida: 17.1-beta");
        QTest::newRow("secret key of the wrong size refused")
            << QStringLiteral("kestrova-linux-x86_64") << QStringLiteral("17.1.0") << 32
            << QStringLiteral("não é uma chave secreta do kestrova-assinar");
    }
    void toolRefuses()
    {
        QFETCH(QString, platform);
        QFETCH(QString, version);
        QFETCH(int, secretKeyBytes);
        QFETCH(QString, error);

        QTemporaryDir dir;
        QCOMPARE(runTool({QStringLiteral("gerar-chaves"), dir.path()}).exitCode, 0);
        const QString secretPath = dir.filePath(QStringLiteral("chave-secreta.bin"));
        // Overwrites the generated key with a 32-byte file, the wrong size for a secret key.
        if (secretKeyBytes > 0)
            writeFile(secretPath, QByteArray(secretKeyBytes, 'k'));
        const QByteArray keptKey = readAll(secretPath);
        writeFile(dir.filePath(QStringLiteral("compilado")), m_newProgram);
        const QString upload = dir.filePath(QStringLiteral("enviar"));
        const ToolRun published = runTool({QStringLiteral("publicar"), secretPath,
                                           dir.filePath(QStringLiteral("compilado")), platform, version, upload});
        // Each refusal gives exit code 1 and a message on standard error, writes nothing to upload
        // and leaves the key file untouched.
        QCOMPARE(published.exitCode, 1);
        QCOMPARE(QString::fromUtf8(published.err).contains(error), true);
        QCOMPARE(QDir(upload).entryList(QDir::Files), QStringList());
        QCOMPARE(readAll(secretPath), keptKey);
    }

    void parseManifest_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error"); // empty: read
        // 64 hex digits 'a' decode to 32 bytes of 0xaa, which the readable row checks.
        const QByteArray hash = "sha256=" + QByteArray(64, 'a');
        QTest::newRow("Windows line ends read")
            << QByteArray("plataforma=kestrova-windows-x64.exe\r\nversao=17.1.0\r\n" + hash + "\r\ntamanho=10\r\n")
            << QString();
        QTest::newRow("key given twice refused")
            << QByteArray("plataforma=a\nversao=17.1.0\nversao=9.0.0\n" + hash + "\ntamanho=10\n")
            << QStringLiteral("\"versao\" aparece mais de uma vez");
        QTest::newRow("version with a suffix refused")
            << QByteArray("plataforma=a\nversao=17.1.0-beta\n" + hash + "\ntamanho=10\n")
            << QStringLiteral("versão inválida");
        QTest::newRow("short hash refused")
            << QByteArray("plataforma=a\nversao=17.1.0\nsha256=abcd\ntamanho=10\n") << QStringLiteral("sha256 inválido");
        QTest::newRow("platform naming a path refused")
            << QByteArray("plataforma=../kestrova\nversao=17.1.0\n" + hash + "\ntamanho=10\n")
            << QStringLiteral("plataforma inválida");
        QTest::newRow("size above the limit refused")
            << QByteArray("plataforma=a\nversao=17.1.0\n" + hash + "\ntamanho=9999999999999\n")
            << QStringLiteral("tamanho inválido");
    }
    void parseManifest()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        QString thrown;
        try {
            // Rows expected to parse check the decoded fields. For refused rows parse throws,
            // these checks are skipped, and only the text comparison counts.
            const update::UpdateManifest manifest = update::UpdateManifest::parse(text);
            QCOMPARE(manifest.version, QVersionNumber(17, 1, 0));
            QCOMPARE(manifest.sha256, QByteArray(32, char(0xaa)));
            QCOMPARE(manifest.size, 10);
        } catch (const update::ManifestError &e) {
            thrown = e.text();
        }
        QCOMPARE(thrown, error);
    }

    void isAllowed_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowHttpOnLoopback");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https to the update server") << QStringLiteral("https://atualiza.exemplo.com.br/k/") << false << true;
        QTest::newRow("plain http to a server refused") << QStringLiteral("http://atualiza.exemplo.com.br/k/") << false << false;
        QTest::newRow("plain http to a server refused even for tests")
            << QStringLiteral("http://atualiza.exemplo.com.br/k/") << true << false;
        QTest::newRow("plain http to loopback refused by default") << QStringLiteral("http://127.0.0.1:8080/k") << false << false;
        QTest::newRow("plain http to loopback with the allowance") << QStringLiteral("http://127.0.0.1:8080/k") << true << true;
        QTest::newRow("plain http to IPv6 loopback with the allowance") << QStringLiteral("http://[::1]:8080/k") << true << true;
        QTest::newRow("ftp refused") << QStringLiteral("ftp://atualiza.exemplo.com.br/k") << true << false;
        QTest::newRow("local file refused") << QStringLiteral("file:///tmp/kestrova") << true << false;
        QTest::newRow("address without a host refused") << QStringLiteral("https:///k") << false << false;
    }
    void isAllowed()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowHttpOnLoopback);
        QFETCH(bool, allowed);
        QCOMPARE(CurlDownloader::isAllowed(QUrl(url), allowHttpOnLoopback), allowed);
    }

    void platformNames_data()
    {
        QTest::addColumn<QString>("kernel");
        QTest::addColumn<QString>("cpu");
        QTest::addColumn<QString>("downloadName");
        QTest::addColumn<QString>("previousName");
        QTest::newRow("Windows 64-bit") << QStringLiteral("winnt") << QStringLiteral("x86_64")
                                        << QStringLiteral("kestrova-windows-x64.exe") << QStringLiteral("ultimo.exe");
        QTest::newRow("Linux 64-bit") << QStringLiteral("linux") << QStringLiteral("x86_64")
                                      << QStringLiteral("kestrova-linux-x86_64") << QStringLiteral("ultimo");
        QTest::newRow("Linux on ARM") << QStringLiteral("linux") << QStringLiteral("arm64")
                                      << QStringLiteral("kestrova-linux-arm64") << QStringLiteral("ultimo");
    }
    void platformNames()
    {
        QFETCH(QString, kernel);
        QFETCH(QString, cpu);
        QFETCH(QString, downloadName);
        QFETCH(QString, previousName);
        // forSystem takes the kernel and CPU names as arguments, so the Windows and Linux names
        // are checked whichever system runs the test.
        const UpdatePlatform platform = UpdatePlatform::forSystem(kernel, cpu);
        QCOMPARE(platform.downloadName, downloadName);
        QCOMPARE(platform.previousName, previousName);
    }

    void fileUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder without a final slash")
            << QStringLiteral("https://s.exemplo.com.br/k17") << QStringLiteral("https://s.exemplo.com.br/k17/a.sig");
        QTest::newRow("folder with a final slash")
            << QStringLiteral("https://s.exemplo.com.br/k17/") << QStringLiteral("https://s.exemplo.com.br/k17/a.sig");
    }
    void fileUrl()
    {
        QFETCH(QString, base);
        QFETCH(QString, expected);
        // A base without a final slash is still treated as a folder: the file name is appended
        // after k17 instead of replacing it.
        QCOMPARE(UpdateService::fileUrl(QUrl(base), QStringLiteral("a.sig")).toString(), expected);
    }

private:
    // run() cannot see run_data's local, so the same value comes from here.
    static int installed() { return int(UpdateService::Outcome::Installed); }

    QByteArray m_newProgram;
};

// Runs the slots with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestUpdateService)
#include "tst_updateservice.moc"

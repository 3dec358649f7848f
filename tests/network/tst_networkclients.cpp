/*
 * Tests the network clients directly, without screens. CloudClient uploads and downloads against
 * the loopback FTP server and MailSender against the SMTP server. GatewayDocument's JSON and
 * GatewaySender are checked against the HTTP gateway, along with whatsAppNumber and
 * ZapiCredentials::read. Network tests count the server's JSON-lines records before acting,
 * compare the count after, and read the last record for what actually arrived. Failures come back
 * as network::TransferError, whose text() is compared. m_local holds the files uploaded and
 * attached during the run.
 */
#include "PeerServers.h"

#include "network/CloudClient.h"
#include "network/CurlSession.h"
#include "network/GatewaySender.h"
#include "network/JsonWriter.h"
#include "network/MailSender.h"
#include "network/WhatsAppNumber.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixed bytes that start like a PDF, followed by 3000 bytes of i*7%256. Because 7 and 256 share no
// factor, every byte value from 0 to 255 appears (for example i=37 gives 3), so any transfer that
// mangles binary data shows up.
QByteArray samplePdf()
{
    QByteArray pdf = "%PDF-1.4\n";
    for (int i = 0; i < 3000; ++i) // long enough to span several base64 lines and data blocks
        pdf += char(i * 7 % 256);
    return pdf + "\n%%EOF\n";
}

// Creates the parent folders first and returns the path so callers can write and use it in one
// expression. The result of open() is not checked.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing file yields the text "(ausente)" rather than empty bytes, so it cannot match
    // expected content by accident and is visible in a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(ausente)");
}

QString sha256(const QByteArray &bytes) { return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()); }

} // namespace

class TstNetworkClients : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void uploadsIntoTheFolder_data();
    void uploadsIntoTheFolder();
    void uploadWithoutConnection_data();
    void uploadWithoutConnection();
    void downloadReplacesOnlyWhenWhole_data();
    void downloadReplacesOnlyWhenWhole();

    void mailArrivesWithItsParts_data();
    void mailArrivesWithItsParts();
    void mailWithoutThePdfSendsNothing();

    void jsonStringsStayValid_data();
    void jsonStringsStayValid();
    void whatsAppNumber_data();
    void whatsAppNumber();
    void gatewayStatus_data();
    void gatewayStatus();
    void zapiIniIsCreatedWithItsKeys_data();
    void zapiIniIsCreatedWithItsKeys();

private:
    PeerServers m_peers;
    QTemporaryDir m_local;
};

void TstNetworkClients::initTestCase()
{
    const QString why = m_peers.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("loopback servers unavailable: ") + why));
}

void TstNetworkClients::uploadsIntoTheFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");
    // The test uses folder + fileName as the remote path, so these folder strings end with a
    // separator.
    QTest::newRow("pasta dos postos da rede") << network::CloudClient::postsFolder(QStringLiteral("AB12"))
                                                << QStringLiteral("AB12-0001.xml");
    QTest::newRow("pasta da publicação") << network::CloudClient::publicationFolder() << QStringLiteral("AB12.xml");
    // A name with a space and non-ASCII letters must reach the server unchanged and be recorded
    // under the same path.
    QTest::newRow("nome com espaço e acento") << network::CloudClient::postsFolder(QStringLiteral("AB12"))
                                              << QStringLiteral("exames ção.xml");
}

// The file lands under its own name in the folder, byte for byte, over TLS on both
// connections because the server offers it.
void TstNetworkClients::uploadsIntoTheFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, fileName);
    // XML text followed by the binary sample, so both text and raw bytes have to survive the
    // upload.
    const QByteArray bytes = "<?xml version=\"1.0\"?>\n<a>" + fileName.toUtf8() + "</a>\n" + samplePdf();
    const QString local = writeFile(m_local.filePath(QStringLiteral("up/") + fileName), bytes);
    const qsizetype before = m_peers.records(QStringLiteral("ftp.jsonl")).size();
    network::CloudClient(m_peers.settings()).upload(local, folder);
    QCOMPARE(readFile(QDir(m_peers.ftpRoot()).filePath(folder + fileName)), bytes);
    const QList<QJsonObject> records = m_peers.records(QStringLiteral("ftp.jsonl"));
    QCOMPARE(records.size(), before + 1);
    QCOMPARE(records.last().value(QStringLiteral("path")).toString(), folder + fileName);
    // Both the control and the data connection have to be encrypted.
    QCOMPARE(records.last().value(QStringLiteral("control_tls")).toBool(), true);
    QCOMPARE(records.last().value(QStringLiteral("data_tls")).toBool(), true);
}

void TstNetworkClients::uploadWithoutConnection_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("trustServer");
    // Three ways to fail: nothing listening, a refused password, and a server certificate that
    // cannot be verified.
    QTest::newRow("nada escuta na porta") << int(PeerServers::kClosedPort) << PeerServers::password() << true;
    QTest::newRow("senha recusada") << int(PeerServers::kFtpPort) << QStringLiteral("Outra-Senha9") << true;
    QTest::newRow("certificado não confiável") << int(PeerServers::kFtpPort) << PeerServers::password() << false;
}

// Nothing is uploaded, the message starts "Não conectou : " and never shows the password.
void TstNetworkClients::uploadWithoutConnection()
{
    QFETCH(int, port);
    QFETCH(QString, password);
    QFETCH(bool, trustServer);
    network::NetworkSettings settings = m_peers.settings();
    settings.cloudFtp.port = port;
    settings.cloudFtp.password = password;
    // The CA file is written from /dev/null's contents, so it is empty and holds no certificate to
    // verify the server against.
    if (!trustServer)
        settings.caFile = writeFile(m_local.filePath(QStringLiteral("outra-ca.pem")), readFile(QStringLiteral("/dev/null")));
    const QString local = writeFile(m_local.filePath(QStringLiteral("nao-enviado.xml")), "<x/>");
    QString message;
    try {
        network::CloudClient(settings).upload(local, network::CloudClient::publicationFolder());
    } catch (const network::TransferError &e) {
        message = e.text();
    }
    QVERIFY2(message.startsWith(QStringLiteral("Não conectou : ")), qPrintable(message));
    // The message may describe the failure but must not echo the password that was sent.
    QVERIFY(!message.contains(password));
    QVERIFY(!QFile::exists(QDir(m_peers.ftpRoot()).filePath(network::CloudClient::publicationFolder() + QStringLiteral("nao-enviado.xml"))));
}

void TstNetworkClients::downloadReplacesOnlyWhenWhole_data()
{
    QTest::addColumn<QString>("remoteName");
    QTest::addColumn<bool>("arrives");
    QTest::newRow("arquivo inteiro") << QStringLiteral("catalogo.xml") << true;
    // The row name marks a transfer cut in the middle; like a missing file, it must raise
    // TransferError and leave the old local file untouched.
    QTest::newRow("conexão cortada no meio") << QStringLiteral("catalogo.xml.truncado") << false;
    QTest::newRow("arquivo inexistente") << QStringLiteral("nao-existe.xml") << false;
}

// A download replaces the local file only when the whole body arrived; otherwise the file
// that was there stays as it was and no temporary file is left beside it.
void TstNetworkClients::downloadReplacesOnlyWhenWhole()
{
    QFETCH(QString, remoteName);
    QFETCH(bool, arrives);
    const QByteArray remote = "<?xml version=\"1.0\"?>\n<catalogo>" + samplePdf().toBase64() + "</catalogo>\n";
    // The remote file is rewritten in every row so the whole-file row always finds it.
    writeFile(QDir(m_peers.ftpRoot()).filePath(network::CloudClient::postsFolder(QStringLiteral("AB12")) + QStringLiteral("catalogo.xml")), remote);
    QTemporaryDir target;
    // The local file starts as "ANTIGO"; a failed download must leave exactly this content.
    const QString local = writeFile(target.filePath(QStringLiteral("catalogo.xml")), "ANTIGO");
    const network::CloudClient client(m_peers.settings());
    bool failed = false;
    try {
        client.download(client.postsFileAddress(QStringLiteral("AB12"), remoteName), local);
    } catch (const network::TransferError &) {
        failed = true;
    }
    QCOMPARE(failed, !arrives);
    QCOMPARE(readFile(local), arrives ? remote : QByteArray("ANTIGO"));
    // Only the target file remains in the folder, so no partial or temporary download is left
    // beside it.
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{QStringLiteral("catalogo.xml")});
}

void TstNetworkClients::mailArrivesWithItsParts_data()
{
    QTest::addColumn<QString>("emailColumn");
    QTest::addColumn<QStringList>("expected");
    // Surrounding spaces are trimmed from a single address.
    QTest::newRow("um destinatário") << QStringLiteral(" maria@exemplo.com.br ") << QStringList{QStringLiteral("maria@exemplo.com.br")};
    // A trailing comma yields no empty recipient: two addresses in, two out.
    QTest::newRow("dois destinatários separados por vírgula")
        << QStringLiteral("maria@exemplo.com.br, joao@exemplo.com,")
        << QStringList{QStringLiteral("maria@exemplo.com.br"), QStringLiteral("joao@exemplo.com")};
}

// What the SMTP server received after STARTTLS: every recipient, multipart/mixed with the
// UTF-8 text and the PDF attached byte for byte, the subject and sender as written.
void TstNetworkClients::mailArrivesWithItsParts()
{
    QFETCH(QString, emailColumn);
    QFETCH(QStringList, expected);
    const network::NetworkSettings settings = m_peers.settings();
    const QByteArray pdf = samplePdf();
    network::MailMessage message;
    message.fromAddress = settings.mail.address;
    message.fromName = QStringLiteral("KestrovaAmb");
    message.recipients = network::recipientList(emailColumn);
    message.subject = QStringLiteral("Resultados Laboratoriais em PDF");
    message.body = QStringLiteral("---- Não responda este e-mail ---\r\nSegue em anexo os resultados do paciente JOSÉ DA CONCEIÇÃO.");
    message.attachmentPath = writeFile(m_local.filePath(QStringLiteral("email/resultados-01-0000000001.pdf")), pdf);
    const qsizetype before = m_peers.records(QStringLiteral("smtp.jsonl")).size();
    // Sent with the test's CA file, so STARTTLS succeeds against the loopback server's
    // certificate.
    network::MailSender(settings.mail, settings.caFile).send(message);

    const QList<QJsonObject> records = m_peers.records(QStringLiteral("smtp.jsonl"));
    QCOMPARE(records.size(), before + 1);
    const QJsonObject mail = records.last();
    QCOMPARE(mail.value(QStringLiteral("tls")).toBool(), true);
    QCOMPARE(mail.value(QStringLiteral("login")).toString(), settings.mail.address);
    QCOMPARE(mail.value(QStringLiteral("mail_from")).toString(), settings.mail.address);
    QStringList rcpt;
    for (const QJsonValue &v : mail.value(QStringLiteral("rcpt_tos")).toArray())
        rcpt.append(v.toString());
    QCOMPARE(rcpt, expected);
    QCOMPARE(mail.value(QStringLiteral("content_type")).toString(), QStringLiteral("multipart/mixed"));
    QCOMPARE(mail.value(QStringLiteral("subject")).toString(), message.subject);
    QCOMPARE(mail.value(QStringLiteral("from")).toString(), QStringLiteral("KestrovaAmb <%1>").arg(settings.mail.address));
    const QJsonArray parts = mail.value(QStringLiteral("parts")).toArray();
    // Exactly two parts, text then attachment, in that order.
    QCOMPARE(parts.size(), 2);
    const QJsonObject text = parts.at(0).toObject();
    QCOMPARE(text.value(QStringLiteral("type")).toString(), QStringLiteral("text/plain"));
    QCOMPARE(text.value(QStringLiteral("charset")).toString(), QStringLiteral("utf-8"));
    QCOMPARE(text.value(QStringLiteral("text")).toString(), message.body);
    const QJsonObject attached = parts.at(1).toObject();
    QCOMPARE(attached.value(QStringLiteral("type")).toString(), QStringLiteral("application/pdf"));
    QCOMPARE(attached.value(QStringLiteral("filename")).toString(), QStringLiteral("resultados-01-0000000001.pdf"));
    QCOMPARE(attached.value(QStringLiteral("sha256")).toString(), sha256(pdf));
}

void TstNetworkClients::mailWithoutThePdfSendsNothing()
{
    const network::NetworkSettings settings = m_peers.settings();
    // The attachment path points at a file that is never written.
    network::MailMessage message{settings.mail.address, QStringLiteral("KestrovaAmb"), {QStringLiteral("a@b.com")},
                                 QStringLiteral("s"), QStringLiteral("b"), m_local.filePath(QStringLiteral("email/faltando.pdf"))};
    const qsizetype before = m_peers.records(QStringLiteral("smtp.jsonl")).size();
    QString text;
    try {
        network::MailSender(settings.mail, settings.caFile).send(message);
    } catch (const network::TransferError &e) {
        text = e.text();
    }
    QCOMPARE(text, QStringLiteral("Arquivo PDF não encontrado: ") + message.attachmentPath);
    // No record means the missing PDF is detected before anything reaches the server.
    QCOMPARE(m_peers.records(QStringLiteral("smtp.jsonl")).size(), before);
}

void TstNetworkClients::jsonStringsStayValid_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("aspas e barra invertida") << QStringLiteral("LAB \"CENTRAL\" C:\\laudos - JOSÉ D'ÁVILA.");
    QTest::newRow("quebras de linha e tabulação") << QStringLiteral("linha 1\r\nlinha 2\tfim");
    QTest::newRow("outros caracteres de controle") << QStringLiteral("bip\x07 esc\x1b nulo") + QChar(0) + QStringLiteral(" del\x7f fim\x08\x0c");
    QTest::newRow("acentos e símbolos") << QStringLiteral("ÇÃO µg/dL ≥ 3,5 🙂");
}

// Whatever the texts hold, the body parses as JSON, gives the texts back unchanged and
// keeps the gateway's key order with no spaces.
void TstNetworkClients::jsonStringsStayValid()
{
    QFETCH(QString, caption);
    const network::GatewayDocument document{QStringLiteral("5511987654321"), samplePdf(),
                                            QStringLiteral("resultados-01-0000000001.pdf"), caption};
    const QByteArray body = document.json();
    QJsonParseError error;
    const QJsonObject parsed = QJsonDocument::fromJson(body, &error).object();
    // Comparing with a default error's text asserts no parse error, while a failure prints the
    // actual message.
    QCOMPARE(error.errorString(), QJsonParseError().errorString());
    QCOMPARE(parsed.value(QStringLiteral("caption")).toString(), caption);
    QCOMPARE(parsed.value(QStringLiteral("document")).toString(),
             QStringLiteral("data:application/pdf;base64,") + QString::fromLatin1(samplePdf().toBase64()));
    // Keys appear in the order phone, document, fileName, caption, with no spaces after the colons
    // or commas.
    QVERIFY(body.startsWith("{\"phone\":\"5511987654321\",\"document\":\"data:application/pdf;base64,"));
    QVERIFY(body.contains("\",\"fileName\":\"resultados-01-0000000001.pdf\",\"caption\":\""));
    // Every byte from 0 to 0x1f is checked, so each control character in the caption must be
    // escaped.
    for (char ch = 0; ch < 0x20; ++ch)
        QVERIFY2(!body.contains(ch), qPrintable(QStringLiteral("control character %1 left raw").arg(int(ch))));
}

void TstNetworkClients::whatsAppNumber_data()
{
    QTest::addColumn<QString>("fone2");
    QTest::addColumn<QString>("fone1");
    QTest::addColumn<QString>("fone");
    QTest::addColumn<QString>("number");
    // Numbers are tried in the order fone2, fone1, fone and the first valid one wins. Here the
    // empty fone2 is skipped and fone1's 11 digits gain the prefix 55.
    QTest::newRow("FONE2 vazio, FONE1 com parênteses e hífen") << u""_s << u"(11) 98765-4321"_s << u"1134567890"_s << u"5511987654321"_s;
    QTest::newRow("FONE2 válido vem primeiro") << u"21 99876-5432"_s << u"(11) 98765-4321"_s << u""_s << u"5521998765432"_s;
    // "+55 11 98765-4321" keeps its 13 digits, 5511987654321, with no second prefix.
    QTest::newRow("+55 com 13 dígitos fica como está") << u"+55 11 98765-4321"_s << u""_s << u""_s << u"5511987654321"_s;
    QTest::newRow("fixo com 10 dígitos ganha 55") << u""_s << u""_s << u"(11) 3456-7890"_s << u"551134567890"_s;
    // "98765-4321" has only 9 digits, so it is skipped and the 10-digit fone becomes 551134567890.
    QTest::newRow("curto demais passa ao seguinte") << u"98765-4321"_s << u""_s << u"(11) 3456-7890"_s << u"551134567890"_s;
    // When none of the three is valid, the result is an empty string.
    QTest::newRow("nenhum válido") << u"1234"_s << u""_s << u"987654321"_s << u""_s;
    QTest::newRow("12 dígitos já com país") << u"551134567890"_s << u""_s << u""_s << u"551134567890"_s;
}

void TstNetworkClients::whatsAppNumber()
{
    QFETCH(QString, fone2);
    QFETCH(QString, fone1);
    QFETCH(QString, fone);
    QFETCH(QString, number);
    QCOMPARE(network::whatsAppNumber(fone2, fone1, fone), number);
}

void TstNetworkClients::gatewayStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("outcome");
    // Any status from 200 to 299 returns the answer body as the result; 299 is the upper edge.
    QTest::newRow("201 é sucesso") << 201 << QByteArray(R"({"zaapId":"A1","messageId":"M1"})")
                                  << QStringLiteral(R"({"zaapId":"A1","messageId":"M1"})");
    QTest::newRow("400 mostra o texto e o corpo") << 400 << QByteArray(R"({"error":"phone inválido"})")
                                                 << QStringLiteral("Z-API retornou HTTP 400: Bad Request\n{\"error\":\"phone inválido\"}");
    QTest::newRow("299 ainda é sucesso") << 299 << QByteArray("ok") << QStringLiteral("ok");
    QTest::newRow("300 já é falha") << 300 << QByteArray("x") << QStringLiteral("Z-API retornou HTTP 300: Multiple Choices\nx");
}

// The request that reached the gateway (path, headers, JSON body) and how its status is read.
void TstNetworkClients::gatewayStatus()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, outcome);
    m_peers.setGatewayAnswer(status, answer);
    const network::NetworkSettings settings = m_peers.settings();
    // The "/" in the token checks that the path encodes it as %2F rather than adding a path
    // segment.
    const network::ZapiCredentials credentials{QStringLiteral("INST01"), QStringLiteral("TOK/02"), QStringLiteral("cli-03")};
    const network::GatewayDocument document{QStringLiteral("5511987654321"), samplePdf(),
                                            QStringLiteral("resultados-01-0000000001.pdf"),
                                            QStringLiteral("LAB \"X\" \\ - Segue em anexo o laudo do paciente ANA.")};
    QString result;
    try {
        result = network::GatewaySender(settings.gateway, credentials, settings.caFile).send(document);
    } catch (const network::TransferError &e) {
        result = e.text();
    }
    QCOMPARE(result, outcome);
    const QJsonObject request = m_peers.records(QStringLiteral("gateway.jsonl")).last();
    // The instance id and token are placed into the path, while the third credential goes in the
    // Client-Token header.
    QCOMPARE(request.value(QStringLiteral("path")).toString(), QStringLiteral("/instances/INST01/token/TOK%2F02/send-document/pdf"));
    const QJsonObject headers = request.value(QStringLiteral("headers")).toObject();
    QCOMPARE(headers.value(QStringLiteral("Content-Type")).toString(), QStringLiteral("application/json; charset=utf-8"));
    QCOMPARE(headers.value(QStringLiteral("Accept")).toString(), QStringLiteral("application/json"));
    QCOMPARE(headers.value(QStringLiteral("Client-Token")).toString(), QStringLiteral("cli-03"));
    // The body that reached the gateway is byte for byte what json() produced.
    QCOMPARE(request.value(QStringLiteral("body")).toString().toUtf8(), document.json());
}

void TstNetworkClients::zapiIniIsCreatedWithItsKeys_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<bool>("complete");
    QTest::newRow("arquivo ausente") << QByteArray() << QStringList{u""_s, u""_s, u""_s} << false;
    QTest::newRow("arquivo vazio") << QByteArray("") << QStringList{u""_s, u""_s, u""_s} << false;
    QTest::newRow("uma chave faltando") << QByteArray("[ZAPI]\ninstance_id= I1 \ninstance_token=T2\n")
                                        << QStringList{u"I1"_s, u"T2"_s, u""_s} << false;
    // Values are read trimmed, so "  C3" becomes "C3", and complete() is true only when all three
    // are present.
    QTest::newRow("completo, com espaços") << QByteArray("[ZAPI]\ninstance_id= I1 \ninstance_token=T2\nclient_token=  C3\n")
                                           << QStringList{u"I1"_s, u"T2"_s, u"C3"_s} << true;
}

// After reading, the file exists with the three keys (the values it had kept) and is
// readable by its owner only.
void TstNetworkClients::zapiIniIsCreatedWithItsKeys()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, read);
    QFETCH(bool, complete);
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("kestrova17/zapi.ini"));
    if (!before.isNull())
        writeFile(path, before);
    const network::ZapiCredentials c = network::ZapiCredentials::read(path);
    QCOMPARE((QStringList{c.instanceId, c.instanceToken, c.clientToken}), read);
    QCOMPARE(c.complete(), complete);
    QSettings ini(path, QSettings::IniFormat);
    // After reading, the file holds all three keys, with the values it already had.
    QCOMPARE(ini.value(QStringLiteral("ZAPI/instance_id")).toString().trimmed(), read[0]);
    QVERIFY(ini.contains(QStringLiteral("ZAPI/instance_token")));
    QVERIFY(ini.contains(QStringLiteral("ZAPI/client_token")));
    // The group and other read bits must both be cleared, leaving the file readable by its owner
    // only.
    QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstNetworkClients)
#include "tst_networkclients.moc"

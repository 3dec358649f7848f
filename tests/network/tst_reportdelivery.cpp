/*
 * Runs network::ReportDelivery's email and WhatsApp paths against loopback SMTP and HTTP gateway
 * servers kept by PeerServers. Each data row seeds a fresh test database with one patient whose
 * release flag, address and phones vary. It then runs a single delivery with a renderer that
 * writes a fixed PDF, and checks both the text left in ScriptedDialogs and what the server
 * recorded. initTestCase must start the servers first. They live for the whole class, so their
 * record files keep growing across rows, and each test compares only the growth from a count taken
 * before it delivers.
 */
#include "PeerServers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "network/ReportDelivery.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Patient code the row is inserted under and the delivery is asked for; the email test expects it
// inside the attachment's file name.
const QString kCode = u"01-0000000003"_s;
// Bytes the stub renderer writes for every report; the WhatsApp test expects exactly these bytes,
// base64 encoded, in the posted document.
const QByteArray kPdf = "%PDF-1.4\nrelatorio\n%%EOF\n";

} // namespace

class TstReportDelivery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void byEmail_data();
    void byEmail();
    void byWhatsApp_data();
    void byWhatsApp();

private:
    // whatsapp picks the channel; phones fill FONE2, FONE1 and FONE in that order; a null zapi
    // leaves zapi.ini absent; results come back through message and rendered.
    void deliver(bool whatsapp, const QString &liberado, const QString &email, const QStringList &phones,
                 const QByteArray &zapi, QString &message, QStringList &rendered);

    // Started once in initTestCase and shared by every row, so the records it keeps pile up over
    // the run.
    PeerServers m_peers;
};

void TstReportDelivery::initTestCase()
{
    // An empty reason means both servers are up; any other text skips the whole class instead of
    // failing each row.
    const QString why = m_peers.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(u"loopback servers unavailable: "_s + why));
}

void TstReportDelivery::deliver(bool whatsapp, const QString &liberado, const QString &email, const QStringList &phones,
                                const QByteArray &zapi, QString &message, QStringList &rendered)
{
    TestDatabase database;
    data::Db &db = database.db();
    // The laboratory title holds double quotes, a backslash and accented letters, so the body and
    // caption comparisons catch any loss in quoting or encoding on the way out.
    db.exec(u"update laborato set titulo1 = 'LABORATÓRIO \"SÃO\" LUCAS \\ UNIDADE 2'"_s);
    // The doubled quote in the SQL literal stores a single apostrophe in the name; phones.value(i)
    // yields an empty string past the list's end, so email rows store blank phones.
    db.exec(u"insert into paciente (codigo_int, nome, liberado, email, fone2, fone1, fone) values (:c, 'MARIA D''ÁVILA', :l, :e, :f2, :f1, :f)"_s,
            {{u"c"_s, kCode}, {u"l"_s, liberado}, {u"e"_s, email}, {u"f2"_s, phones.value(0)}, {u"f1"_s, phones.value(1)}, {u"f"_s, phones.value(2)}});
    // The directory and everything in it are removed when deliver returns, so no row sees files
    // left by another.
    QTemporaryDir root;
    const network::ReportDelivery::Folders folders{root.filePath(u"email"_s), root.filePath(u"whatsapp"_s),
                                                   root.filePath(u"zapi.ini"_s)};
    // Only the email folder is created here; the WhatsApp folder is left as it is.
    QDir().mkpath(folders.email);
    // A null array (email rows and the missing-credentials row) writes no file; any other content
    // is written verbatim as the ini.
    if (!zapi.isNull()) {
        QFile ini(folders.zapiIni);
        ini.open(QIODevice::WriteOnly);
        ini.write(zapi);
    }
    ScriptedDialogs dialogs;
    // The renderer records each code it is asked for, writes kPdf to the given path and reports
    // success; the last argument runs each call at once on this thread, so delivery has finished
    // when the call below returns.
    const network::ReportDelivery delivery(
        db, dialogs, m_peers.settings(), folders,
        [&](const QString &code, const QString &path) {
            rendered.append(code);
            QFile pdf(path);
            if (pdf.open(QIODevice::WriteOnly))
                pdf.write(kPdf);
            return true;
        },
        [](const std::function<void()> &call) { call(); });
    if (whatsapp)
        delivery.byWhatsApp(kCode);
    else
        delivery.byEmail(kCode);
    message = dialogs.lastText();
    // The missing-credentials row expects zapi.ini to exist afterwards even though the test never
    // wrote it.
    if (whatsapp && zapi.isEmpty())
        QVERIFY(QFile::exists(folders.zapiIni));
}

void TstReportDelivery::byEmail_data()
{
    QTest::addColumn<QString>("liberado");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("recipients"); // what reached the server; empty: nothing sent
    // Per these rows only S and X release a report; N and an empty flag get the same refusal and
    // send nothing.
    QTest::newRow("não liberado (N)") << u"N"_s << u"a@b.com"_s << u"Este laudos não está liberado para envio por email!"_s << QStringList{};
    QTest::newRow("liberação vazia") << u""_s << u"a@b.com"_s << u"Este laudos não está liberado para envio por email!"_s << QStringList{};
    QTest::newRow("sem e-mail") << u"S"_s << u"  "_s << u"Paciente não possui e-mail cadastrado."_s << QStringList{};
    // A comma-separated list with a space after the comma must arrive as two separate recipients.
    QTest::newRow("X também libera, dois destinatários") << u"X"_s << u"maria@exemplo.com, filho@exemplo.com"_s
                                                         << u"E-mail enviado com sucesso!"_s
                                                         << QStringList{u"maria@exemplo.com"_s, u"filho@exemplo.com"_s};
    // An address carrying a line break and a second header line is refused whole, and the error
    // quotes it unchanged.
    QTest::newRow("endereço inválido") << u"S"_s << u"maria@exemplo.com\r\nBcc: x@y.com"_s
                                       << u"Erro ao enviar e-mail: Endereço de e-mail inválido: maria@exemplo.com\r\nBcc: x@y.com"_s
                                       << QStringList{};
}

void TstReportDelivery::byEmail()
{
    QFETCH(QString, liberado);
    QFETCH(QString, email);
    QFETCH(QString, message);
    QFETCH(QStringList, recipients);
    // Count taken before delivering, because earlier rows already added records to the same file.
    const qsizetype before = m_peers.records(u"smtp.jsonl"_s).size();
    QString shown;
    QStringList rendered;
    deliver(false, liberado, email, {}, QByteArray(), shown, rendered);
    QCOMPARE(shown, message);
    const QList<QJsonObject> mails = m_peers.records(u"smtp.jsonl"_s);
    // A sent row adds exactly one message carrying all its recipients: with n records before, the
    // X row expects n + 1 and two entries in rcpt_tos.
    QCOMPARE(mails.size(), before + (recipients.isEmpty() ? 0 : 1));
    if (recipients.isEmpty())
        return;
    QStringList rcpt;
    for (const QJsonValue &v : mails.last().value(u"rcpt_tos"_s).toArray())
        rcpt.append(v.toString());
    QCOMPARE(rcpt, recipients);
    const QJsonArray parts = mails.last().value(u"parts"_s).toArray();
    // The first part is the plain text body, with CRLF line ends, the patient's name and the
    // laboratory title as its last line.
    QCOMPARE(parts.at(0).toObject().value(u"text"_s).toString(),
             u"---- Não responda este e-mail ---\r\nCaso necessite, entre em contato diretamente com o laboratório.\r\n"
             "Segue em anexo os resultados do paciente MARIA D'ÁVILA, relatório em PDF.\r\n\r\n"
             "LABORATÓRIO \"SÃO\" LUCAS \\ UNIDADE 2"_s);
    // The second part is the attachment, named from kCode.
    QCOMPARE(parts.at(1).toObject().value(u"filename"_s).toString(), u"resultados-"_s + kCode + u".pdf"_s);
}

void TstReportDelivery::byWhatsApp_data()
{
    QTest::addColumn<QString>("liberado");
    QTest::addColumn<QStringList>("phones"); // FONE2, FONE1, FONE
    QTest::addColumn<QByteArray>("zapi");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Credentials the WhatsApp rows write to zapi.ini; the gateway path asserted at the end is
    // built from the first two values.
    const QByteArray keys = "[ZAPI]\ninstance_id=I1\ninstance_token=T1\nclient_token=C1\n";
    // Keys and a valid phone are present, so only the release flag can refuse this row.
    QTest::newRow("não liberado") << u"N"_s << QStringList{u""_s, u"(11) 98765-4321"_s, u""_s} << keys << 201
                                  << u"Este laudo nao esta liberado para envio por WhatsApp!"_s;
    // Neither 123 nor 98765 is accepted as a WhatsApp number, so the row is refused before any
    // request.
    QTest::newRow("sem telefone válido") << u"S"_s << QStringList{u"123"_s, u""_s, u"98765"_s} << keys << 201
                                         << u"Paciente nao possui telefone valido para WhatsApp."_s;
    QTest::newRow("zapi.ini ausente") << u"S"_s << QStringList{u""_s, u"(11) 98765-4321"_s, u""_s} << QByteArray() << 201
                                      << u"Erro ao enviar WhatsApp: Credenciais da Z-API não configuradas."_s;
    // FONE1 and FONE both hold numbers here, and the posted phone matches FONE1.
    QTest::newRow("201 com legenda de aspas e barra") << u"S"_s << QStringList{u""_s, u"(11) 98765-4321"_s, u"1134567890"_s}
                                                      << keys << 201 << u"Laudo enviado por WhatsApp com sucesso!\n{\"ok\":1}"_s;
    // A 400 answer is reported with its reason phrase and the gateway's body after a line break.
    QTest::newRow("400 com o corpo") << u"S"_s << QStringList{u""_s, u"(11) 98765-4321"_s, u""_s} << keys << 400
                                     << u"Erro ao enviar WhatsApp: Z-API retornou HTTP 400: Bad Request\n{\"ok\":1}"_s;
}

void TstReportDelivery::byWhatsApp()
{
    QFETCH(QString, liberado);
    QFETCH(QStringList, phones);
    QFETCH(QByteArray, zapi);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Sets the status and body the gateway returns before delivery, so the body shows up in the
    // expected message after success or the HTTP status.
    m_peers.setGatewayAnswer(status, "{\"ok\":1}");
    const qsizetype before = m_peers.records(u"gateway.jsonl"_s).size();
    QString shown;
    QStringList rendered;
    deliver(true, liberado, {}, phones, zapi, shown, rendered);
    // Only the start of the shown text is compared, so anything the delivery adds after the
    // expected text does not fail the row.
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
    const QList<QJsonObject> requests = m_peers.records(u"gateway.jsonl"_s);
    // Whether a request must have reached the gateway is read off the expected message: the
    // success and HTTP 400 rows post once, the refusals and the missing-credentials row post
    // nothing.
    const bool posted = message.contains(u"sucesso"_s) || message.contains(u"HTTP 400"_s);
    QCOMPARE(requests.size(), before + (posted ? 1 : 0));
    if (!posted)
        return;
    QJsonParseError error;
    // The recorded body is a string; parsing it as JSON without error shows that the quotes and
    // backslash in the caption were escaped.
    const QJsonObject body = QJsonDocument::fromJson(requests.last().value(u"body"_s).toString().toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The FONE1 text (11) 98765-4321 keeps its digits 11987654321, prefixed with 55, giving
    // 5511987654321.
    QCOMPARE(body.value(u"phone"_s).toString(), u"5511987654321"_s);
    QCOMPARE(body.value(u"caption"_s).toString(),
             u"LABORATÓRIO \"SÃO\" LUCAS \\ UNIDADE 2 - Segue em anexo o laudo do paciente MARIA D'ÁVILA."_s);
    // The document is a data URI of the rendered bytes, so what the renderer wrote is exactly what
    // was sent.
    QCOMPARE(body.value(u"document"_s).toString(), u"data:application/pdf;base64,"_s + QString::fromLatin1(kPdf.toBase64()));
    // Path built from instance_id I1 and instance_token T1 of the ini.
    QCOMPARE(requests.last().value(u"path"_s).toString(), u"/instances/I1/token/T1/send-document/pdf"_s);
}

QTEST_GUILESS_MAIN(TstReportDelivery)
#include "tst_reportdelivery.moc"

/*
 * Drives the results workbench's requisition menu entries that send a report by e-mail or
 * WhatsApp, and the report preview's e-mail button, against loopback servers started once in
 * initTestCase. Each row builds its own TestDatabase holding one requisition, opens the screen or
 * print job through a Session with ScriptedDialogs, and acts. It then compares the dialog texts
 * and the rows the servers appended to their JSON-lines records. Record counts are read before the
 * action and compared after it, so rows stay independent even though the servers and their record
 * files outlive every row. m_root holds the settings file, the installation folder, the written
 * PDFs and the gateway credentials file.
 */
#include "PeerServers.h"
#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "network/ui/ReportDeliveryActions.h"
#include "results/LongReportService.h"
#include "results/ReportPrinting.h"
#include "results/RequisitionPdf.h"
#include "results/ui/FrmResultdia.h"

#include "common/ui/DateField.h"
#include "data/Db.h"
#include "reports/TemplateInstaller.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Requisition code used by send(); the written PDF and the expected attachment name are both built
// from it.
const QString kCode = u"001-0000000042"_s;
const QDate kDay(2026, 3, 2);
const QString kPreviewCode = u"001-0000000077"_s;
// Minimal PDF bytes written before each press of the e-mail button; previewMail checks the mail's
// text and attachment name, not these bytes.
const QByteArray kPdf = "%PDF-1.4\nlaudo\n%%EOF\n";

// Returns the first action whose text matches exactly, or nullptr. send() triggers the result
// without a check, so every entry text in send_data must match a menu action exactly.
QAction *menuEntry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

// The workbench's sending entries against the loopback mail server and gateway stand-in
// (the real report written to the installation's folder, sent behind the progress box),
// and the report preview's e-mail button.
class TstDeliveryScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void send_data();
    void send();
    void previewMail_data();
    void previewMail();

private:
    // Shared by every row; its record files keep growing across rows, which is why each test
    // counts records before acting.
    PeerServers m_peers;
    QTemporaryDir m_root;
};

void TstDeliveryScreen::initTestCase()
{
    const QString why = m_peers.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(u"loopback servers unavailable: "_s + why));
    // The settings file and the installation folder both live under m_root, so the PDFs send()
    // looks for are written beneath m_root/kestrova17.
    m_peers.writeSettingsFile(m_root.filePath(u"kestrova.ini"_s), m_root.filePath(u"kestrova17"_s));
    QDir().mkpath(m_root.filePath(u"kestrova17"_s));
    QFile ini(m_root.filePath(u"kestrova17/zapi.ini"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The instance id is written with spaces around it. send() expects the path
    // /instances/I9/token/T9, so the values are read trimmed.
    ini.write("[ZAPI]\ninstance_id= I9 \ninstance_token=T9\nclient_token=C9\n");
    network::installPreviewMailer();
}

void TstDeliveryScreen::send_data()
{
    QTest::addColumn<QString>("entry");
    // The patient's release flag. "N" blocks e-mail with its own message, while the WhatsApp row
    // uses "L" and still sends.
    QTest::addColumn<QString>("liberado");
    QTest::addColumn<bool>("templates");   // the template folder holds the templates
    QTest::addColumn<QStringList>("messages");
    // Whether exactly one record is appended to the channel's record file; false means the count
    // must not change.
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("registered");  // the network's actions are in the registry
    const QString mail = u"Enviar por E-mail"_s, zap = u"Enviar por WhatsApp"_s;
    QTest::newRow("e-mail to two addresses with the report attached")
        << mail << u"S"_s << true << QStringList{u"E-mail enviado com sucesso!"_s} << true << true;
    QTest::newRow("e-mail of a blocked requisition")
        << mail << u"N"_s << true << QStringList{u"Este laudos não está liberado para envio por email!"_s} << false << true;
    QTest::newRow("e-mail when the template cannot be prepared sends nothing")
        << mail << u"S"_s << false << QStringList{results::RequisitionPdf::notPrepared()} << false << true;
    QTest::newRow("WhatsApp with the report as the document")
        << zap << u"L"_s << true << QStringList{u"Laudo enviado por WhatsApp com sucesso!\n{\"ok\":1}"_s} << true << true;
    QTest::newRow("WhatsApp when the template cannot be prepared sends nothing")
        << zap << u"S"_s << false << QStringList{results::RequisitionPdf::notPrepared()} << false << true;
    // With the registry left unattached, the entry reports itself as under construction, named by
    // its action, and nothing is sent.
    QTest::newRow("program without the network's actions")
        << mail << u"S"_s << true << QStringList{u"Em construção: LaudoEnviarEmail"_s} << false << false;
}

void TstDeliveryScreen::send()
{
    QFETCH(QString, entry);
    QFETCH(QString, liberado);
    QFETCH(bool, templates);
    QFETCH(QStringList, messages);
    QFETCH(bool, sent);
    QFETCH(bool, registered);
    // The channel is chosen from the entry text; it also picks the record file and the subfolder
    // of the written PDF.
    const bool whatsapp = entry.contains(u"WhatsApp"_s);
    const QString records = whatsapp ? u"gateway.jsonl"_s : u"smtp.jsonl"_s;
    // Set on every row, since the gateway's answer is state on m_peers; the WhatsApp row's
    // expected dialog ends with this body.
    m_peers.setGatewayAnswer(201, "{\"ok\":1}");
    const qsizetype before = m_peers.records(records).size();

    TestDatabase database;
    data::Db &db = database.db();
    QTemporaryDir folder;
    const QString relatorios = folder.path() + u"/modelos/"_s;
    // Without templates the folder stays empty, so preparing the PDF fails with
    // RequisitionPdf::notPrepared() and neither channel sends.
    if (templates)
        reports::installTemplates({relatorios});
    db.exec(u"update laborato set relatorios = :r, ordem = 'CADASTRO', titulo1 = 'LABORATÓRIO TESTE'"_s,
            {{u"r"_s, relatorios}});
    // Two comma-separated addresses become two recipients. The phone "(11) 98765-4321" is expected
    // at the gateway as 5511987654321.
    db.exec(u"insert into paciente (codigo_int, paciente, nome, d_cadastro, liberado, email, fone1) "
            u"values (:c, '000100042', 'JOANA ENVIO', :d, :l, 'joana@exemplo.com, mae@exemplo.com', '(11) 98765-4321')"_s,
            {{u"c"_s, kCode}, {u"d"_s, kDay}, {u"l"_s, liberado}});
    db.exec(u"insert into resultdia (codigo_int, c_exame, descricao, data, dep) values (:c, 'GLI', 'GLICOSE', :d, 'X')"_s,
            {{u"c"_s, kCode}, {u"d"_s, kDay}});
    db.exec(u"insert into result (codigo_int, c_exame, controle, resultado, ordem) values (:c, 'GLI', 1, '98', '0')"_s,
            {{u"c"_s, kCode}});
    ScriptedDialogs dialogs;
    session::Session session(db, dialogs);
    session.loadLaboratory();
    session::ScreenRegistry registry;
    network::registerReportDeliveryActions(registry);
    // The delivery actions are always registered, but the registry reaches the session only when
    // the row says so.
    if (registered)
        session.setScreens(&registry);

    results::FrmResultdia screen(session);
    screen.show();
    // The date must match the inserted rows for search() to find the requisition; row 0 is then
    // the one the menu acts on.
    child<DateField>(&screen, "edData")->setDate(kDay);
    screen.search();
    child<QTableView>(&screen, "grid")->selectRow(0);
    // Cleared so that only the texts shown by the send are compared, not any shown while loading
    // the screen.
    dialogs.clear();
    menuEntry(screen.requisitionMenu(), entry)->trigger();
    QCOMPARE(dialogs.texts(), messages);

    const QList<QJsonObject> got = m_peers.records(records);
    QCOMPARE(got.size(), before + (sent ? 1 : 0));
    if (!sent)
        return;
    // The report is written under the installation folder, in an email or whatsapp subfolder, as
    // resultados-<code>.pdf.
    QFile pdf(m_root.filePath(u"kestrova17/%1/resultados-%2.pdf"_s.arg(whatsapp ? u"whatsapp"_s : u"email"_s, kCode)));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray written = pdf.readAll();
    QVERIFY(written.startsWith("%PDF"));
    if (whatsapp) {
        const QJsonObject body = QJsonDocument::fromJson(got.last().value(u"body"_s).toString().toUtf8()).object();
        QCOMPARE(body.value(u"phone"_s).toString(), u"5511987654321"_s);
        // The gateway receives the exact bytes written to disk, as a base64 data URI.
        QCOMPARE(body.value(u"document"_s).toString(), u"data:application/pdf;base64,"_s + QString::fromLatin1(written.toBase64()));
        QCOMPARE(got.last().value(u"path"_s).toString(), u"/instances/I9/token/T9/send-document/pdf"_s);
        return;
    }
    QStringList rcpt;
    for (const QJsonValue &v : got.last().value(u"rcpt_tos"_s).toArray())
        rcpt.append(v.toString());
    QCOMPARE(rcpt, (QStringList{u"joana@exemplo.com"_s, u"mae@exemplo.com"_s}));
    // Part 1 is the attachment; part 0 is the text body.
    const QJsonObject attachment = got.last().value(u"parts"_s).toArray().at(1).toObject();
    QCOMPARE(attachment.value(u"filename"_s).toString(), u"resultados-"_s + kCode + u".pdf"_s);
    // Matching hashes show the attachment arrived byte for byte as the file on disk.
    QCOMPARE(attachment.value(u"sha256"_s).toString(),
             QString::fromLatin1(QCryptographicHash::hash(written, QCryptographicHash::Sha256).toHex()));
}

// The report preview's e-mail button, through the laboratory's own mail settings.
void TstDeliveryScreen::previewMail_data()
{
    QTest::addColumn<QString>("screen");
    // Stored in the laboratory's emailsenha column; the "errada" row makes the server refuse the
    // login.
    QTest::addColumn<QString>("senha");      // EMAILSENHA
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("subject");    // empty: nothing reached the server
    const QString sent = u"E-mail enviado com sucesso!"_s;
    QTest::newRow("print screen, two previews in a row send the body once")
        << u"print"_s << m_peers.settings().mail.password << sent << u"Exames laboratoriais realizados no LAB TESTE"_s;
    QTest::newRow("result entry, subject from ASSUNTOLAUDO")
        << u"entry"_s << m_peers.settings().mail.password << sent << u"Resultado - LAB TESTE"_s;
    QTest::newRow("long report, subject from ASSUNTOLAUDO")
        << u"long"_s << m_peers.settings().mail.password << sent << u"Resultado - LAB TESTE"_s;
    QTest::newRow("wrong password of the laboratory's account")
        << u"print"_s << u"errada"_s << u"Erro ao enviar e-mail: "_s << QString();
}

void TstDeliveryScreen::previewMail()
{
    QFETCH(QString, screen);
    QFETCH(QString, senha);
    QFETCH(QString, message);
    QFETCH(QString, subject);
    const qsizetype before = m_peers.records(u"smtp.jsonl"_s).size();
    // The server's host, port and address are copied into laborato, so mail goes through the
    // laboratory's own settings rather than the settings file.
    const network::MailAccount account = m_peers.settings().mail;

    TestDatabase database;
    data::Db &db = database.db();
    db.exec(u"update laborato set titulo1 = 'LAB TESTE', telefone = '(16) 3333-4444', assuntolaudo = 'Resultado - ', "
            u"smtp = :h, smtpporta = :p, email = 'laudos@lab.test', emaillogin = :l, emailsenha = :s, timeout = '20'"_s,
            {{u"h"_s, account.host}, {u"p"_s, QString::number(account.port)}, {u"l"_s, account.address}, {u"s"_s, senha}});
    db.exec(u"insert into paciente (codigo_int, nome, liberado, email) values (:c, 'JOSÉ PRÉVIA', 'S', 'jose@exemplo.com,ana@exemplo.com')"_s,
            {{u"c"_s, kPreviewCode}});
    db.exec(u"insert into resultdia (codigo_int, c_exame, descricao, dep) values (:c, 'GLI', 'GLICOSE', 'X')"_s, {{u"c"_s, kPreviewCode}});
    ScriptedDialogs dialogs;
    session::Session session(db, dialogs);
    session.loadLaboratory();

    // Builds a fresh print job per preview: LongReportService for "long", otherwise ReportPrinting
    // at the print screen or the workbench desk.
    const auto job = [&] {
        if (screen == u"long")
            return results::LongReportService(session).printJob(kPreviewCode, u"GLI"_s, true);
        return results::ReportPrinting(session, screen == u"print" ? results::PrintDesk::PrintScreen
                                                                   : results::PrintDesk::Workbench)
            .requisitionJob(kPreviewCode);
    };
    // Two previews of the same report in a row, the e-mail button pressed on each.
    QTemporaryDir out;
    // Two previews in a row, each writing its own PDF and pressing send; each must show the
    // expected message.
    for (int preview = 0; preview < 2; ++preview) {
        const reports::PrintJob shown = job();
        const QString pdf = out.filePath(shown.pdfFileName);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kPdf);
        file.close();
        shown.sendEmail(pdf);
        QVERIFY2(dialogs.lastText().startsWith(message), qPrintable(dialogs.lastText()));
    }

    const QList<QJsonObject> mails = m_peers.records(u"smtp.jsonl"_s);
    // Two mails when the login succeeds, none when it is refused.
    QCOMPARE(mails.size(), before + (subject.isEmpty() ? 0 : 2));
    if (subject.isEmpty())
        return;
    for (const QJsonObject &mail : {mails.at(mails.size() - 2), mails.last()}) {
        QCOMPARE(mail.value(u"subject"_s).toString(), subject);
        QCOMPARE(mail.value(u"mail_from"_s).toString(), u"laudos@lab.test"_s);
        // The sender's display name is the patient's name, paired with the laboratory's address.
        QCOMPARE(mail.value(u"from"_s).toString(), u"JOSÉ PRÉVIA <laudos@lab.test>"_s);
        QCOMPARE(mail.value(u"rcpt_tos"_s).toArray().size(), 2);
        const QJsonArray parts = mail.value(u"parts"_s).toArray();
        // Compared whole, so a body repeated on the second send would fail here.
        QCOMPARE(parts.at(0).toObject().value(u"text"_s).toString(),
                 u"E-mail automatico. Favor não responder este e-mail.\r\n\r\n"
                 "Resultado dos exames laboratoriais para JOSÉ PRÉVIA\r\n\r\n"
                 "Para maiores informações procure o LAB TESTE\r\n\r\n"
                 "Telefone: (16) 3333-4444"_s);
        // Preview attachments are named RESULTADOS<code>.pdf, unlike the workbench's
        // resultados-<code>.pdf.
        QCOMPARE(parts.at(1).toObject().value(u"filename"_s).toString(), u"RESULTADOS"_s + kPreviewCode + u".pdf"_s);
    }
}

QTEST_MAIN(TstDeliveryScreen)
#include "tst_deliveryscreen.moc"

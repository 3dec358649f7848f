#include "PeerServers.h"
#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "network/ui/ReportDeliveryActions.h"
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

const QString kCode = u"001-0000000042"_s;
const QDate kDay(2026, 3, 2);

QAction *menuEntry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

// The workbench's sending entries against the loopback mail server and gateway stand-in:
// the real report written to the installation's folder, sent behind the progress box.
class TstDeliveryScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void send_data();
    void send();

private:
    PeerServers m_peers;
    QTemporaryDir m_root;
};

void TstDeliveryScreen::initTestCase()
{
    const QString why = m_peers.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(u"loopback servers unavailable: "_s + why));
    m_peers.writeSettingsFile(m_root.filePath(u"kestrova.ini"_s), m_root.filePath(u"kestrova17"_s));
    QDir().mkpath(m_root.filePath(u"kestrova17"_s));
    QFile ini(m_root.filePath(u"kestrova17/zapi.ini"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[ZAPI]\ninstance_id= I9 \ninstance_token=T9\nclient_token=C9\n");
}

void TstDeliveryScreen::send_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("liberado");
    QTest::addColumn<bool>("templates");   // the template folder holds the templates
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("sent");
    const QString mail = u"Enviar por E-mail"_s, zap = u"Enviar por WhatsApp"_s;
    QTest::newRow("e-mail to two addresses with the report attached")
        << mail << u"S"_s << true << QStringList{u"E-mail enviado com sucesso!"_s} << true;
    QTest::newRow("e-mail of a blocked requisition")
        << mail << u"N"_s << true << QStringList{u"Este laudos não está liberado para envio por email!"_s} << false;
    QTest::newRow("e-mail when the template cannot be prepared sends nothing")
        << mail << u"S"_s << false << QStringList{results::RequisitionPdf::notPrepared()} << false;
    QTest::newRow("WhatsApp with the report as the document")
        << zap << u"L"_s << true << QStringList{u"Laudo enviado por WhatsApp com sucesso!\n{\"ok\":1}"_s} << true;
    QTest::newRow("WhatsApp when the template cannot be prepared sends nothing")
        << zap << u"S"_s << false << QStringList{results::RequisitionPdf::notPrepared()} << false;
}

void TstDeliveryScreen::send()
{
    QFETCH(QString, entry);
    QFETCH(QString, liberado);
    QFETCH(bool, templates);
    QFETCH(QStringList, messages);
    QFETCH(bool, sent);
    const bool whatsapp = entry.contains(u"WhatsApp"_s);
    const QString records = whatsapp ? u"gateway.jsonl"_s : u"smtp.jsonl"_s;
    m_peers.setGatewayAnswer(201, "{\"ok\":1}");
    const qsizetype before = m_peers.records(records).size();

    TestDatabase database;
    data::Db &db = database.db();
    QTemporaryDir folder;
    const QString relatorios = folder.path() + u"/modelos/"_s;
    if (templates)
        reports::installTemplates({relatorios});
    db.exec(u"update laborato set relatorios = :r, ordem = 'CADASTRO', titulo1 = 'LABORATÓRIO TESTE'"_s,
            {{u"r"_s, relatorios}});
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
    session.setScreens(&registry);

    results::FrmResultdia screen(session);
    screen.show();
    child<DateField>(&screen, "edData")->setDate(kDay);
    screen.search();
    child<QTableView>(&screen, "grid")->selectRow(0);
    dialogs.clear();
    menuEntry(screen.requisitionMenu(), entry)->trigger();
    QCOMPARE(dialogs.texts(), messages);

    const QList<QJsonObject> got = m_peers.records(records);
    QCOMPARE(got.size(), before + (sent ? 1 : 0));
    if (!sent)
        return;
    QFile pdf(m_root.filePath(u"kestrova17/%1/resultados-%2.pdf"_s.arg(whatsapp ? u"whatsapp"_s : u"email"_s, kCode)));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray written = pdf.readAll();
    QVERIFY(written.startsWith("%PDF"));
    if (whatsapp) {
        const QJsonObject body = QJsonDocument::fromJson(got.last().value(u"body"_s).toString().toUtf8()).object();
        QCOMPARE(body.value(u"phone"_s).toString(), u"5511987654321"_s);
        QCOMPARE(body.value(u"document"_s).toString(), u"data:application/pdf;base64,"_s + QString::fromLatin1(written.toBase64()));
        QCOMPARE(got.last().value(u"path"_s).toString(), u"/instances/I9/token/T9/send-document/pdf"_s);
        return;
    }
    QStringList rcpt;
    for (const QJsonValue &v : got.last().value(u"rcpt_tos"_s).toArray())
        rcpt.append(v.toString());
    QCOMPARE(rcpt, (QStringList{u"joana@exemplo.com"_s, u"mae@exemplo.com"_s}));
    const QJsonObject attachment = got.last().value(u"parts"_s).toArray().at(1).toObject();
    QCOMPARE(attachment.value(u"filename"_s).toString(), u"resultados-"_s + kCode + u".pdf"_s);
    QCOMPARE(attachment.value(u"sha256"_s).toString(),
             QString::fromLatin1(QCryptographicHash::hash(written, QCryptographicHash::Sha256).toHex()));
}

QTEST_MAIN(TstDeliveryScreen)
#include "tst_deliveryscreen.moc"

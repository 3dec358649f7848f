/*
 * Checks the post-work screen FrmTrabPosto: which exchange buttons each station may use, the
 * refusal when no post is chosen, and that sending to the central marks the requisition only when
 * the upload reaches the server. Each case builds a Station whose laboratory row carries the
 * station type, opens the screen on its session and clicks buttons by object name. It then reads
 * the last dialog text recorded by ScriptedDialogs. sendToCentral edits the port in the settings
 * file named by KESTROVA_INI before building the screen.
 */
#include "PeerServers.h"
#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "network/ui/FrmTrabPosto.h"
#include "session/Session.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A post or a central of network AB12 with post "01" and one requisition still to send.
struct Station
{
    // Built in declaration order: the database, then the scripted dialogs, then the session that
    // takes both.
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};

    // The tests pass 'POSTO', 'CENTRAL' or an empty name; the single requisition starts pending
    // ('NÃO'), so a send has something to mark.
    explicit Station(const QString &estacao)
    {
        data::Db &db = database.db();
        db.exec(u"update laborato set codnet = 'AB12', estacao = :e"_s, {{u"e"_s, estacao}});
        db.exec(u"insert into posto (co_posto, no_posto) values ('01', 'POSTO UM')"_s);
        db.exec(u"insert into paciente (codigo_int, lab, nome, transp) values ('01-0000000001', '01', 'ANA', 'NÃO')"_s);
        session.setUser(u"ANA"_s, u"ANA"_s);
        // Loaded after the updates, so the session sees the station and network code just written.
        session.loadLaboratory();
    }
    QString transp() { return database.db().scalar(u"select transp from paciente"_s).toString(); }
};

} // namespace

class TstPostScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachActionAtItsStation_data();
    void eachActionAtItsStation();
    void noPostChosen();
    void sendToCentral_data();
    void sendToCentral();

private:
    PeerServers m_peers;
    QTemporaryDir m_root;
    // Only sendToCentral needs the servers; the other cases run whether or not they started.
    bool m_peersUp = false;
};

void TstPostScreen::initTestCase()
{
    m_peersUp = m_peers.start().isEmpty();
    m_peers.writeSettingsFile(m_root.filePath(u"kestrova.ini"_s), m_root.filePath(u"kestrova17"_s));
}

void TstPostScreen::eachActionAtItsStation_data()
{
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("refusal"); // empty: the panel opens
    const QString atPost = u"Esta função somente é permitida no Posto de coleta"_s;
    const QString atCentral = u"Esta função somente é permitida no Laboratório Central"_s;
    QTest::newRow("posto: Receber na Central recusado") << u"POSTO"_s << u"btnReceberCentral"_s << atCentral;
    QTest::newRow("posto: Enviar para Posto recusado") << u"POSTO"_s << u"btnEnviarPosto"_s << atCentral;
    QTest::newRow("central: Enviar para Central recusado") << u"CENTRAL"_s << u"btnEnviarCentral"_s << atPost;
    QTest::newRow("central: Receber no Posto recusado") << u"CENTRAL"_s << u"btnReceberPosto"_s << atPost;
    // An empty station gets the central-only refusal, like a post does.
    QTest::newRow("estação vazia: recusado") << u""_s << u"btnReceberCentral"_s << atCentral;
    QTest::newRow("posto: Enviar para Central abre") << u"POSTO"_s << u"btnEnviarCentral"_s << u""_s;
    QTest::newRow("central: Receber na Central abre") << u"CENTRAL"_s << u"btnReceberCentral"_s << u""_s;
}

void TstPostScreen::eachActionAtItsStation()
{
    QFETCH(QString, estacao);
    QFETCH(QString, button);
    QFETCH(QString, refusal);
    Station station(estacao);
    network::FrmTrabPosto screen(station.session);
    screen.show();
    // Buttons are looked up by object name, so renaming one in the form breaks this lookup.
    child<QPushButton>(&screen, button.toLatin1().constData())->click();
    QCOMPARE(station.dialogs.lastText(), refusal);
    // The post panel is visible only when no refusal was shown; when it opens, POSTO UM must sit
    // after index 0, which findText > 0 requires.
    QCOMPARE(child<QGroupBox>(&screen, "painelPosto")->isVisible(), refusal.isEmpty());
    if (refusal.isEmpty())
        QVERIFY(child<QComboBox>(&screen, "cbPosto")->findText(u"POSTO UM"_s) > 0);
}

void TstPostScreen::noPostChosen()
{
    Station station(u"POSTO"_s);
    network::FrmTrabPosto screen(station.session);
    child<QPushButton>(&screen, "btnEnviarCentral")->click();
    // No post chosen in the combo, so Executar refuses and the requisition stays pending.
    child<QPushButton>(&screen, "btnExecutar")->click();
    QCOMPARE(station.dialogs.lastText(), u"Escolha um posto de coleta!"_s);
    QCOMPARE(station.transp(), u"NÃO"_s);
}

void TstPostScreen::sendToCentral_data()
{
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QString>("transp");
    QTest::newRow("enviado: marcado") << true << u"SIM"_s;
    QTest::newRow("sem conexão: continua pendente") << false << u"NÃO"_s;
}

void TstPostScreen::sendToCentral()
{
    if (!m_peersUp)
        QSKIP("loopback servers unavailable (run scripts/setup.sh)");
    QFETCH(bool, serverUp);
    QFETCH(QString, transp);
    // Points the cloud FTP port at the live server or at a closed port before the screen reads its
    // settings.
    QSettings(qEnvironmentVariable("KESTROVA_INI"), QSettings::IniFormat)
        .setValue(u"rede/nuvem_ftp_porta"_s, serverUp ? PeerServers::kFtpPort : PeerServers::kClosedPort);
    Station station(u"POSTO"_s);
    network::FrmTrabPosto screen(station.session);
    child<QPushButton>(&screen, "btnEnviarCentral")->click();
    auto *posts = child<QComboBox>(&screen, "cbPosto");
    posts->setCurrentIndex(posts->findText(u"POSTO UM"_s));
    child<QPushButton>(&screen, "btnExecutar")->click();
    // On success the requisition flips to SIM; without a connection the dialog starts with the
    // connection message and it stays 'NÃO'.
    if (serverUp)
        QCOMPARE(station.dialogs.lastText(), u"Transferido para webservice da Tavolen"_s);
    else
        QVERIFY2(station.dialogs.lastText().startsWith(u"Não conectou : "_s), qPrintable(station.dialogs.lastText()));
    QCOMPARE(station.transp(), transp);
}

QTEST_MAIN(TstPostScreen)
#include "tst_postscreen.moc"

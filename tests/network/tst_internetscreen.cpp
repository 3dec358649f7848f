/*
 * Checks two network screens against loopback servers. The first test covers FrmInternet's
 * create-and-send and send-only buttons. The second covers the connection label that FrmInternet
 * and FrmTrabPosto show when activated. initTestCase starts the servers and writes the settings
 * file once. Rows then change single keys in the file named by KESTROVA_INI; those changes persist
 * into later rows, so each row puts back what it changed.
 */
#include "PeerServers.h"
#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "network/ui/FrmInternet.h"
#include "network/ui/FrmTrabPosto.h"
#include "network/ui/ScreenParts.h"
#include "session/Session.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TstInternetScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sendsAndMarks_data();
    void sendsAndMarks();
    void openingTellsWhetherCloudIsSet_data();
    void openingTellsWhetherCloudIsSet();

private:
    PeerServers m_peers;
    QTemporaryDir m_root;
};

// The installation's settings file points at the loopback servers.
void TstInternetScreen::initTestCase()
{
    // An empty string means the servers started; otherwise the whole test case is skipped with the
    // reason.
    const QString why = m_peers.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(u"loopback servers unavailable: "_s + why));
    m_peers.writeSettingsFile(m_root.filePath(u"kestrova.ini"_s), m_root.filePath(u"kestrova17"_s));
}

void TstInternetScreen::sendsAndMarks_data()
{
    QTest::addColumn<bool>("serverUp");
    QTest::newRow("envio aceito marca como publicado") << true;
    QTest::newRow("servidor fora do ar deixa pendente e o arquivo no disco") << false;
}

// "Criar Novo e Enviar": the question, the file written and shown, the upload, the marks
// and "Transferido", the intake page; with the server down, the error and nothing marked,
// and "Somente Envio" later sends the same file and marks it.
void TstInternetScreen::sendsAndMarks()
{
    QFETCH(bool, serverUp);
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};
    data::Db &db = database.db();
    // Set before loadLaboratory so the session reads it; it names the XML file AB12.xml and the
    // page opened after upload.
    db.exec(u"update laborato set codnet = 'AB12'"_s);
    session.loadLaboratory();
    // Only the first patient is released ("S"), so the grid starts with one row; the "N" patient
    // must stay out of it.
    db.exec(u"insert into paciente (codigo_int, nome, liberado, senha) values ('01-0000000001', 'ANA', 'S', 'x1')"_s);
    db.exec(u"insert into paciente (codigo_int, nome, liberado) values ('01-0000000002', 'BIA', 'N')"_s);
    // With the FTP port pointed where nothing listens, the upload fails after the file is already
    // written.
    if (!serverUp)
        QSettings(qEnvironmentVariable("KESTROVA_INI"), QSettings::IniFormat).setValue(u"rede/nuvem_ftp_porta"_s, PeerServers::kClosedPort);

    network::FrmInternet screen(session);
    QList<QUrl> opened;
    // Pages are captured in a list instead of being opened, so the test can check which address
    // followed the upload.
    network::setWebPageOpener([&](const QUrl &url) { opened.append(url); });
    QCOMPARE(child<QTableView>(&screen, "gridLiberados")->model()->rowCount(), 1);
    // Answers yes to the confirmation question that the button asks first.
    dialogs.answer(true);
    child<QPushButton>(&screen, "btnCriarEnviar")->click();
    QCOMPARE(dialogs.messages.first().text,
             u"Deseja enviar os laudos para Internet? A velocidade do envio dependerá da qualidade da sua Internet!"_s);
    QVERIFY(child<QPlainTextEdit>(&screen, "memoXml")->toPlainText().contains(u"<codigoint>01-0000000001</codigoint>"_s));
    // The file is kept in the installation's xml folder under the laboratory code, whether or not
    // the upload succeeds.
    const QString local = QDir(m_root.filePath(u"kestrova17/xml"_s)).filePath(u"AB12.xml"_s);
    QVERIFY(QFile::exists(local));
    const QString liberado = db.scalar(u"select liberado from paciente where codigo_int = '01-0000000001'"_s).toString();
    if (serverUp) {
        QCOMPARE(dialogs.lastText(), u"Transferido"_s);
        // A successful upload marks the patient "N", which also empties the grid of released
        // patients.
        QCOMPARE(liberado, u"N"_s);
        QCOMPARE(opened, QList<QUrl>{QUrl(m_peers.settings().cloudWeb.toString() + u"/webservice/novoenvio.php?arquivo=AB12"_s)});
        QCOMPARE(child<QTableView>(&screen, "gridLiberados")->model()->rowCount(), 0);
        return;
    }
    QVERIFY2(dialogs.lastText().startsWith(u"Não conectou : "_s), qPrintable(dialogs.lastText()));
    // A failed upload leaves the patient released and opens no page.
    QCOMPARE(liberado, u"S"_s);
    QVERIFY(opened.isEmpty());

    // Port restored so a new screen's send-only button reaches the server; later rows also read
    // this file.
    QSettings(qEnvironmentVariable("KESTROVA_INI"), QSettings::IniFormat).setValue(u"rede/nuvem_ftp_porta"_s, PeerServers::kFtpPort);
    network::FrmInternet later(session);
    child<QPushButton>(&later, "btnSomenteEnvio")->click();
    QCOMPARE(dialogs.lastText(), u"Transferido"_s);
    QCOMPARE(db.scalar(u"select liberado from paciente where codigo_int = '01-0000000001'"_s).toString(), u"N"_s);
    QFile sent(QDir(m_peers.ftpRoot()).filePath(u"public_html/webservice/xml/AB12.xml"_s));
    QFile kept(local);
    QVERIFY(sent.open(QIODevice::ReadOnly) && kept.open(QIODevice::ReadOnly));
    // Identical bytes show that send-only sends the file written earlier instead of building a new
    // one.
    QCOMPARE(sent.readAll(), kept.readAll());
}

void TstInternetScreen::openingTellsWhetherCloudIsSet_data()
{
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QString noFtp = u"O servidor da nuvem não está configurado (nuvem_ftp_servidor em kestrova.ini)."_s;
    const QString noWeb = u"Endereço da nuvem não configurado ou inválido (nuvem_endereco_web em kestrova.ini)."_s;
    // An empty key blanks nothing. Either connection text is accepted, so the row only checks that
    // no missing-setting message appears.
    QTest::newRow("laudos: nuvem configurada mostra o estado da conexão") << u"FrmInternet"_s << QString() << QString();
    QTest::newRow("laudos: sem servidor FTP da nuvem") << u"FrmInternet"_s << u"rede/nuvem_ftp_servidor"_s << noFtp;
    QTest::newRow("laudos: sem endereço web da nuvem") << u"FrmInternet"_s << u"rede/nuvem_endereco_web"_s << noWeb;
    QTest::newRow("postos: nuvem configurada mostra o estado da conexão") << u"FrmTrabPosto"_s << QString() << QString();
    QTest::newRow("postos: sem servidor FTP da nuvem") << u"FrmTrabPosto"_s << u"rede/nuvem_ftp_servidor"_s << noFtp;
}

// On opening, a screen whose sends cannot succeed says what is missing in the settings
// instead of "Conexão OK com Internet!".
void TstInternetScreen::openingTellsWhetherCloudIsSet()
{
    QFETCH(QString, screenName);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};
    session.loadLaboratory();
    QSettings ini(qEnvironmentVariable("KESTROVA_INI"), QSettings::IniFormat);
    // The old value is kept so it can be restored after the screen has read the blanked key.
    const QVariant kept = key.isEmpty() ? QVariant() : ini.value(key);
    if (!key.isEmpty())
        ini.setValue(key, QString());
    // Synced so the screen, which reads the same file, sees the blank value.
    ini.sync();

    std::unique_ptr<QDialog> screen;
    if (screenName == u"FrmInternet"_s)
        screen = std::make_unique<network::FrmInternet>(session);
    else
        screen = std::make_unique<network::FrmTrabPosto>(session);
    // The label is filled when the window is activated, so the event is sent by hand without
    // showing the dialog.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(screen.get(), &activate);
    const QString shown = child<QLabel>(screen.get(), "lblConexao")->text();
    // Restored before any comparison. A failing QCOMPARE returns at once and would otherwise leave
    // the key blank for later rows.
    if (!key.isEmpty()) {
        ini.setValue(key, kept);
        ini.sync();
    }
    if (expected.isEmpty())
        QVERIFY2(shown == u"Conexão OK com Internet!"_s || shown == u"Não foi reconhecida uma conexão valida!"_s,
                 qPrintable(shown));
    else
        QCOMPARE(shown, expected);
}

QTEST_MAIN(TstInternetScreen)
#include "tst_internetscreen.moc"

/*
 * Tests sending and receiving exam and group catalogs through the cloud between a central and a
 * collection post of network AB12, and publishing the professionals and companies lists. Each Lab
 * is its own database and session with scripted dialogs, so the shared FTP folder and web service
 * are the only link between two installations. initTestCase starts PeerServers once and writes the
 * settings file that code under test finds through KESTROVA_INI. Tests check the texts the dialogs
 * showed, the catalogs, the logs and the published files.
 */
#include "PeerServers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "network/CloudCatalog.h"
#include "network/ui/CatalogCloudActions.h"
#include "network/ui/ScreenParts.h"
#include "session/Session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An installation of network AB12, a central or a post, with one exam of its own.
struct Lab
{
    // Declared before session, which is built from both.
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};

    // Sets the network code and station, then adds one exam using the code as its name too.
    // loadLaboratory runs after the update so the session sees that station.
    Lab(const QString &estacao, const QString &exam)
    {
        database.db().exec(u"update laborato set codnet = 'AB12', estacao = :e"_s, {{u"e"_s, estacao}});
        database.db().exec(u"insert into exame (c_exame, nome) values (:c, :c)"_s, {{u"c"_s, exam}});
        session.setUser(u"ANA"_s, u"ANA"_s);
        session.loadLaboratory();
    }
    // list() joins the codes into one string. With a single exam it is just that code.
    QString exams() { return database.db().scalar(u"select list(c_exame) from exame"_s).toString(); }
};

} // namespace

class TstCatalogCloud : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedAtTheOtherStation_data();
    void refusedAtTheOtherStation();
    void centralToPost();
    void publishesTheLists_data();
    void publishesTheLists();

private:
    PeerServers m_peers;
    QTemporaryDir m_root;
};

void TstCatalogCloud::initTestCase()
{
    // An empty reason means the servers are ready. Otherwise every test is skipped.
    const QString why = m_peers.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(u"loopback servers unavailable: "_s + why));
    // The root folder is only named here, inside the temporary directory.
    m_peers.writeSettingsFile(m_root.filePath(u"kestrova.ini"_s), m_root.filePath(u"kestrova17"_s));
}

void TstCatalogCloud::refusedAtTheOtherStation_data()
{
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<bool>("send");
    QTest::addColumn<bool>("exams");
    QTest::addColumn<QString>("refusal");
    // The refusal texts differ in wording and punctuation from row to row and are compared
    // exactly.
    QTest::newRow("Para Nuvem de exames no posto") << u"POSTO"_s << true << true << u"Esta função somente é permitida no Laboratório Central"_s;
    QTest::newRow("Da Nuvem de exames na central") << u"CENTRAL"_s << false << true << u"Esta função somente é permitida no Posto de Coleta!"_s;
    QTest::newRow("Da Novem de grupos na central") << u"CENTRAL"_s << false << false << u"Esta função somente é permitida no Posto de coleta"_s;
    QTest::newRow("Para Nuvem de grupos no posto") << u"POSTO"_s << true << false << u"Esta função somente é permitida no Laboratório Central"_s;
}

// Refused without a question and with the catalog unchanged.
void TstCatalogCloud::refusedAtTheOtherStation()
{
    QFETCH(QString, estacao);
    QFETCH(bool, send);
    QFETCH(bool, exams);
    QFETCH(QString, refusal);
    Lab lab(estacao, u"OLD"_s);
    const network::CatalogKind &kind = exams ? network::CatalogKind::exams() : network::CatalogKind::groups();
    // Every question would be answered yes, so a refusal must come before any question for texts
    // to hold it alone.
    lab.dialogs.answer(true);
    if (send)
        network::sendCatalog(lab.session, nullptr, kind);
    else
        network::receiveCatalog(lab.session, nullptr, kind);
    QCOMPARE(lab.dialogs.texts(), QStringList{refusal});
    // The catalog keeps its one exam, OLD.
    QCOMPARE(lab.exams(), u"OLD"_s);
}

// "Para Nuvem" at the central, then "Da Nuvem" at the post: the post's exams are the
// central's, each step told and logged.
void TstCatalogCloud::centralToPost()
{
    Lab central(u"CENTRAL"_s, u"GLI"_s);
    Lab post(u"POSTO"_s, u"OLD"_s);
    central.dialogs.answer(true);
    // The central asks first, then confirms the transfer.
    network::sendCatalog(central.session, nullptr, network::CatalogKind::exams());
    QCOMPARE(central.dialogs.texts(), (QStringList{u"Deseja enviar os dados para guardar na Nuvem Tavolen?"_s,
                                                   u"Transferido para webservice da Tavolen"_s}));
    // One log row, with codint '----'.
    QCOMPARE(central.database.db().scalarInt(u"select count(*) from logs where atividade = 'Enviou os dados para nuvem' and codint = '----'"_s), 1);

    post.dialogs.answer(true);
    network::receiveCatalog(post.session, nullptr, network::CatalogKind::exams());
    QCOMPARE(post.dialogs.lastText(), u"Finalizada a importação da Nuvem!"_s);
    // The post's OLD is gone. The received catalog replaces it rather than merging.
    QCOMPARE(post.exams(), u"GLI"_s);
    QCOMPARE(post.database.db().scalarInt(u"select count(*) from logs where atividade = 'Recebeu os dados da nuvem'"_s), 1);
}

void TstCatalogCloud::publishesTheLists_data()
{
    QTest::addColumn<bool>("professionals");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("page");
    // The list carries the current date, formatted as dd/MM/yyyy.
    const QByteArray date = QDate::currentDate().toString(u"dd/MM/yyyy"_s).toLatin1();
    // The professionals list has an ISO-8859-1 declaration. The accented letter is one Latin-1
    // byte and & is escaped. conselho_uf is sent as conselho_df and the password as home.
    QTest::newRow("profissionais, com a declaração") << true
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><registro><data>" + date + "</data><medico><codlab>AB12</codlab>"
           "<nome>DRA. L\xDA" "cia &amp; Cia</nome><conselho_nome>CRM</conselho_nome><c_medi>123</c_medi><conselho_df>SP</conselho_df>"
           "<email>lu@x.com</email><home>s3</home></medico></registro>"
        << u"/webservice/novomed.php?arquivo=AB12med"_s;
    // The companies list has no declaration, and an empty obs becomes an empty element.
    QTest::newRow("empresas, sem a declaração") << false
        << "<registro><data>" + date + "</data><empresa><codigo>E1</codigo><nome>ACME</nome><endereco>RUA A</endereco>"
           "<telefone>11 5555</telefone><obs></obs></empresa></registro>"
        << u"/webservice/novoemp.php?arquivo=AB12emp"_s;
}

// "Atualizar Net": the list as it reached the publication folder, "Transferido", the page.
void TstCatalogCloud::publishesTheLists()
{
    QFETCH(bool, professionals);
    QFETCH(QByteArray, expected);
    QFETCH(QString, page);
    Lab lab(u"CENTRAL"_s, u"GLI"_s);
    lab.database.db().exec(u"insert into medico (c_medi, nome, conselho_nome, conselho_uf, email, senha) "
                           "values ('123', 'DRA. LÚcia & Cia', 'CRM', 'SP', 'lu@x.com', 's3')"_s);
    lab.database.db().exec(u"insert into empresa (codigo, nome, endereco, telefone) values ('E1', 'ACME', 'RUA A', '11 5555')"_s);
    QList<QUrl> opened;
    // Captures the page the code would open instead of opening it.
    network::setWebPageOpener([&](const QUrl &url) { opened.append(url); });
    if (professionals)
        network::publishProfessionals(lab.session, nullptr);
    else
        network::publishCompanies(lab.session, nullptr);
    QCOMPARE(lab.dialogs.texts(), QStringList{u"Transferido"_s});
    // The list lands under public_html/webservice/xml as the network code followed by med.xml or
    // emp.xml.
    QFile sent(QDir(m_peers.ftpRoot()).filePath(u"public_html/webservice/xml/AB12"_s + (professionals ? u"med.xml"_s : u"emp.xml"_s)));
    QVERIFY(sent.open(QIODevice::ReadOnly));
    QCOMPARE(sent.readAll(), expected);
    // Exactly one page is opened: the cloud web address followed by the row's page.
    QCOMPARE(opened, QList<QUrl>{QUrl(m_peers.settings().cloudWeb.toString() + page)});
}

QTEST_MAIN(TstCatalogCloud)
#include "tst_catalogcloud.moc"

#include "PeerServers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "network/CloudCatalog.h"
#include "network/ui/CatalogCloudActions.h"
#include "session/Session.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An installation of network AB12, a central or a post, with one exam of its own.
struct Lab
{
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};

    Lab(const QString &estacao, const QString &exam)
    {
        database.db().exec(u"update laborato set codnet = 'AB12', estacao = :e"_s, {{u"e"_s, estacao}});
        database.db().exec(u"insert into exame (c_exame, nome) values (:c, :c)"_s, {{u"c"_s, exam}});
        session.setUser(u"ANA"_s, u"ANA"_s);
        session.loadLaboratory();
    }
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

private:
    PeerServers m_peers;
    QTemporaryDir m_root;
};

void TstCatalogCloud::initTestCase()
{
    const QString why = m_peers.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(u"loopback servers unavailable: "_s + why));
    m_peers.writeSettingsFile(m_root.filePath(u"kestrova.ini"_s), m_root.filePath(u"kestrova17"_s));
}

void TstCatalogCloud::refusedAtTheOtherStation_data()
{
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<bool>("send");
    QTest::addColumn<bool>("exams");
    QTest::addColumn<QString>("refusal");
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
    lab.dialogs.answer(true);
    if (send)
        network::sendCatalog(lab.session, nullptr, kind);
    else
        network::receiveCatalog(lab.session, nullptr, kind);
    QCOMPARE(lab.dialogs.texts(), QStringList{refusal});
    QCOMPARE(lab.exams(), u"OLD"_s);
}

// "Para Nuvem" at the central, then "Da Nuvem" at the post: the post's exams are the
// central's, each step told and logged.
void TstCatalogCloud::centralToPost()
{
    Lab central(u"CENTRAL"_s, u"GLI"_s);
    Lab post(u"POSTO"_s, u"OLD"_s);
    central.dialogs.answer(true);
    network::sendCatalog(central.session, nullptr, network::CatalogKind::exams());
    QCOMPARE(central.dialogs.texts(), (QStringList{u"Deseja enviar os dados para guardar na Nuvem Tavolen?"_s,
                                                   u"Transferido para webservice da Tavolen"_s}));
    QCOMPARE(central.database.db().scalarInt(u"select count(*) from logs where atividade = 'Enviou os dados para nuvem' and codint = '----'"_s), 1);

    post.dialogs.answer(true);
    network::receiveCatalog(post.session, nullptr, network::CatalogKind::exams());
    QCOMPARE(post.dialogs.lastText(), u"Finalizada a importação da Nuvem!"_s);
    QCOMPARE(post.exams(), u"GLI"_s);
    QCOMPARE(post.database.db().scalarInt(u"select count(*) from logs where atividade = 'Recebeu os dados da nuvem'"_s), 1);
}

QTEST_MAIN(TstCatalogCloud)
#include "tst_catalogcloud.moc"

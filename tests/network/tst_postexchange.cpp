/*
 * Drives the post-to-central exchange end to end. Two Installation fixtures, each with its own
 * database and folder, write requisition, result and catalog files through PostExchange and
 * CloudCatalog. CloudClient moves those files through the loopback peer servers, and the other
 * side reads them back. Each case builds fresh installations, seeds the post with a registered
 * requisition and the central with exam definitions, then checks the database rows after every
 * hop. The order of calls matters: write, upload, then markSent, so a requisition is flagged only
 * once its file has left, and each receive call reads a file already downloaded into that
 * installation's own folder. Damaged or cut files must throw TextError and leave the receiving
 * database exactly as it was.
 */
#include "PeerServers.h"
#include "TestDatabase.h"

#include "common/UserError.h"
#include "network/CloudCatalog.h"
#include "network/CloudClient.h"
#include "network/PostExchange.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixed clock handed to every write call, so the date and time written into the files are the same
// on each run and can be compared byte for byte.
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 0, 0));
// Internal code of the one requisition the tests follow; count() and text() bind it as :c, so
// their queries name that parameter.
const QString kCode = u"01-0000000007"_s;

// One installation: its own database and folder, central or post of network AB12.
struct Installation
{
    // Members are built in declaration order, so the database and the temporary folder exist
    // before PostExchange is given db() and the folder path.
    TestDatabase database{u"lab.fdb"_s};
    QTemporaryDir folder;
    // Network code AB12, an exchange subfolder "postos" inside this installation's own temporary
    // folder, and user ANA.
    network::PostExchange exchange{database.db(), u"AB12"_s, folder.filePath(u"postos"_s), u"ANA"_s};

    data::Db &db() { return database.db(); }
    // Both helpers bind kCode as :c, so a check can read one value about the followed requisition
    // in a single line.
    qint64 count(const QString &sql) { return db().scalarInt(sql, {{u"c"_s, kCode}}); }
    QString text(const QString &sql) { return db().scalar(sql, {{u"c"_s, kCode}}).toString(); }
};

// Seeds the post as its ordering screen would: post 01 with patient counter 7, requisition kCode
// still pending (transp 'NÃO'), two ordered exams and one of the post's own empty result lines.
// The accented name, the doctor and the city are what the round trip checks on arrival.
void registerAtPost(Installation &post)
{
    data::Db &db = post.db();
    db.exec(u"insert into posto (co_posto, no_posto, co_pacient) values ('01', 'POSTO UM', 7)"_s);
    db.exec(u"insert into paciente (codigo_int, codnet, lab, paciente, c_paciente, d_cadastro, horario, nome, sexo, "
            "data_nasc, no_medico, cidade, preco, transp, senha) values (:c, 'AB12', '01', 'AB12010000701', '0000000007', "
            "'2026-12-12', '08:30', 'JOÃO DA CONCEIÇÃO', 'M', '1970-05-06', 'DRA. LÚCIA', 'SÃO PAULO', 12.5, 'NÃO', 'k7')"_s,
            {{u"c"_s, kCode}});
    // Two exams, GLI and URE; the accented description is converted from UTF-8, so accented text
    // goes through the exchange file.
    for (const auto &[exam, descricao] : {std::pair{"GLI", "GLICOSE"}, std::pair{"URE", "URÉIA"}})
        db.exec(u"insert into resultdia (codigo_int, paciente, c_exame, descricao, valor, data) "
                "values (:c, 'AB12010000701', :e, :d, 8.75, '2026-12-12')"_s,
                {{u"c"_s, kCode}, {u"e"_s, QString::fromLatin1(exam)}, {u"d"_s, QString::fromUtf8(descricao)}});
    // The post's own empty lines, as its ordering screen made them.
    db.exec(u"insert into result (codigo_int, paciente, c_exame, controle, extenso) values (:c, 'AB12010000701', 'GLI', 1, 'GLICOSE')"_s,
            {{u"c"_s, kCode}});
}

// Gives the central post 01 with counter 1, plus the definitions a received requisition is rebuilt
// from: GLI with one line and a tube, URE with two lines, all with limits 70 and 99.5. From these,
// two exams and three result lines (1 for GLI plus 2 for URE) are expected after receiving.
void catalogAtCentral(Installation &central)
{
    data::Db &db = central.db();
    db.exec(u"insert into posto (co_posto, no_posto, co_pacient) values ('01', 'POSTO UM', 1)"_s);
    db.exec(u"insert into exame (c_exame, nome, material, tubo) values ('GLI', 'GLICOSE', 'SORO', 'CINZA')"_s);
    db.exec(u"insert into exame (c_exame, nome, material) values ('URE', 'UREIA', 'SORO')"_s);
    for (const auto &[exam, controle, unidade] : {std::tuple{"GLI", 1, "mg/dL"}, std::tuple{"URE", 1, "mg/dL"}, std::tuple{"URE", 2, "%"}})
        db.exec(u"insert into define (c_exame, controle, unidade, normal, lim, lsm) values (:e, :k, :u, '70 a 99', 70, 99.5)"_s,
                {{u"e"_s, QString::fromLatin1(exam)}, {u"k"_s, controle}, {u"u"_s, QString::fromLatin1(unidade)}});
}

} // namespace

// Qt Test object: each private slot runs as a case, and a slot ending in _data feeds table rows to
// the slot of the same name.
class TstPostExchange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTripThroughTheCloud();
    void malformedFileChangesNothing_data();
    void malformedFileChangesNothing();
    void nothingPendingAtThePost();
    void nothingPendingAtTheCentral();
    void catalogsReplaceThePosts_data();
    void catalogsReplaceThePosts();

private:
    void roundTrip();
    void upload(const QString &file);
    void download(const QString &file);

    // Loopback servers started once in initTestCase and shared by every case; settings() points
    // each CloudClient at them.
    PeerServers m_peers;
};

// QSKIP here skips the whole test object when the servers cannot start, instead of failing each
// case on connection errors.
void TstPostExchange::initTestCase()
{
    const QString why = m_peers.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(u"loopback servers unavailable: "_s + why));
}

// Uploads into the network's posts folder; download() asks for the same file name under
// postsFileAddress, so the two sides agree only through that name.
void TstPostExchange::upload(const QString &file)
{
    network::CloudClient(m_peers.settings()).upload(file, network::CloudClient::postsFolder(u"AB12"_s));
}

// Fetches by the local file's name into that same local path, which is where the following receive
// call reads it.
void TstPostExchange::download(const QString &file)
{
    const network::CloudClient client(m_peers.settings());
    client.download(client.postsFileAddress(u"AB12"_s, QFileInfo(file).fileName()), file);
}

// A requisition registered at the post reaches the central with its exams and lines
// made from the central's definitions; its results typed at the central come back to
// the post; sent again by the post, the central keeps the results it had typed.
void TstPostExchange::roundTripThroughTheCloud()
{
    // A step that fails with UserError is turned into a test failure carrying the error's text,
    // instead of an unhandled exception.
    try {
        roundTrip();
    } catch (const common::UserError &e) {
        QFAIL(qPrintable(e.text()));
    }
}

void TstPostExchange::roundTrip()
{
    Installation post, central;
    registerAtPost(post);
    catalogAtCentral(central);

    // Only writes the file and returns the codes it put in; the requisition stays pending until
    // markSent, as the next check shows.
    const QStringList sent = post.exchange.writeRequisitions(u"01"_s, kNow);
    QCOMPARE(sent, QStringList{kCode});
    QCOMPARE(post.text(u"select transp from paciente where codigo_int = :c"_s), u"NÃO"_s); // not before the upload
    upload(post.exchange.requisitionFile(u"01"_s));
    // Marked only after upload returned, so a failed upload would leave the requisition pending
    // for the next send.
    post.exchange.markSent(sent);
    QCOMPARE(post.text(u"select transp from paciente where codigo_int = :c"_s), u"SIM"_s);

    download(central.exchange.requisitionFile(u"01"_s));
    // Reads the downloaded file and returns a text log naming each received code; exams and lines
    // are rebuilt from the central's own definitions.
    const QString log = central.exchange.receiveRequisitions(u"01"_s, u"POSTO UM"_s);
    QVERIFY(log.contains(u"CODIGO INT..: "_s + kCode));
    QCOMPARE(central.text(u"select nome from paciente where codigo_int = :c"_s), u"JOÃO DA CONCEIÇÃO"_s);
    // The doctor's name arrives without its accent while the patient's name keeps it; the city
    // arrives null and transp starts over as pending at the central.
    QCOMPARE(central.text(u"select no_medico from paciente where codigo_int = :c"_s), u"DRA. LUCIA"_s);
    QCOMPARE(central.db().scalar(u"select preco from paciente where codigo_int = :c"_s, {{u"c"_s, kCode}}).toDouble(), 12.5);
    QCOMPARE(central.db().scalar(u"select data_nasc from paciente where codigo_int = :c"_s, {{u"c"_s, kCode}}).toDate(), QDate(1970, 5, 6));
    QVERIFY(central.db().scalar(u"select cidade from paciente where codigo_int = :c"_s, {{u"c"_s, kCode}}).isNull());
    QCOMPARE(central.text(u"select transp from paciente where codigo_int = :c"_s), u"NÃO"_s);
    QCOMPARE(central.count(u"select count(*) from resultdia where codigo_int = :c"_s), 2);
    QCOMPARE(central.text(u"select tubo from resultdia where codigo_int = :c and c_exame = 'GLI'"_s), u"CINZA"_s);
    // Three lines: one from GLI's definition and two from URE's; the post's own empty line is not
    // carried over.
    QCOMPARE(central.count(u"select count(*) from result where codigo_int = :c"_s), 3);
    // The limit comes from the central's define table (99.5), not from anything the post sent.
    QCOMPARE(central.db().scalar(u"select lsm from result where codigo_int = :c and c_exame = 'GLI'"_s, {{u"c"_s, kCode}}).toDouble(), 99.5);
    // The central's counter for post 01 started at 1 and is expected to be 8 after receiving
    // requisition number 7.
    QCOMPARE(central.db().scalarInt(u"select co_pacient from posto where co_posto = '01'"_s), 8);
    QCOMPARE(central.count(u"select count(*) from logs where atividade = 'Recebeu as requisições do posto: POSTO UM'"_s), 1);

    // A result typed at the central; writeResults then picks the requisition up to go back, and
    // markSent flips transp to SIM here too.
    central.db().exec(u"update result set resultado = '92' where codigo_int = :c and c_exame = 'GLI'"_s, {{u"c"_s, kCode}});
    const QStringList back = central.exchange.writeResults(u"01"_s, kNow);
    upload(central.exchange.resultFile(u"01"_s));
    central.exchange.markSent(back);
    QCOMPARE(central.text(u"select transp from paciente where codigo_int = :c"_s), u"SIM"_s);

    download(post.exchange.resultFile(u"01"_s));
    post.exchange.receiveResults(u"01"_s, u"POSTO UM"_s);
    // The post's own line is replaced by the central's lines, so the count is 3, not 4.
    QCOMPARE(post.count(u"select count(*) from result where codigo_int = :c"_s), 3); // the post's own line replaced, not kept
    QCOMPARE(post.text(u"select resultado from result where codigo_int = :c and c_exame = 'GLI'"_s), u"92"_s);
    QCOMPARE(post.db().scalar(u"select lim from result where codigo_int = :c and c_exame = 'URE' and controle = 1"_s,
                              {{u"c"_s, kCode}}).toDouble(), 70.0);

    // Sent once more by the post (released again for sending): one copy, typed results kept.
    post.db().exec(u"update paciente set transp = 'NÃO' where codigo_int = :c"_s, {{u"c"_s, kCode}});
    // Resetting transp by hand puts the code back in writeRequisitions' output, and markSent flags
    // it again.
    post.exchange.markSent(post.exchange.writeRequisitions(u"01"_s, kNow));
    upload(post.exchange.requisitionFile(u"01"_s));
    download(central.exchange.requisitionFile(u"01"_s));
    central.exchange.receiveRequisitions(u"01"_s, u"POSTO UM"_s);
    // Receiving the same requisition a second time must not duplicate the patient, the exams or
    // the lines.
    QCOMPARE(central.count(u"select count(*) from paciente where codigo_int = :c"_s), 1);
    QCOMPARE(central.count(u"select count(*) from resultdia where codigo_int = :c"_s), 2);
    QCOMPARE(central.count(u"select count(*) from result where codigo_int = :c"_s), 3);
    // The typed '92' survives instead of being overwritten by the post's empty result.
    QCOMPARE(central.text(u"select resultado from result where codigo_int = :c and c_exame = 'GLI'"_s), u"92"_s);
    // The test expects two log rows starting with 'Manteve resultados' for this code after the
    // second receive.
    QCOMPARE(central.count(u"select count(*) from logs where atividade starting with 'Manteve resultados' and codint = :c"_s), 2);
}

// Each row names one kind of damage. 'cut' keeps the first two thirds of the file, 'baddate' puts
// an impossible date on the second patient and 'nocode' blanks that patient's code. Any other
// value replaces the whole file.
void TstPostExchange::malformedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("tamper"); // applied to a good file: "cut", or a replacement
    QTest::newRow("cortado no meio") << QByteArray("cut");
    QTest::newRow("raiz de outro documento") << QByteArray("<?xml version=\"1.0\"?><envio><data>01/01/2026</data></envio>");
    QTest::newRow("data inválida no segundo paciente") << QByteArray("baddate");
    QTest::newRow("paciente sem código") << QByteArray("nocode");
}

// The central already holds the requisition; a bad file leaves it exactly as it was.
void TstPostExchange::malformedFileChangesNothing()
{
    QFETCH(QByteArray, tamper);
    Installation post, central;
    registerAtPost(post);
    catalogAtCentral(central);
    // A second pending requisition makes the file hold two patients, so the date and code damage
    // hit a patient after the first has already parsed.
    post.db().exec(u"insert into paciente (codigo_int, lab, nome, transp, d_cadastro) values ('01-0000000008', '01', 'ZECA', 'NÃO', '2026-12-12')"_s);
    post.exchange.writeRequisitions(u"01"_s, kNow);
    QFile good(post.exchange.requisitionFile(u"01"_s));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    const QString target = central.exchange.requisitionFile(u"01"_s);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::copy(good.fileName(), target);
    // The first receive uses the good file, so the central already holds the requisition. A typed
    // result is then added, which a partial re-apply could overwrite.
    central.exchange.receiveRequisitions(u"01"_s, u"POSTO UM"_s);
    central.db().exec(u"update result set resultado = '92' where codigo_int = :c"_s, {{u"c"_s, kCode}});

    QByteArray bad = bytes;
    // Two thirds of the size, e.g. a 900-byte file keeps its first 600 bytes.
    if (tamper == "cut")
        bad = bytes.left(bytes.size() * 2 / 3);
    else if (tamper == "baddate")
        bad.replace("<dcadastro>12/12/2026</dcadastro><horario></horario><cconv></cconv><dconv></dconv><nome>ZECA",
                    "<dcadastro>31/02/2026</dcadastro><horario></horario><cconv></cconv><dconv></dconv><nome>ZECA");
    else if (tamper == "nocode")
        bad.replace("<codigoint>01-0000000008</codigoint>", "<codigoint></codigoint>");
    else
        bad = tamper;
    // Catches a replace that matched nothing, which would otherwise let the case pass on an
    // unchanged file.
    QVERIFY(bad != bytes);
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bad);
    file.close();
    // Ids, names, exam count and typed results; equal snapshots before and after show the failed
    // receive kept none of its rows.
    const auto snapshot = [&] {
        return QStringList{central.text(u"select list(id) from paciente"_s), central.text(u"select list(nome) from paciente"_s),
                           QString::number(central.db().scalarInt(u"select count(*) from resultdia"_s)),
                           central.text(u"select list(resultado) from result"_s)};
    };
    const QStringList before = snapshot();
    // Every kind of damage must surface as TextError.
    QVERIFY_THROWS_EXCEPTION(common::TextError, central.exchange.receiveRequisitions(u"01"_s, u"POSTO UM"_s));
    QCOMPARE(snapshot(), before);
}

// With every requisition already marked SIM there is nothing to write, and the call is expected to
// refuse with a Refusal carrying the release message.
void TstPostExchange::nothingPendingAtThePost()
{
    Installation post;
    registerAtPost(post);
    post.db().exec(u"update paciente set transp = 'SIM'"_s);
    QString message;
    // If no Refusal is thrown, message stays empty and the comparison below fails.
    try {
        post.exchange.writeRequisitions(u"01"_s, kNow);
    } catch (const common::Refusal &e) {
        message = e.text();
    }
    QCOMPARE(message, u"Não foi possivel enviar para a Central. Libere as requisições para reenvio."_s);
}

// "Enviar para Posto" with nothing pending still writes a file, holding only the date and time.
void TstPostExchange::nothingPendingAtTheCentral()
{
    Installation central;
    QCOMPARE(central.exchange.writeResults(u"01"_s, kNow), QStringList());
    QFile file(central.exchange.resultFile(u"01"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The expected bytes show kNow written as day/month/year and hh:mm:ss in an ISO-8859-1
    // document.
    QCOMPARE(file.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><envio><data>13/12/2026</data>"
                                        "<hora>09:00:00</hora></envio>"));
}

void TstPostExchange::catalogsReplaceThePosts_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("snapshotSql");
    QTest::addColumn<bool>("cut");
    // Each snapshot query folds a whole catalog into ordered, ';'-joined text with nulls
    // coalesced, so post and central compare as strings whatever order rows were inserted in.
    const QString exams = u"select list(c_exame || ':' || nome || ':' || coalesce(tubo, '') || ':' || coalesce(db, '') || ':' "
                          "|| coalesce(codnet, '') || ':' || coalesce(prazo, 0), ';') from (select * from exame order by c_exame)"_s;
    const QString lines = u"select list(c_exame || ':' || controle || ':' || coalesce(unidade, '') || ':' || coalesce(lsm, 0) || ':' "
                          "|| coalesce(codnet, ''), ';') from (select * from define order by c_exame, controle)"_s;
    // Each group lists its member exams after '>', so a group copied without its members would
    // show up as a difference.
    const QString groups = u"select list(g.grupo || ':' || g.descricao || '>' || coalesce((select list(m.c_exame || '/' || coalesce(m.cod, 0)) "
                           "from grupo m where m.grupo = g.grupo), ''), ';') from (select * from grupos order by grupo) g"_s;
    const QString plans = u"select list(c.c_conv || ':' || c.nome || ':' || coalesce(c.v_us, 0) || ':' || coalesce(c.dt_emiss, '') || ':' "
                          "|| coalesce(c.codnet, '') || '>' || coalesce((select list(k.nome || '/' || coalesce(k.e_mail, '')) from contato k "
                          "where k.c_conv = c.c_conv), ''), ';') from (select * from convenio order by c_conv) c"_s;
    // Rows pair a catalog kind with its snapshot query; the 'cut' rows check that a half file
    // throws and leaves the post's catalog unchanged.
    QTest::newRow("convênios e contatos, um sem contatos") << u"convenios"_s << plans << false;
    QTest::newRow("convênios: arquivo cortado não muda nada") << u"convenios"_s << plans << true;
    // 'union all' yields two rows, exams then lines; the snapshot lambda collects every row.
    QTest::newRow("exames e linhas de laudo") << u"exames"_s << exams + u" union all "_s + lines << false;
    QTest::newRow("grupos e seus exames") << u"grupos"_s << groups << false;
    QTest::newRow("exames: arquivo cortado não muda nada") << u"exames"_s << exams + u" union all "_s + lines << true;
    QTest::newRow("grupos: arquivo cortado não muda nada") << u"grupos"_s << groups << true;
}

// The central's catalog sent through the cloud replaces the post's whole; a file cut on
// the way leaves the post's catalog as it was.
void TstPostExchange::catalogsReplaceThePosts()
{
    QFETCH(QString, catalog);
    QFETCH(QString, snapshotSql);
    QFETCH(bool, cut);
    // Any catalog name other than exames or grupos selects the plans kind.
    const network::CatalogKind &kind = catalog == u"exames"    ? network::CatalogKind::exams()
                                       : catalog == u"grupos" ? network::CatalogKind::groups()
                                                              : network::CatalogKind::plans();
    Installation post, central;
    catalogAtCentral(central);
    // Central-only details (the db flag, prazo, codnet, a tube) must all survive the transfer for
    // the snapshots to match.
    central.db().exec(u"update exame set db = 'S', prazo = 3 where c_exame = 'GLI'"_s);
    central.db().exec(u"update exame set codnet = 'AB12'"_s); // the central's own rows carry the network's code
    central.db().exec(u"update define set codnet = 'AB12'"_s);
    central.db().exec(u"insert into grupos (grupo, descricao) values ('ROTINA', 'ROTINA BÁSICA')"_s);
    central.db().exec(u"insert into grupo (grupo, c_exame, descricao, cod) values ('ROTINA', 'GLI', 'GLICOSE', 1)"_s);
    central.db().exec(u"insert into grupo (grupo, c_exame, descricao) values ('ROTINA', 'URE', 'UREIA')"_s);
    central.db().exec(u"insert into convenio (c_conv, nome, v_us, dt_emiss, codnet) values ('001', 'UNIMED', 0.35, '2026-11-30', 'AB12')"_s);
    central.db().exec(u"insert into convenio (c_conv, nome, codnet) values ('002', 'PARTICULAR', 'AB12')"_s);
    central.db().exec(u"insert into contato (c_conv, nome, e_mail, codnet) values ('001', 'JOANA', 'j@u.com', 'AB12')"_s);
    // Post rows the central does not have; after a full load they must be gone, which is what
    // replacing the post's whole catalog means.
    post.db().exec(u"insert into convenio (c_conv, nome) values ('009', 'VELHO')"_s);
    post.db().exec(u"insert into exame (c_exame, nome) values ('OLD', 'EXAME ANTIGO')"_s);
    post.db().exec(u"insert into define (c_exame, controle, unidade) values ('OLD', 1, 'g')"_s);
    post.db().exec(u"insert into grupos (grupo, descricao) values ('VELHO', 'GRUPO VELHO')"_s);
    post.db().exec(u"insert into grupo (grupo, c_exame) values ('VELHO', 'OLD')"_s);
    // Collects the first column of every row, one string per row.
    const auto snapshot = [&](Installation &at) {
        const data::Rows rows = at.db().query(snapshotSql);
        QStringList out;
        for (int i = 0; i < rows.size(); ++i)
            out.append(rows.text(i, rows.columns().first()));
        return out;
    };
    const QStringList postBefore = snapshot(post);

    // Writer and reader use the same network code and the same relative folder, so both filePath()
    // calls end in the same file name.
    const network::CloudCatalog sent(central.db(), kind, u"AB12"_s, central.folder.filePath(u"postos"_s));
    sent.write(kNow);
    if (cut) {
        QFile file(sent.filePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Halving the written file before the upload stands for a transfer cut midway.
        file.resize(file.size() / 2);
    }
    upload(sent.filePath());
    const network::CloudCatalog received(post.db(), kind, u"AB12"_s, post.folder.filePath(u"postos"_s));
    download(received.filePath());
    if (cut) {
        QVERIFY_THROWS_EXCEPTION(common::TextError, received.load());
        QCOMPARE(snapshot(post), postBefore);
        return;
    }
    received.load();
    // After a full load the post's catalog equals the central's, field for field.
    QCOMPARE(snapshot(post), snapshot(central));
}

// Runs the cases without creating a GUI application.
QTEST_GUILESS_MAIN(TstPostExchange)
#include "tst_postexchange.moc"

/*
 * Tests Publication, which writes the released requisitions of a network into one ISO-8859-1 XML
 * file and marks them once that file has been uploaded. Helpers seed paciente, resultdia, result
 * and observ rows for given codes. documentOfTheReleased compares the built file byte for byte.
 * marksOnlyAfterTheUpload checks that build, upload and markPublished run in that order and that
 * only codes written into the file get marked. intakePage checks the address built from a base URL
 * and a network code.
 */
#include "PeerServers.h"
#include "TestDatabase.h"

#include "network/CloudClient.h"
#include "network/CurlSession.h"
#include "network/Publication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixed clock, so the date and hora elements of the built file are predictable.
const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 20, 30));

// Returns a marker instead of empty bytes when the file is missing, so a missing file cannot
// compare equal to an empty expected one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(ausente)");
}

// The paciente code is AB12010000 plus the last digit of code, e.g. 01-0000000001 gives
// AB120100001; the senha holds '&', so escaping shows up in the file.
void addRequisition(data::Db &db, const QString &code, const QString &nome, const QString &liberado)
{
    db.exec(u"insert into paciente (codigo_int, paciente, nome, sexo, d_cadastro, data_nasc, horario, d_conv, no_medico, "
            "codnet, senha, crm, idade, empresa_cod, uf, liberado) values (:c, :p, :n, 'F', '2026-12-12', '1980-02-03', "
            "'08:15', 'PARTICULAR', 'DR. SILVA', 'AB12', 'x9&y', '1234', '46 A', '', 'SP', :l)"_s,
            {{u"c"_s, code}, {u"p"_s, u"AB12010000"_s + code.right(1)}, {u"n"_s, nome}, {u"l"_s, liberado}});
}

// The expected file shows dep as metodo, and when dep is empty it shows obs instead: HEM gets P
// while GLI gets its obs text.
void addExam(data::Db &db, const QString &code, const QString &exam, const QString &descricao, const QString &dep)
{
    db.exec(u"insert into resultdia (codigo_int, paciente, c_exame, descricao, dep, campo4, obs, data) "
            "values (:c, 'P1', :e, :d, :dep, 'S', 'ENZIMÁTICO', '2026-12-12')"_s,
            {{u"c"_s, code}, {u"e"_s, exam}, {u"d"_s, descricao}, {u"dep"_s, dep}});
}

// lim and lsm are QVariant so a line can hold null; the expected file shows a null lim as 0.
void addLine(data::Db &db, const QString &code, const QString &exam, int controle, const QString &resultado,
             const QVariant &lim, const QVariant &lsm)
{
    db.exec(u"insert into result (codigo_int, paciente, c_exame, controle, data, resultado, resultado1, unidade, texto, "
            "normal, lim, lsm) values (:c, 'P1', :e, :k, '2026-12-12', :r, '', 'mg/dL', '', '70 a 99', :lim, :lsm)"_s,
            {{u"c"_s, code}, {u"e"_s, exam}, {u"k"_s, controle}, {u"r"_s, resultado}, {u"lim"_s, lim}, {u"lsm"_s, lsm}});
}

QString liberado(data::Db &db, const QString &code)
{
    return db.scalar(u"select liberado from paciente where codigo_int = :c"_s, {{u"c"_s, code}}).toString();
}

} // namespace

class TstPublication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void documentOfTheReleased_data();
    void documentOfTheReleased();
    void marksOnlyAfterTheUpload();
    void intakePage();

private:
    PeerServers m_peers;
    bool m_peersUp = false;
};

void TstPublication::initTestCase()
{
    m_peersUp = m_peers.start().isEmpty();
}

void TstPublication::documentOfTheReleased_data()
{
    QTest::addColumn<QStringList>("released");
    QTest::addColumn<QByteArray>("expected");
    // Every file starts with the declaration and then the date and time from kNow.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><registro><data>13/12/2026</data><hora>10:20:30</hora>";
    // Expected bytes for ANA: accented letters as single ISO-8859-1 bytes, '&' escaped, empty
    // texts as one blank, limits with a decimal point, exams ordered by description (GLICOSE
    // before HEMOGRAMA) and lines by controle.
    const QByteArray ana =
        "<paciente><codigoint>01-0000000001</codigoint><dcadastro>12/12/2026</dcadastro><nome>ANA CONCEI\xC7\xC3O</nome>"
        "<sexo>F</sexo><datanasc>03/02/1980</datanasc><cpaciente>AB120100001</cpaciente><dconv>PARTICULAR</dconv>"
        "<horario>08:15</horario><nomedico>DR. SILVA</nomedico><codnet>AB12</codnet><senha>x9&amp;y</senha><crm>1234</crm>"
        "<idade>46 A</idade><empresa></empresa><crmuf>SP</crmuf>"
        "<exames><metodo>ENZIM\xC1TICO</metodo><cpaciente>P1</cpaciente><codigoint>01-0000000001</codigoint><cexame>GLI</cexame>"
        "<impresso>S</impresso><descricao>GLICOSE</descricao><longo> </longo><laudoLongo> </laudoLongo>"
        "<material>JEJUM DE 8 HORAS</material>"
        "<resultados><cpaciente>P1</cpaciente><codigoint>01-0000000001</codigoint><data>12/12/2026</data><cexame>GLI</cexame>"
        "<controle>1</controle><resultado>92</resultado><resultado1> </resultado1><unidade>mg/dL</unidade><texto> </texto>"
        "<normal>70 a 99</normal><lim>3.5</lim><lsm>99</lsm></resultados>"
        "<resultados><cpaciente>P1</cpaciente><codigoint>01-0000000001</codigoint><data>12/12/2026</data><cexame>GLI</cexame>"
        "<controle>2</controle><resultado> </resultado><resultado1> </resultado1><unidade>mg/dL</unidade><texto> </texto>"
        "<normal>70 a 99</normal><lim>0</lim><lsm>0.25</lsm></resultados></exames>"
        "<exames><metodo>P</metodo><cpaciente>P1</cpaciente><codigoint>01-0000000001</codigoint><cexame>HEM</cexame>"
        "<impresso>S</impresso><descricao>HEMOGRAMA</descricao><longo> </longo><laudoLongo> </laudoLongo><material></material>"
        "</exames></paciente>";
    // With ANA not released, only the header is written and build returns 0.
    QTest::newRow("nenhum liberado: só data e hora") << QStringList{} << head + "</registro>";
    QTest::newRow("liberado com linha vazia e limite 3,5") << QStringList{u"01-0000000001"_s} << head + ana + "</registro>";
}

// The file, byte for byte: ISO-8859-1, element order, blanks for empty results, limits
// with a point, the exams by description and only the requisitions released.
void TstPublication::documentOfTheReleased()
{
    QFETCH(QStringList, released);
    QFETCH(QByteArray, expected);
    TestDatabase database;
    data::Db &db = database.db();
    addRequisition(db, u"01-0000000001"_s, u"ANA CONCEIÇÃO"_s, released.isEmpty() ? u"N"_s : u"S"_s);
    // BRUNO is never released, so neither row may include him.
    addRequisition(db, u"01-0000000002"_s, u"BRUNO"_s, u"N"_s);
    addExam(db, u"01-0000000001"_s, u"HEM"_s, u"HEMOGRAMA"_s, u"P"_s);
    addExam(db, u"01-0000000001"_s, u"GLI"_s, u"GLICOSE"_s, u""_s);
    addLine(db, u"01-0000000001"_s, u"GLI"_s, 2, u""_s, QVariant(), 0.25);
    addLine(db, u"01-0000000001"_s, u"GLI"_s, 1, u"92"_s, 3.5, 99.0);
    // The observ text for GLI becomes its material element; HEM has none and gets an empty one.
    db.exec(u"insert into observ (c_exame, obs) values ('GLI', 'JEJUM DE 8 HORAS')"_s);
    QTemporaryDir folder;
    const network::Publication publication(db, u"AB12"_s, folder.path());
    // build returns how many requisitions it wrote, and codesInFile reads back exactly those
    // codes.
    QCOMPARE(publication.build(kNow), int(released.size()));
    QCOMPARE(readFile(publication.filePath()), expected);
    QCOMPARE(publication.codesInFile(), released);
}

// A failed upload leaves every requisition released and the file on disk; the later
// "Somente Envio" sends that same file and only then marks its requisitions, not one
// released after the file was written.
void TstPublication::marksOnlyAfterTheUpload()
{
    if (!m_peersUp)
        QSKIP("loopback servers unavailable (run scripts/setup.sh)");
    TestDatabase database;
    data::Db &db = database.db();
    addRequisition(db, u"01-0000000001"_s, u"ANA"_s, u"S"_s);
    addRequisition(db, u"01-0000000002"_s, u"BRUNO"_s, u"S"_s);
    QTemporaryDir folder;
    const network::Publication publication(db, u"AB12"_s, folder.path());
    QCOMPARE(publication.build(kNow), 2);

    // A copy of the settings with a closed port makes the upload fail with TransferError.
    network::NetworkSettings offline = m_peers.settings();
    offline.cloudFtp.port = PeerServers::kClosedPort;
    QVERIFY_THROWS_EXCEPTION(network::TransferError,
                             network::CloudClient(offline).upload(publication.filePath(), network::CloudClient::publicationFolder()));
    // Neither build nor a failed upload changes liberado.
    QCOMPARE(liberado(db, u"01-0000000001"_s), u"S"_s);
    QCOMPARE(liberado(db, u"01-0000000002"_s), u"S"_s);
    QVERIFY(QFile::exists(publication.filePath()));

    addRequisition(db, u"01-0000000003"_s, u"CARLA"_s, u"S"_s); // released after the file was written
    network::CloudClient(m_peers.settings()).upload(publication.filePath(), network::CloudClient::publicationFolder());
    // markPublished marks only the two codes written into the file and returns 2; CARLA stays
    // released for the next publication.
    QCOMPARE(publication.markPublished(), 2);
    // The uploaded copy is stored under public_html/webservice/xml, named by network code, and
    // matches the local file byte for byte.
    QCOMPARE(readFile(QDir(m_peers.ftpRoot()).filePath(u"public_html/webservice/xml/AB12.xml"_s)), readFile(publication.filePath()));
    QCOMPARE(liberado(db, u"01-0000000001"_s), u"N"_s);
    QCOMPARE(liberado(db, u"01-0000000002"_s), u"N"_s);
    QCOMPARE(liberado(db, u"01-0000000003"_s), u"S"_s);
}

void TstPublication::intakePage()
{
    // The intake script path under webservice is appended to the base, with the network code as
    // the arquivo query item.
    QCOMPARE(network::Publication::intakePage(QUrl(u"https://nuvem.exemplo/"_s), u"AB12"_s),
             QUrl(u"https://nuvem.exemplo/webservice/novoenvio.php?arquivo=AB12"_s));
}

QTEST_GUILESS_MAIN(TstPublication)
#include "tst_publication.moc"

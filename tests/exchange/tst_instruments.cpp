/*
 * Tests InstrumentService against an ExchangeFixture database and its folders. It covers sending
 * the work list of requisitions waiting for the analysers, importing the result files placed in
 * the result folder, and rebuilding requisition and sample numbers from a sample identifier. The
 * work-list cases check both the raw bytes written (ISO-8859-1 declaration, Latin-1 name) and,
 * through xmlOutline, the element order and values, then the INTERFC flag that moves from S to N
 * once sent. Import cases copy fixture files into the result folder and run receiveResults. They
 * then check the stored values, the outcome counters and log, the RESULTADOINT table, and which
 * files were moved to the processed folder or left behind. Each test builds its own fixture, so no
 * state carries from one to the next.
 */
#include "ExchangeFixture.h"
#include "XmlOutline.h"

#include "common/UserError.h"
#include "exchange/InstrumentService.h"

#include <QTest>

using namespace exchange;

namespace {

const QString kReq = u"001-0000012345"_qs;

// Returns empty bytes when the file cannot be opened, so a missing list fails the later startsWith
// check instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The analysers' result files of the fixtures, copied into the result folder.
void placeResults(ExchangeFixture &f, const QStringList &names)
{
    // Each name is both the fixture's file under equipamento/ and the name it is given in the
    // result folder.
    for (const QString &name : names)
        ExchangeFixture::place(QDir(f.folders().instrumentResultFolder()).filePath(name),
                               ExchangeFixture::fixture(u"equipamento/"_qs + name));
}

QStringList filesIn(const QString &folder)
{
    // File names only, sorted by name, so the comparisons below do not depend on directory order.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The work list for the analysers and the import of the files their middleware returns.
class TestInstruments : public QObject
{
    Q_OBJECT

private slots:
    // Three tubes of post 1, patient 0000012345 and tube type 2: identifiers ...21 to ...23.
    void workList()
    {
        ExchangeFixture f;
        f.order(kReq, u"JOÃO DA CONCEIÇÃO"_qs, {u"GLI"_qs});
        // Three samples for the exam make the list carry one Exame element per tube, each with its
        // own identifier.
        f.db().exec(u"update resultdia set amostra = 3 where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
        QCOMPARE(f.flag(kReq, u"INTERFC"_qs), u"S"_qs);
        const WorkListOutcome out = InstrumentService(f.session, f.folders()).sendWorkList();
        QCOMPARE(out.path, f.folders().workListFile());
        QCOMPARE(out.requisitions, 1);
        const QByteArray bytes = readAll(out.path);
        // The declaration and root are checked as raw bytes because xmlOutline records only
        // elements and text, never the declaration.
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Principal>"));
        // The name is written one byte per accented letter, in Latin-1 to match the declared
        // encoding rather than UTF-8.
        QVERIFY(bytes.contains("JO\xC3O DA CONCEI\xC7\xC3O"));
        QString error;
        // Values this test never sets, such as sex, birth date, doctor and time, come from the
        // fixture's order. The three Amostra values are post 1, patient 0000012345, tube type 2
        // and sample numbers 1, 2 and 3, so 1 + 0000012345 + 2 + 1 gives 1000001234521.
        QCOMPARE(xmlOutline(bytes, &error),
                 (QStringList{u"Principal"_qs, u"  Paciente"_qs, u"    CodigoLis = 001-0000012345"_qs,
                              u"    Nome = JOÃO DA CONCEIÇÃO"_qs, u"    Sexo = F"_qs, u"    CodPac = 000100012345"_qs,
                              u"    Nascimento = 30/04/1975"_qs, u"    Idade = 48A"_qs, u"    Medico = DRA. LÚCIA"_qs,
                              u"    Data = 01/02/2024"_qs, u"    Hora = 08:15"_qs, u"    Unidade = ---"_qs,
                              u"    OrigemMaterial = 001"_qs, u"    DadosClinicos = Não informado"_qs, u"    Exames"_qs,
                              u"      Exame"_qs, u"        Codigo = GLI"_qs, u"        Amostra = 1000001234521"_qs,
                              u"        Material = SORO"_qs, u"      Exame"_qs, u"        Codigo = GLI"_qs,
                              u"        Amostra = 1000001234522"_qs, u"        Material = SORO"_qs, u"      Exame"_qs,
                              u"        Codigo = GLI"_qs, u"        Amostra = 1000001234523"_qs, u"        Material = SORO"_qs}));
        QCOMPARE(error, QString());
        QCOMPARE(f.flag(kReq, u"INTERFC"_qs), u"N"_qs);
        QCOMPARE(InstrumentService(f.session, f.folders()).sendWorkList().requisitions, 0); // not sent twice
    }

    void nothingWaiting_data()
    {
        QTest::addColumn<bool>("ordered");
        // Both rows reach an empty waiting list: one has no order at all, the other has an order
        // whose INTERFC is already N.
        QTest::newRow("no requisition for the analysers") << false;
        QTest::newRow("the only one already sent") << true;
    }
    // With nobody waiting no list is written: the one already in the folder stays.
    void nothingWaiting()
    {
        QFETCH(bool, ordered);
        ExchangeFixture f;
        if (ordered) {
            f.order(kReq, u"ANA"_qs, {u"GLI"_qs});
            f.db().exec(u"update paciente set interfc = 'N' where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
        }
        const QString path = f.folders().workListFile();
        // The previous list is written by hand, so an untouched file can be told apart from one
        // rewritten with no patients.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile previous(path);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("<Principal><Paciente/></Principal>");
        previous.close();
        const WorkListOutcome out = InstrumentService(f.session, f.folders()).sendWorkList();
        QCOMPARE(out.requisitions, 0);
        // Neither a count nor an outcome text is produced when nobody is waiting.
        QCOMPARE(out.text, QString());
        QCOMPARE(readAll(path), QByteArray("<Principal><Paciente/></Principal>"));
    }

    // The work list cannot be written: the requisition keeps waiting.
    void workListNotWritten()
    {
        ExchangeFixture f;
        f.order(kReq, u"ANA"_qs, {u"GLI"_qs});
        QDir().mkpath(f.folders().workListFile()); // a folder where the file should be
        // The failure reaches the caller as UserError, and the flag check that follows shows
        // INTERFC is not moved to N when the file cannot be written.
        QVERIFY_THROWS_EXCEPTION(common::UserError, InstrumentService(f.session, f.folders()).sendWorkList());
        QCOMPARE(f.flag(kReq, u"INTERFC"_qs), u"S"_qs);
    }

    // Each sample's file lands in its lines; an unknown parameter stays in RESULTADOINT
    // only; a file of another kind is skipped and stays while the others are read and moved.
    void receive()
    {
        ExchangeFixture f;
        f.order(kReq, u"ANA"_qs, {u"GLI"_qs, u"HEM"_qs});
        // status_equipamento.xml is a file of another kind placed among the sample files; both
        // sample files belong to sample 1000001234521.
        placeResults(f, {u"1000001234521_GLI.xml"_qs, u"1000001234521_HEM.xml"_qs, u"status_equipamento.xml"_qs});
        const InstrumentImportOutcome out = InstrumentService(f.session, f.folders()).receiveResults();
        QCOMPARE(f.value(kReq, u"GLI"_qs, 1), u"98"_qs);
        QCOMPARE(f.value(kReq, u"HEM"_qs, 1), u"14,2"_qs);
        QCOMPARE(f.value(kReq, u"HEM"_qs, 2), u"42,1"_qs);
        // stored counts values written: one for GLI plus two for HEM. files counts the files read
        // and moved, and failed counts the one skipped.
        QCOMPARE(out.stored, 3);
        QCOMPARE(out.files, 2);
        QCOMPARE(out.failed, 1);
        QVERIFY(out.log.contains(InstrumentResultReader::noPrincipal()));
        // A parameter with no line of its own, PLT here, is logged with an empty stored value and
        // kept in RESULTADOINT under the HEM exam of sample 1 at post 001.
        QVERIFY(out.log.contains(u"Amostra: 1000001234521 | Exame: PLT | Valor XML: 250000 | Valor gravado: "_qs));
        QCOMPARE(f.db().scalarInt(u"select count(*) from resultadoint where exame = 'PLT' and codigo_int = :c and "
                                  "co_posto = '001' and nramostra = 1 and codexame = 'HEM'"_qs, {{u"c"_qs, kReq}}),
                 1);
        // Only the skipped file remains; the files read are moved, not copied, into the processed
        // folder.
        QCOMPARE(filesIn(f.folders().instrumentResultFolder()), QStringList{u"status_equipamento.xml"_qs});
        QCOMPARE(filesIn(f.folders().processedFolder()), (QStringList{u"1000001234521_GLI.xml"_qs, u"1000001234521_HEM.xml"_qs}));

        // The next import finds nothing to apply again: a value typed meanwhile stays.
        f.db().exec(u"update result set resultado = '101' where codigo_int = :c and c_exame = 'GLI'"_qs, {{u"c"_qs, kReq}});
        // The files were moved out of the result folder by the first run, which is why this second
        // run writes nothing over 101.
        InstrumentService(f.session, f.folders()).receiveResults();
        QCOMPARE(f.value(kReq, u"GLI"_qs, 1), u"101"_qs);
    }

    // A refused file changes nothing and stays in the folder.
    void refusedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Each row derives a bad file from the good HEM fixture, so only the defect differs from a
        // file that imports.
        const QByteArray whole = ExchangeFixture::fixture(u"equipamento/1000001234521_HEM.xml"_qs);
        // Cut just before the HCT section, the file ends with its elements still open, so the
        // parser rejects it as not well-formed.
        QTest::newRow("truncated after the first value") << whole.left(whole.indexOf("<Secao><Codigo>HCT")) << u"não é um XML válido"_qs;
        QTest::newRow("sample that is not a number")
            << QByteArray(whole).replace("<Amostra>1000001234521", "<Amostra>10000A1234521") << u"não é um número de amostra"_qs;
        // The reason expected names the document type declaration itself, so a file carrying any
        // DTD is refused, with its entity along with it.
        QTest::newRow("external entity")
            << QByteArray("<!DOCTYPE Principal [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><Principal>&x;</Principal>")
            << u"declaração de tipo de documento"_qs;
    }
    void refusedFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        ExchangeFixture f;
        f.order(kReq, u"ANA"_qs, {u"HEM"_qs});
        ExchangeFixture::place(QDir(f.folders().instrumentResultFolder()).filePath(u"amostra.xml"_qs), bytes);
        const QStringList before = f.allValues();
        const InstrumentImportOutcome out = InstrumentService(f.session, f.folders()).receiveResults();
        // The whole log is searched as one text, and printed as the failure message when the
        // reason is missing.
        QVERIFY2(out.log.join(u'\n').contains(reason), qPrintable(out.log.join(u'\n')));
        // All values are read before and after, so a partial write from a file that failed midway
        // would show here.
        QCOMPARE(f.allValues(), before);
        QCOMPARE(f.db().scalarInt(u"select count(*) from resultadoint"_qs), 0);
        // The refused file is neither moved nor deleted.
        QCOMPARE(filesIn(f.folders().instrumentResultFolder()), QStringList{u"amostra.xml"_qs});
    }

    // Rebuilding the requisition from a sample identifier.
    void identifiers_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("requisition");
        QTest::addColumn<int>("number");
        // For 1000001234523 the first digit 1 gives post 001, the next ten digits give 0000012345,
        // and the last digit 3 is the sample number. An unknown first digit 7 is used as it
        // stands, giving 7-0000012345. With only 12 characters there is no sample digit, so the
        // number is 0.
        QTest::newRow("post 1 known") << u"1000001234523"_qs << u"001"_qs << u"001-0000012345"_qs << 3;
        QTest::newRow("unknown post digit: the digit itself") << u"7000001234521"_qs << u"7"_qs << u"7-0000012345"_qs << 1;
        QTest::newRow("12 characters: no sample number") << u"100000123452"_qs << u"001"_qs << u"001-0000012345"_qs << 0;
    }
    void identifiers()
    {
        QFETCH(QString, sample);
        QFETCH(QString, post);
        QFETCH(QString, requisition);
        QFETCH(int, number);
        // requisitionOf is given the post separately and joins it with a dash to the ten patient
        // digits of the sample: 001 + 0000012345.
        QCOMPARE(InstrumentService::requisitionOf(post, sample), requisition);
        QCOMPARE(InstrumentService::sampleNumberOf(sample), number);
    }
};

// GUILESS because no widget is built here.
QTEST_GUILESS_MAIN(TestInstruments)
#include "tst_instruments.moc"

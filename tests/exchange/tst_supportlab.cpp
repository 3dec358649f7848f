/*
 * Exercises the support-laboratory exchange end to end on a fixture database. Each test orders
 * requisitions through ExchangeFixture, runs SupportLabService::exportOrders or importResults,
 * then checks the written file, the requisition's sent flag, the stored result lines and the
 * staging table scamilo. Exported files are read back as raw bytes and walked with xmlOutline.
 * Imports read a result file placed at the laboratory's resultFile path. Refusals arrive as
 * common::UserError, whose text errorOf captures so cases can compare messages.
 */
#include "ExchangeFixture.h"
#include "XmlOutline.h"

#include "common/UserError.h"
#include "exchange/SupportLabService.h"
#include "exchange/XmlTree.h"

#include <QTest>

using namespace exchange;

// Lets a QTest data column hold a SupportLab value.
Q_DECLARE_METATYPE(exchange::SupportLab)

namespace {

// Two requisition codes. kA usually carries two exams (GLI and HEM) and kB one (GLI).
const QString kA = u"001-0000000001"_qs;
const QString kB = u"001-0000000002"_qs;
// Fixed export time, so file names are predictable. sameSecond expects it in the name as day,
// month, year, hour, minute and second, with no separators.
const QDateTime kNow(QDate(2024, 2, 3), QTime(14, 5, 9));

// Runs act and returns the UserError's text, or an empty string when nothing is thrown. Any other
// exception type propagates and fails the test.
QString errorOf(const std::function<void()> &act)
{
    try {
        act();
    } catch (const common::UserError &e) {
        return e.text();
    }
    return {};
}

// An unopenable or missing file reads as an empty array rather than an error.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Orders sent to the support laboratories and their results brought back, on a real
// database with requisitions ordered as the reception orders them.
class TestSupportLab : public QObject
{
    Q_OBJECT

private slots:
    // Export, check the file as the laboratory's parser reads it, answer it with the
    // laboratory's result file and find each value in its line.
    void roundTrip_data()
    {
        QTest::addColumn<SupportLab>("lab");
        QTest::addColumn<QString>("answer");
        // In two rows the accented letters appear as single Latin-1 bytes. In the other two rows
        // the name is written without accents.
        QTest::addColumn<QByteArray>("name");       // the first patient's name as the file's bytes
        // Only the first row's laboratory stores the value trimmed. The others keep the blanks
        // exactly as they appear in their result file.
        QTest::addColumn<QString>("glucose");       // the value with blanks around it, as stored
        QTest::addColumn<int>("requests");          // request records for the two requisitions
        QTest::newRow("Álvaro") << SupportLab::Alvaro << u"alvaro_resultados.xml"_qs << QByteArray("JO\xC3O DA CONCEI\xC7\xC3O") << u"98"_qs << 2;
        QTest::newRow("DB") << SupportLab::Db << u"db_resultados.xml"_qs << QByteArray("JOAO DA CONCEICAO") << u"  98  "_qs << 2;
        QTest::newRow("Pardini") << SupportLab::Pardini << u"pardini_resultados.xml"_qs << QByteArray("JOAO DA CONCEICAO") << u"  98  "_qs << 2;
        QTest::newRow("São Camilo") << SupportLab::Camilo << u"camilo_resultados.xml"_qs << QByteArray("JO\xC3O DA CONCEI\xC7\xC3O") << u"  98  "_qs << 2;
    }
    void roundTrip()
    {
        QFETCH(SupportLab, lab);
        QFETCH(QString, answer);
        QFETCH(QByteArray, name);
        QFETCH(QString, glucose);
        QFETCH(int, requests);
        // A new fixture per row, so flags, folders and tables start fresh for every laboratory.
        ExchangeFixture f;
        f.order(kA, u"JOÃO DA CONCEIÇÃO"_qs, {u"GLI"_qs, u"HEM"_qs});
        f.order(kB, u"MARIA JOSÉ ARAÚJO"_qs, {u"GLI"_qs});
        // The sent flag's column is "ENV" plus the laboratory's suffix. For example,
        // SupportLab::Db gives ENVDB, the column the pending test reads.
        const QString env = u"ENV"_qs + columnSuffix(lab);
        // Before the export the flag holds "NÃO", the pending value.
        QCOMPARE(f.flag(kA, env), u"NÃO"_qs);

        SupportLabService service(f.session, f.folders());
        const ExportOutcome sent = service.exportOrders(lab, kNow);
        // The file lands in the laboratory's order folder, named from fileStem over the prefix and
        // kNow, plus ".xml".
        QCOMPARE(sent.path, QDir(f.folders().orderFolder(lab)).filePath(fileStem(lab, u"ABC"_qs, kNow) + u".xml"_qs));
        QCOMPARE(sent.requisitions, 2);
        const QByteArray bytes = readAll(sent.path);
        // The bytes on disk must equal the returned text converted to Latin-1, so the service
        // writes Latin-1 and not UTF-8.
        QCOMPARE(bytes, sent.text.toLatin1());
        // No UTF-8 byte-order mark may precede the XML.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.contains(name));
        QString error;
        const QStringList outline = xmlOutline(bytes, &error);
        // An empty error means the outline parser accepted the file as well-formed.
        QCOMPARE(error, QString());
        // Each laboratory names its request element differently. An outline line counts when its
        // trimmed text, up to any '(', is one of these names. Both requisitions should give two.
        const QStringList requestNames{u"solicitacao"_qs, u"ct_Pedidos_v1"_qs, u"Pedido"_qs};
        QCOMPARE(int(std::count_if(outline.cbegin(), outline.cend(), [&](const QString &l) {
                     return requestNames.contains(l.trimmed().section(u'(', 0, 0));
                 })),
                 requests);
        // Exporting marks every requisition it took as sent.
        QCOMPARE(f.flag(kA, env), u"SIM"_qs);
        QCOMPARE(f.flag(kB, env), u"SIM"_qs);

        // Places this laboratory's answer file where importResults looks for it.
        ExchangeFixture::place(f.folders().resultFile(lab), ExchangeFixture::fixture(answer));
        const ImportOutcome got = service.importResults(lab);
        QCOMPARE(f.value(kA, u"GLI"_qs, 1), glucose);
        // HEM has two result lines, numbered 1 and 2, and the decimal comma is kept.
        QCOMPARE(f.value(kA, u"HEM"_qs, 1), u"14,2"_qs);
        QCOMPARE(f.value(kA, u"HEM"_qs, 2), u"42,1"_qs);
        // A value with text around the number is stored verbatim.
        QCOMPARE(f.value(kB, u"GLI"_qs, 1), u"<70 (hipoglicemia)"_qs);
        // 4 stored = kA's GLI, kA's two HEM lines and kB's GLI. The one extra value matches no
        // ordered exam.
        QCOMPARE(got.stored, 4);
        QCOMPARE(got.unmatched, 1); // the thyroid exam nobody ordered
        // The staging table keeps all five values, the unmatched one included. Exactly one of them
        // has a thyroid code, whichever of the three spellings the laboratory uses.
        QCOMPARE(f.db().scalarInt(u"select count(*) from scamilo"_qs), 5);
        QCOMPARE(f.db().scalarInt(u"select count(*) from scamilo where cexame in ('TSH', 'TSHUS', 'TSHDB')"_qs), 1);
        // Only the third row's laboratory writes "." into obs, once for each of the three lines it
        // fills for kA and kB.
        QCOMPARE(f.db().scalarInt(u"select count(*) from resultdia where obs = '.'"_qs), lab == SupportLab::Pardini ? 3 : 0);
    }

    // Which requisitions an export takes and what it leaves pending.
    void pending_data()
    {
        // lab and env become paciente.labdb and envdb, the columns exportOrders(SupportLab::Db)
        // reads.
        QTest::addColumn<QString>("lab");
        QTest::addColumn<QString>("env");
        QTest::addColumn<bool>("withExams");
        QTest::addColumn<QString>("envAfter");
        QTest::addColumn<int>("sent");
        // Only the spelling with the tilde counts as pending. "NAO" without it is left alone, as
        // the next row shows.
        QTest::newRow("NÃO with tilde: pending, sent") << u"SIM"_qs << u"NÃO"_qs << true << u"SIM"_qs << 1;
        QTest::newRow("NAO without tilde: not pending") << u"SIM"_qs << u"NAO"_qs << true << u"NAO"_qs << 0;
        QTest::newRow("already sent: not repeated") << u"SIM"_qs << u"SIM"_qs << true << u"SIM"_qs << 0;
        // A requisition flagged for sending but without exam rows is still exported, with no
        // ListaProcedimento.
        QTest::newRow("marked without exam rows: sent without procedures") << u"SIM"_qs << u"NÃO"_qs << false << u"SIM"_qs << 1;
        // labdb "NÃO" means the requisition is not for this laboratory, whatever envdb holds.
        QTest::newRow("not for this laboratory") << u"NÃO"_qs << u"NÃO"_qs << true << u"NÃO"_qs << 0;
    }
    void pending()
    {
        QFETCH(QString, lab);
        QFETCH(QString, env);
        QFETCH(bool, withExams);
        QFETCH(QString, envAfter);
        QFETCH(int, sent);
        ExchangeFixture f;
        f.order(kA, u"ANA"_qs, withExams ? QStringList{u"GLI"_qs} : QStringList{});
        // Overwrites the flags that order() set, so each row controls them directly.
        f.db().exec(u"update paciente set labdb = :l, envdb = :e where codigo_int = :c"_qs, {{u"l"_qs, lab}, {u"e"_qs, env}, {u"c"_qs, kA}});
        const ExportOutcome out = SupportLabService(f.session, f.folders()).exportOrders(SupportLab::Db, kNow);
        QCOMPARE(out.requisitions, sent);
        QCOMPARE(f.flag(kA, u"ENVDB"_qs), envAfter);
        const QStringList outline = xmlOutline(readAll(out.path));
        // Outline lines are indented by depth, ct_Pedidos_v1 at four spaces and ListaProcedimento
        // at six. The counts therefore also check where the elements sit.
        QCOMPARE(outline.count(u"    ct_Pedidos_v1"_qs), sent);
        QCOMPARE(outline.count(u"      ListaProcedimento"_qs), sent && withExams ? 1 : 0);
    }

    // Two exports in the same second: the second file gets a suffix and the first stays.
    void sameSecond()
    {
        ExchangeFixture f;
        f.order(kA, u"ANA"_qs, {u"GLI"_qs});
        SupportLabService service(f.session, f.folders());
        // Both exports use the same kNow, so both want the same file name.
        const ExportOutcome first = service.exportOrders(SupportLab::Pardini, kNow);
        const ExportOutcome second = service.exportOrders(SupportLab::Pardini, kNow);
        QCOMPARE(QFileInfo(first.path).fileName(), u"ABC03022024140509.xml"_qs);
        // The clash is resolved with "-2" before the extension.
        QCOMPARE(QFileInfo(second.path).fileName(), u"ABC03022024140509-2.xml"_qs);
        // The first file is left as written.
        QCOMPARE(readAll(first.path), first.text.toLatin1());
        // The first export already marked kA sent, so the second takes nothing.
        QCOMPARE(second.requisitions, 0);
    }

    // The order folder cannot be written: nothing is marked and no file is left.
    void unwritableFolder()
    {
        ExchangeFixture f;
        f.order(kA, u"ANA"_qs, {u"GLI"_qs});
        // A plain file occupies the order folder's path, so the export cannot write there.
        ExchangeFixture::place(f.folders().orderFolder(SupportLab::Alvaro), "a file where the folder should be");
        const QString error = errorOf([&] { SupportLabService(f.session, f.folders()).exportOrders(SupportLab::Alvaro, kNow); });
        QVERIFY2(error.startsWith(u"Não foi possível"_qs), qPrintable(error));
        // The test requires the requisition to stay pending when the write fails.
        QCOMPARE(f.flag(kA, u"ENVALVARO"_qs), u"NÃO"_qs);
        // The laboratory's folder holds only the blocking file, so the failed export left nothing
        // behind.
        QCOMPARE(QDir(f.root.filePath(u"alvaro"_qs)).entryList(QDir::Files), QStringList{u"envio"_qs});
    }

    // A refused file changes nothing: neither the result lines nor the staging table.
    void refusedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // The other rows are built by hand. This one starts from a valid answer file.
        const QByteArray whole = ExchangeFixture::fixture(u"alvaro_resultados.xml"_qs);
        // Dropping the last 40 bytes leaves elements unclosed.
        QTest::newRow("truncated") << whole.left(whole.size() - 40) << u"não é um XML válido"_qs;
        // The refusal names the document type declaration itself, not the entity it declares.
        QTest::newRow("external entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<r><solicitacao codigo_lis=\"001-0000000001\"><exame codigo=\"GLICO\"><resultado linharesultado=\"1\" resultado=\"&x;\"/></exame></solicitacao></r>")
            << u"declaração de tipo de documento"_qs;
        // An entity reference that nothing declares fails parsing.
        QTest::newRow("undeclared entity") << QByteArray("<r><solicitacao codigo_lis=\"&x;\"/></r>") << u"não é um XML válido"_qs;
        // 40 nested elements exceed the parser's depth limit.
        QTest::newRow("nested deeper than the limit") << QByteArray("<a>").repeated(40) + QByteArray("</a>").repeated(40)
                                                      << u"aninhados"_qs;
        // 81 characters is one more than the 80 a result line may hold.
        QTest::newRow("value longer than its line")
            << QByteArray("<r><solicitacao codigo_lis=\"001-0000000001\"><exame codigo=\"GLICO\"><resultado linharesultado=\"1\" resultado=\"")
                   + QByteArray(81, '9') + QByteArray("\"/></exame></solicitacao></r>")
            << u"mais de 80 caracteres"_qs;
        QTest::newRow("empty file") << QByteArray() << u"não é um XML válido"_qs;
    }
    void refusedFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        ExchangeFixture f;
        f.order(kA, u"JOÃO"_qs, {u"GLI"_qs, u"HEM"_qs});
        // A row left from an earlier import. It must survive as the only row, so a refused file
        // neither clears nor fills the staging table.
        f.db().exec(u"insert into scamilo (codigo_int, resultado) values ('ANTERIOR', '1')"_qs);
        // Snapshot of every stored value, compared after the refused import.
        const QStringList before = f.allValues();
        ExchangeFixture::place(f.folders().resultFile(SupportLab::Alvaro), bytes);
        const QString error = errorOf([&] { SupportLabService(f.session, f.folders()).importResults(SupportLab::Alvaro); });
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(f.allValues(), before);
        QCOMPARE(f.db().scalar(u"select codigo_int from scamilo"_qs).toString(), u"ANTERIOR"_qs);
    }

    // A value never overwrites a line of an exam already released; it is logged as skipped.
    void releasedExam()
    {
        ExchangeFixture f;
        f.order(kA, u"JOÃO"_qs, {u"GLI"_qs, u"HEM"_qs});
        // The test treats dep = 'X' on resultdia as an exam already released. HEM's lines hold
        // 13,0 before the import.
        f.db().exec(u"update result set resultado = '13,0' where codigo_int = :c and c_exame = 'HEM'"_qs, {{u"c"_qs, kA}});
        f.db().exec(u"update resultdia set dep = 'X' where codigo_int = :c and c_exame = 'HEM'"_qs, {{u"c"_qs, kA}});
        ExchangeFixture::place(f.folders().resultFile(SupportLab::Alvaro), ExchangeFixture::fixture(u"alvaro_resultados.xml"_qs));
        const ImportOutcome got = SupportLabService(f.session, f.folders()).importResults(SupportLab::Alvaro);
        QCOMPARE(f.value(kA, u"HEM"_qs, 1), u"13,0"_qs);
        QCOMPARE(f.value(kA, u"HEM"_qs, 2), u"13,0"_qs);
        // GLI was not released, so it takes its value as usual.
        QCOMPARE(f.value(kA, u"GLI"_qs, 1), u"98"_qs);
        // released counts the two HEM lines skipped.
        QCOMPARE(got.released, 2);
        // Each skipped value is logged with the line skippedReleased builds from the requisition,
        // exam and incoming value.
        QVERIFY(got.log.contains(SupportLabService::skippedReleased(kA, u"HEM"_qs, u"14,2"_qs)));
    }

    // Two lines of one exam under the same key: the first one written takes the value,
    // also when a later one comes first in the report's order.
    void sameKeyTwice()
    {
        ExchangeFixture f;
        f.order(kA, u"JOÃO"_qs, {u"GLI"_qs});
        // A second GLI row under the same requisition and exam, with controle 0.
        f.db().exec(u"insert into result (codigo_int, c_exame, controle, alvaro) values (:c, 'GLI', 0, '1')"_qs, {{u"c"_qs, kA}});
        ExchangeFixture::place(f.folders().resultFile(SupportLab::Alvaro), ExchangeFixture::fixture(u"alvaro_resultados.xml"_qs));
        SupportLabService(f.session, f.folders()).importResults(SupportLab::Alvaro);
        QCOMPARE(f.value(kA, u"GLI"_qs, 1), u"98"_qs);
        // The added row keeps no value, compared here as the text "null".
        QCOMPARE(f.value(kA, u"GLI"_qs, 0), u"null"_qs);
    }

    // The log lines of an import, as the screen shows them.
    void importLog()
    {
        ExchangeFixture f;
        f.order(kA, u"JOÃO"_qs, {u"GLI"_qs, u"HEM"_qs});
        ExchangeFixture::place(f.folders().resultFile(SupportLab::Db), ExchangeFixture::fixture(u"db_resultados.xml"_qs));
        const ImportOutcome got = SupportLabService(f.session, f.folders()).importResults(SupportLab::Db);
        // The log opens with a 61-dash rule, the requisition's header line and another rule, then
        // one line per exam. Values keep their blanks as they appear in the file.
        QCOMPARE(got.log.mid(0, 5), (QStringList{QString(61, u'-'), u"Solicitacao: 001-0000000001, DB4471002, 88120034"_qs,
                                                 QString(61, u'-'), u"Exame: GLIDB - GLI - Resultado:   98  "_qs,
                                                 u"Exame: HEMDB - HB - Resultado: 14,2"_qs}));
    }

    // With the resultado right set to 'N' for every user, exporting is refused with the session's
    // no-access message.
    void withoutRight()
    {
        ExchangeFixture f;
        f.db().exec(u"update senhas set resultado = 'N'"_qs);
        // Rights are reread so the session sees the change.
        f.session.loadRights();
        QCOMPARE(errorOf([&] { SupportLabService(f.session, f.folders()).exportOrders(SupportLab::Db, kNow); }),
                 session::Session::noAccess());
    }
};

QTEST_GUILESS_MAIN(TestSupportLab)
#include "tst_supportlab.moc"

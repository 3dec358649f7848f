/*
 * Checks the reception's printed output: label rows written by LabelService, the protocol print
 * job from ProtocolPrinter and its laid-out pages, promissory notes from PromissoryService, and a
 * demonstration run that writes PDFs and scans their bar codes back. Helpers seed the fixture:
 * installTemplates copies report templates into a folder and points the laboratory row at it,
 * while addTube and order add tubes and ordered exams. Each job becomes a report through
 * reports::buildReport and is then either laid out with Layout::run, to inspect its text items, or
 * written with PdfExport. The bar-code check needs the external pdftoppm and zbarimg tools and is
 * skipped without them.
 */
#include "ReceptionFixture.h"

#include "reception/LabelService.h"
#include "reception/PromissoryService.h"
#include "reception/ProtocolPrinter.h"

#include "catalog/DemoCatalog.h"
#include "reports/ReportBuilder.h"
#include "reports/TemplateInstaller.h"
#include "reports/engine/Layout.h"
#include "reports/engine/PdfExport.h"

#include "common/Formats.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace reception;

namespace {
// Requisition every printing test orders exams into.
const QString kCode = u"001-0000000007"_qs;

// The laboratory's report folder holding the default templates.
void installTemplates(ReceptionFixture &f, const QString &folder, const QString &impressora = {})
{
    reports::installTemplates({folder});
    // The folder is stored with a trailing slash, and the session reloads the laboratory only
    // after the update, so the printers read the new folder and printer name rather than the old
    // values.
    f.db().exec(u"update laborato set relatorios = :r, impressora = :i"_qs,
                {{u"r"_qs, folder + u'/'}, {u"i"_qs, impressora}});
    f.session.loadLaboratory();
}

// Registers a tube whose code is also its description, with number stored in codnr.
void addTube(ReceptionFixture &f, const QString &code, int number)
{
    f.db().exec(u"insert into tubos (codigo, descricao, codnr) values (:c, :c, :n)"_qs, {{u"c"_qs, code}, {u"n"_qs, number}});
}

// An exam ordered in the requisition, with its tube and number of samples.
void order(ReceptionFixture &f, const QString &code, const QString &exam, const QString &tube, int samples,
           const QString &lab = u"001"_qs)
{
    // The exam is added to the catalog only when missing, so several ordered rows can share one
    // exam without a duplicate catalog row.
    if (f.count(u"select count(*) from exame where c_exame = :e"_qs, {{u"e"_qs, exam}}) == 0)
        f.db().exec(u"insert into exame (c_exame, nome) values (:e, :e)"_qs, {{u"e"_qs, exam}});
    // Each ordered row costs 10 in section BIO; descricao is EXAME followed by the code, which the
    // protocol's exam list shows.
    f.db().exec(u"insert into resultdia (codigo_int, c_exame, descricao, c_secao, tubo, amostra, lab, valor) "
                "values (:c, :e, :d, 'BIO', :t, :a, :l, 10)"_qs,
                {{u"c"_qs, code}, {u"e"_qs, exam}, {u"d"_qs, u"EXAME "_qs + exam}, {u"t"_qs, tube}, {u"a"_qs, samples},
                 {u"l"_qs, lab}});
}

// Each label as identifier, " x" and the number of lines grouped into it, sorted so the comparison
// ignores row order; two exams sharing a tube give one entry ending x2.
QStringList labelsOf(const data::Rows &labels)
{
    QStringList out;
    for (int i = 0; i < labels.size(); ++i)
        out << labels.text(i, u"AMOSTRA"_qs) + u" x"_qs + labels.text(i, u"COUNT"_qs);
    out.sort();
    return out;
}

// Text of the bar codes zbarimg reads from each page of a PDF, sorted.
QStringList decodeBarcodes(const QString &pdf, const QString &folder)
{
    // Pages are rendered at 300 dpi as pagina*.png in folder, and each page is scanned on its own.
    QProcess::execute(u"pdftoppm"_qs, {u"-r"_qs, u"300"_qs, u"-png"_qs, pdf, folder + u"/pagina"_qs});
    QStringList pages = QDir(folder).entryList({u"pagina*.png"_qs});
    QStringList codes;
    for (const QString &page : pages) {
        QProcess zbar;
        zbar.start(u"zbarimg"_qs, {u"--quiet"_qs, u"--raw"_qs, folder + u'/' + page});
        // Waits up to 60 s per page; every non-empty line of zbarimg's raw output is one code.
        zbar.waitForFinished(60000);
        for (const QString &line : QString::fromLatin1(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            codes << line.trimmed();
    }
    // Sorting makes the result independent of page and scan order.
    codes.sort();
    return codes;
}
} // namespace

// The reception's printed documents: protocol and sample labels.
class TestPrinting : public QObject
{
    Q_OBJECT
private slots:
    void labels_data()
    {
        // exam:tube:samples[:post], ordered in the requisition 001-0000000007
        QTest::addColumn<QStringList>("exams");
        // Each row lists exam:tube:samples with an optional post.
        QTest::addColumn<QStringList>("labels"); // identifier x lines grouped into it
        QTest::newRow("AMOSTRA 3 gives three labels ending in 1, 2 and 3")
            << QStringList{u"GLI:SORO:3"_qs} << QStringList{u"1000000000751 x1"_qs, u"1000000000752 x1"_qs, u"1000000000753 x1"_qs};
        QTest::newRow("AMOSTRA 0 gives no label") << QStringList{u"GLI:SORO:0"_qs} << QStringList{};
        // NENHUM is never added with addTube and post 009 has no posto row, so neither exam has
        // anything to print.
        QTest::newRow("a tube without its row gives no label") << QStringList{u"GLI:NENHUM:2"_qs} << QStringList{};
        QTest::newRow("a post without its row gives no label") << QStringList{u"GLI:SORO:2:009"_qs} << QStringList{};
        // GLI and COL both use SORO with one sample each, so they share one label counted x2; HEM
        // in EDTA gets its own.
        QTest::newRow("two exams in one tube share their labels")
            << QStringList{u"GLI:SORO:1"_qs, u"COL:SORO:1"_qs, u"HEM:EDTA:1"_qs}
            << QStringList{u"10000000007121 x1"_qs, u"1000000000751 x2"_qs};
    }
    void labels()
    {
        QFETCH(QStringList, exams);
        QFETCH(QStringList, labels);
        ReceptionFixture f;
        addTube(f, u"SORO"_qs, 5);
        addTube(f, u"EDTA"_qs, 12);
        f.addRequisition(kCode, u"0001X00001"_qs, QDate(2025, 2, 3), {{u"HORARIO"_qs, u"08:30"_qs}});
        // A second requisition gives the stale etiqueta row below a requisition of its own.
        f.addRequisition(u"001-0000000008"_qs, u"0001X00002"_qs, QDate(2025, 2, 3));
        for (const QString &e : exams) {
            const QStringList p = e.split(u':');
            // Fields after the split: exam, tube, sample count, and the optional post, which
            // defaults to 001.
            order(f, kCode, p[0], p[1], p[2].toInt(), p.size() > 3 ? p[3] : u"001"_qs);
        }
        // A label left from another requisition's print: the table is a work table.
        f.db().exec(u"insert into etiqueta (codigo_int, amostra) values ('001-0000000008', '1000000000811')"_qs);
        const data::Rows got = LabelService(f.session).write(kCode);
        QCOMPARE(labelsOf(got), labels);
        // Writing the labels must leave no etiqueta row of any other requisition.
        QCOMPARE(f.count(u"select count(*) from etiqueta where codigo_int <> :c"_qs, {{u"c"_qs, kCode}}), 0);
        if (!labels.isEmpty()) {
            // Label rows carry patient data: PACIENTE is expected as the digits after the
            // requisition code's hyphen, then the fixture's name, the birth date as dd/MM/yyyy,
            // and the date and time from the requisition's date and HORARIO.
            QCOMPARE(got.text(0, u"PACIENTE"_qs), u"0000000007"_qs);
            QCOMPARE(got.text(0, u"NOME"_qs), u"MARIA DA SILVA"_qs);
            QCOMPARE(got.text(0, u"DATANASC"_qs), u"15/06/1980"_qs);
            QCOMPARE(got.value(0, u"DATA"_qs).toDate(), QDate(2025, 2, 3));
            QCOMPARE(got.value(0, u"HORA"_qs).toTime(), QTime(8, 30));
        }
    }

    void protocol_data()
    {
        // impressora selects the template: the thermal printer's name gives frprotocolo.fr3 and
        // the ordinary one frprotocolo2.fr3. Amounts are compared as the exact strings the job
        // hands over, padded in the private rows and zero or empty when billed to the plan.
        QTest::addColumn<QString>("faturado");
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("vexames");
        QTest::addColumn<QStringList>("amounts"); // vtotal, vsinal, vsaldo, vdesconto
        QTest::addColumn<QDate>("typedDelivery");  // D_ENTREGA typed at the registration
        QTest::addColumn<QString>("delivery");     // the date printed in "Entrega"
        // vexames lists the exam descriptions, COL before GLI.
        const QString exames = u" || EXAME COL || EXAME GLI |"_qs;
        // Registered on 03/02/2025; the ordering left ENTREGA at 3 days.
        QTest::newRow("private on the thermal printer, delivery from the exams' time")
            << u"N"_qs << u"Térmica"_qs << u"frprotocolo.fr3"_qs << exames
            << QStringList{u"  100,00"_qs, u"   50,00"_qs, u"   40,00"_qs, u"   10,00"_qs} << QDate() << u"06/02/2025"_qs;
        // A valid typed D_ENTREGA is printed as it is instead of the date counted from ENTREGA.
        QTest::newRow("private on an ordinary printer, the typed delivery date kept")
            << u"N"_qs << u"Gráfica normal"_qs << u"frprotocolo2.fr3"_qs << exames
            << QStringList{u"  100,00"_qs, u"   50,00"_qs, u"   40,00"_qs, u"   10,00"_qs} << QDate(2025, 2, 10)
            << u"10/02/2025"_qs;
        QTest::newRow("billed to the plan") << u"S"_qs << u"Gráfica normal"_qs << u"frprotocolo2.fr3"_qs << exames
                                            << QStringList{u"0,00"_qs, QString(), u"0,00"_qs, QString()} << QDate()
                                            << u"06/02/2025"_qs;
    }
    void protocol()
    {
        QFETCH(QString, faturado);
        QFETCH(QString, impressora);
        QFETCH(QString, file);
        QFETCH(QString, vexames);
        QFETCH(QStringList, amounts);
        QFETCH(QDate, typedDelivery);
        QFETCH(QString, delivery);
        ReceptionFixture f;
        QTemporaryDir folder;
        installTemplates(f, folder.path(), impressora);
        // ENTREGA 3.0 gives the delivery counted from the registration when D_ENTREGA is an
        // invalid date, as in the first and third rows.
        f.addRequisition(kCode, u"0001X00001"_qs, QDate(2025, 2, 3),
                         {{u"FATURADO"_qs, faturado}, {u"PRECO"_qs, 100.0}, {u"SINAL"_qs, 50.0},
                          {u"SALDO"_qs, 40.0}, {u"DESCONTO"_qs, 10.0}, {u"ENTREGA"_qs, 3.0},
                          {u"D_ENTREGA"_qs, typedDelivery}, {u"OBS"_qs, u"TRAZER URINA NA SEGUNDA"_qs}});
        order(f, kCode, u"GLI"_qs, u"SORO"_qs, 1);
        order(f, kCode, u"COL"_qs, u"SORO"_qs, 1);
        const reports::PrintJob job = ProtocolPrinter(f.session).job(kCode);
        QCOMPARE(QFileInfo(job.templatePath).fileName(), file);
        QCOMPARE(job.variables.value(u"vexames"_qs).toString(), vexames);
        const QStringList got{job.variables.value(u"vtotal"_qs).toString(), job.variables.value(u"vsinal"_qs).toString(),
                              job.variables.value(u"vsaldo"_qs).toString(),
                              job.variables.value(u"vdesconto"_qs).toString()};
        QCOMPARE(got, amounts);
        // Two ordered exams give two protocol dataset rows; the labo dataset carries the
        // laboratory's CODNET.
        QCOMPARE(job.datasets.value(u"protocolo"_qs).size(), 2);
        QCOMPARE(job.datasets.value(u"labo"_qs).text(0, u"CODNET"_qs), u"0001"_qs);
        // The printed page: the delivery date beside each exam, the observations once.
        const reports::Document doc = reports::Layout::run(reports::buildReport(job));
        QStringList texts;
        for (const reports::Page &page : doc.pages)
            for (const reports::PageItem &item : page.items)
                texts << item.lines.join(u' ');
        QCOMPARE(texts.count(delivery), 2);
        QCOMPARE(texts.count(u"Obs: TRAZER URINA NA SEGUNDA"_qs), 1);
        // The template takes what the job hands it.
        reports::PdfExport::write(reports::buildReport(job), folder.filePath(u"protocolo.pdf"_qs));
        // Only a non-empty file is checked; the PDF's content is not inspected.
        QVERIFY(QFileInfo(folder.filePath(u"protocolo.pdf"_qs)).size() > 0);
    }

    void promissoryNote_data()
    {
        // Rows give the highest stored note id, the typed value and due date, and the expected
        // number, value in words, due date in words and error; a refused note returns 0.
        QTest::addColumn<int>("stored"); // highest note number already stored, 0: none
        QTest::addColumn<double>("valor");
        QTest::addColumn<QDate>("vencimento");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("error");
        QTest::newRow("first note") << 0 << 150.0 << QDate(2026, 3, 5) << 1 << u"CENTO E CINQUENTA REAIS"_qs
                                    << u"5  de  março  de 2026"_qs << QString();
        QTest::newRow("numbered after the highest") << 41 << 21.05 << QDate(2026, 12, 31) << 42
                                                    << u"VINTE E UM REAIS E CINCO CENTAVOS"_qs
                                                    << u"31  de  dezembro  de 2026"_qs << QString();
        // An invalid QDate is refused and nothing is stored.
        QTest::newRow("due date missing refused") << 41 << 10.0 << QDate() << 0 << QString() << QString()
                                                  << u"Informe uma data de vencimento válida."_qs;
        // Values must be above zero and at most 9.999.999,99; negative, zero and 1e20 share this
        // message.
        const QString valueRefused = u"Informe o valor da nota: maior que zero e até 9.999.999,99."_qs;
        QTest::newRow("negative value refused") << 41 << -50.0 << QDate(2026, 3, 5) << 0 << QString() << QString()
                                                << valueRefused;
        QTest::newRow("1e20 refused") << 41 << 1e20 << QDate(2026, 3, 5) << 0 << QString() << QString() << valueRefused;
        QTest::newRow("zero refused") << 41 << 0.0 << QDate(2026, 3, 5) << 0 << QString() << QString() << valueRefused;
        // 1.005 must be stored and spelled from the same cents, so the words and formatMoney of
        // the value agree.
        QTest::newRow("value and words from the same cents") << 0 << 1.005 << QDate(2026, 3, 5) << 1
                                                             << u"UM REAL E UM CENTAVO"_qs << u"5  de  março  de 2026"_qs
                                                             << QString();
    }
    void promissoryNote()
    {
        QFETCH(int, stored);
        QFETCH(double, valor);
        QFETCH(QDate, vencimento);
        QFETCH(int, number);
        QFETCH(QString, words);
        QFETCH(QString, due);
        QFETCH(QString, error);
        ReceptionFixture f;
        QTemporaryDir folder;
        installTemplates(f, folder.path());
        // The laboratory's licence name and CNPJ are set and reloaded into the session, to appear
        // as the note's payee.
        f.db().exec(u"update laborato set licenca = 'LABORATORIO MODELO LTDA', cnpj = '12.345.678/0001-90'"_qs);
        f.session.loadLaboratory();
        f.addRequisition(kCode, u"0001X00001"_qs, QDate(2025, 2, 3));
        // A stored note with id stored makes the next number stored + 1, so 41 gives 42.
        if (stored > 0)
            f.db().exec(u"insert into promissoria (id, nome) values (:n, 'ANTIGA')"_qs, {{u"n"_qs, stored}});
        PromissoryService service(f.session);
        // Typed fields: due date, value, then three strings; the second of them opens DATAEXTENSO
        // below.
        PromissoryService::Typed typed{vencimento, valor, u"123.456.789-00"_qs, u"CAMPINAS - SP"_qs, u"RUA DAS FLORES, 10"_qs};
        int got = 0;
        // errorOf runs save and returns its error text, empty on success; got stays 0 when save
        // fails.
        QCOMPARE(ReceptionFixture::errorOf([&] { got = service.save(kCode, typed); }), error);
        QCOMPARE(got, number);
        // One note for the pre-stored row plus one if saved: stored 41 with an error leaves 1,
        // stored 0 without one gives 1, stored 41 without one gives 2.
        QCOMPARE(f.count(u"select count(*) from promissoria"_qs), qint64(stored > 0) + qint64(error.isEmpty()));
        if (!error.isEmpty())
            return;
        const QVariantMap note = service.read(number);
        QCOMPARE(note.value(u"VALOREXTENSO"_qs).toString(), words);
        QCOMPARE(note.value(u"VALOR"_qs).toString(), common::formatMoney(valor));
        QCOMPARE(note.value(u"VENCIMENTOEXTENSO"_qs).toString(), due);
        QCOMPARE(note.value(u"VENCIMENTO"_qs).toDate(), vencimento);
        // DATA is today's date, neither the requisition's date nor the due date.
        QCOMPARE(note.value(u"DATA"_qs).toString(), common::formatDate(QDate::currentDate()));
        QCOMPARE(note.value(u"DATAEXTENSO"_qs).toString(),
                 u"CAMPINAS - SP - "_qs + PromissoryService::dateInWords(QDate::currentDate()));
        QCOMPARE(note.value(u"EMITENTE"_qs).toString(), u"MARIA DA SILVA"_qs);
        // PACIENTE holds the RGLAB passed to addRequisition.
        QCOMPARE(note.value(u"PACIENTE"_qs).toString(), u"0001X00001"_qs);
        QCOMPARE(note.value(u"PARA"_qs).toString(), u"LABORATORIO MODELO LTDA"_qs);
        QCOMPARE(note.value(u"PARACNPJ"_qs).toString(), u"12.345.678/0001-90"_qs);
        const reports::PrintJob job = service.job(note);
        QCOMPARE(job.datasets.value(u"protocolo"_qs).value(0, u"ID"_qs).toInt(), number);
        // The PDF goes to KESTROVA_PRINT_DIR when set, so it can be inspected; otherwise it goes
        // to the temporary folder removed with the test.
        const QString pdf = (qEnvironmentVariableIsSet("KESTROVA_PRINT_DIR") ? qEnvironmentVariable("KESTROVA_PRINT_DIR")
                                                                               : folder.path())
                            + u"/promissoria.pdf"_qs;
        reports::PdfExport::write(reports::buildReport(job), pdf);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // The protocol and a label sheet of the demonstration catalog, as PDF files kept in
    // KESTROVA_PRINT_DIR when it is set; the labels' bar codes read back by a scanner.
    void demonstration()
    {
        ReceptionFixture f;
        QTemporaryDir temp;
        const QString out = qEnvironmentVariableIsSet("KESTROVA_PRINT_DIR") ? qEnvironmentVariable("KESTROVA_PRINT_DIR")
                                                                            : temp.path();
        // mkpath ensures the folder exists when it comes from the environment.
        QDir().mkpath(out);
        // Templates always go to the temporary folder, even when the PDFs are kept elsewhere.
        installTemplates(f, temp.path());
        catalog::DemoCatalog::load(f.db());
        f.addRequisition(kCode, u"0001X00001"_qs, QDate(2025, 2, 3),
                         {{u"HORARIO"_qs, u"07:45"_qs}, {u"PRECO"_qs, 57.3}, {u"SINAL"_qs, 30.0}, {u"SALDO"_qs, 27.3},
                          {u"DESCONTO"_qs, 0.0}, {u"D_CONV"_qs, u"PARTICULAR"_qs}});
        // Six catalog exams are copied into resultdia with their section, tube and sample count,
        // each priced 9.55.
        f.db().exec(u"insert into resultdia (codigo_int, c_exame, descricao, c_secao, tubo, amostra, lab, valor) "
                    "select :c, c_exame, nome, c_secao, tubo, amostra, '001', 9.55 from exame "
                    "where c_exame in ('HEMO', 'GLI', 'COL', 'URE', 'CRE', 'EAS')"_qs,
                    {{u"c"_qs, kCode}});
        // Two samples of glucose: one before and one after the meal.
        f.db().exec(u"update resultdia set amostra = 2 where c_exame = 'GLI'"_qs);
        // All six codes must exist in the demonstration catalog for the copy to be complete.
        QCOMPARE(f.count(u"select count(*) from resultdia"_qs), 6);
        const QString protocol = out + u"/protocolo.pdf"_qs;
        reports::PdfExport::write(reports::buildReport(ProtocolPrinter(f.session).job(kCode)), protocol);
        const reports::PrintJob labels = LabelService(f.session).job(kCode);
        const QString sheet = out + u"/etiquetas.pdf"_qs;
        reports::PdfExport::write(reports::buildReport(labels), sheet);
        // Only the identifier before the first space of each label entry is kept; the comparison
        // expects each one scanned exactly once.
        QStringList expected = labelsOf(labels.datasets.value(u"Etiquetas"_qs));
        for (QString &e : expected)
            e = e.section(u' ', 0, 0);
        // At least one label must exist, or an empty scan would match.
        QVERIFY(!expected.isEmpty());
        // The tools are checked only after both PDFs are written, so the files are produced even
        // when the scan is skipped.
        if (QStandardPaths::findExecutable(u"zbarimg"_qs).isEmpty() || QStandardPaths::findExecutable(u"pdftoppm"_qs).isEmpty())
            QSKIP("zbarimg or pdftoppm missing");
        QTemporaryDir pages;
        QCOMPARE(decodeBarcodes(sheet, pages.path()), expected);
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"

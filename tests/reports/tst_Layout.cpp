/*
 * Tests Layout, which pages a report template filled with dataset rows, and TemplateFile, which
 * reads, checks and writes templates. Most tests build a small template with page, text and band,
 * fill dataset d through fixtures::rows, and compare a text signature of the resulting Document.
 * pages also lays out the same report with Layout::stream and Layout::pack and requires identical
 * pages. The other tests check errors for bad or unprintable templates, saving and loading, sums
 * per dataset, image files, the footer's room, and single lines at risk of clipping. In signatures
 * ' ; ' separates items and ' ## ' separates pages, as the patterns expect.
 */
#include "ReportFixtures.h"

#include "reports/engine/Layout.h"
#include "reports/engine/PackedPages.h"
#include "reports/engine/TemplateError.h"
#include "reports/engine/TemplateFile.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

using namespace reports;

namespace {

// A 100 x 60 mm page with 5 mm margins: 50 mm of height for bands.
QString page(const QString &bands)
{
    // With 10 mm bands, five fit on a page, and most of the worked counts below rest on this.
    return QStringLiteral(R"(<kestrova-report version="1">
<page width="100" height="60" left="5" right="5" top="5" bottom="5"/>
%1
</kestrova-report>)").arg(bands);
}

// A 90 mm wide, 10 mm tall text at the band's origin; extra adds attributes such as stretch or
// visible-when.
QString text(const QString &t, const QString &extra = {})
{
    return QStringLiteral(R"(<text x="0" y="0" width="90" height="10" %2>%1</text>)").arg(t, extra);
}

QString band(const QString &type, const QString &attrs, const QString &content, int height = 10)
{
    // The height is formatted with arg(int) on its own, and then the attributes and content are
    // substituted together.
    return QStringLiteral(R"(<band type="%1" height="%2" %3>%4</band>)").arg(type).arg(height).arg(attrs, content);
}

// Every dataset here is named d and every template's source is 'teste'. A TemplateError thrown
// while parsing or laying out reaches the caller.
Document layout(const QString &xml, const QString &rows)
{
    Report report;
    report.tmpl = TemplateFile::fromXml(xml.toUtf8(), QStringLiteral("teste"));
    report.datasets.insert(QStringLiteral("d"), fixtures::rows(rows));
    return Layout::run(report);
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
    void stretchKeepsEveryLineInOrder();
    void templateErrorsNameTheirSource_data();
    void templateErrorsNameTheirSource();
    void templateSurvivesSaveAndLoad();
    void bandsThatNeverPrintAreRefused_data();
    void bandsThatNeverPrintAreRefused();
    void sumsCountTheirOwnRows_data();
    void sumsCountTheirOwnRows();
    void imagesReadOnlyRegularFiles_data();
    void imagesReadOnlyRegularFiles();
    void bodyStopsAboveTheFooter_data();
    void bodyStopsAboveTheFooter();
    void oneLineKeepsItsLettersWhole_data();
    void oneLineKeepsItsLettersWhole();
};

void TestLayout::pages_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("expected"); // regular expression over the signature

    const QString group = band(QStringLiteral("group-header"), QStringLiteral(R"(condition="[d.EXAME]")"), text(QStringLiteral("G:[d.EXAME]")));
    const QString data = band(QStringLiteral("master-data"), QStringLiteral(R"(dataset="d")"), text(QStringLiteral("[d.VAL]")));
    const QString groupSum = band(QStringLiteral("group-footer"), {}, text(QStringLiteral("T:[SUM(d.VAL)]")));

    // Five 10 mm bands fill page one: G:A, 1, 2, the footer T:3 summing A's rows, and G:B. B's row
    // 5 and its own sum T:5 move to page two.
    QTest::newRow("group break with footer sums")
        << page(group + data + groupSum) << QStringLiteral("EXAME,VAL;A,1;A,2;B,5")
        << QStringLiteral("^G:A ; 1 ; 2 ; T:3 ; G:B ## 5 ; T:5$");

    const QString keepGroup = band(QStringLiteral("group-header"), QStringLiteral(R"(condition="[d.EXAME]" keep-together="true")"),
                                   text(QStringLiteral("G:[d.EXAME]")));
    // After G:A, 1 and 2 use 30 mm, group B needs 30 mm but only 20 remain, so the whole group
    // moves; without keep-together it is cut after row 3.
    QTest::newRow("keep-together moves the group to the next page")
        << page(keepGroup + data) << QStringLiteral("EXAME,VAL;A,1;A,2;B,3;B,4")
        << QStringLiteral("^G:A ; 1 ; 2 ## G:B ; 3 ; 4$");
    QTest::newRow("without keep-together the group is cut")
        << page(group + data) << QStringLiteral("EXAME,VAL;A,1;A,2;B,3;B,4")
        << QStringLiteral("^G:A ; 1 ; 2 ; G:B ; 3 ## 4$");
    // Seven bands exceed any page, so keep-together cannot help: the group starts at once and
    // flows on after four rows.
    QTest::newRow("keep-together of a group taller than a page flows on")
        << page(keepGroup + data) << QStringLiteral("EXAME,VAL;A,1;A,2;A,3;A,4;A,5;A,6")
        << QStringLiteral("^G:A ; 1 ; 2 ; 3 ; 4 ## 5 ; 6$");
    // Here G:A and 1 use 20 mm, and group B needs 60 mm, more than a page. It starts right below
    // rather than leaving page one mostly empty.
    QTest::newRow("keep-together of a group taller than a page after other data starts where it is")
        << page(keepGroup + data) << QStringLiteral("EXAME,VAL;A,1;B,2;B,3;B,4;B,5;B,6")
        << QStringLiteral("^G:A ; 1 ; G:B ; 2 ; 3 ## 4 ; 5 ; 6$");

    const QString campo4 = band(QStringLiteral("group-header"),
                                QStringLiteral(R"(condition="[d.EXAME]" new-page-when="d.CAMPO4 = '1'")"),
                                text(QStringLiteral("G:[d.EXAME]")));
    // The new page comes before group B's header, the first header whose row has CAMPO4 1.
    QTest::newRow("new page when CAMPO4 is 1")
        << page(campo4 + data) << QStringLiteral("EXAME,CAMPO4,VAL;A,0,1;B,1,2;C,0,3")
        << QStringLiteral("^G:A ; 1 ## G:B ; 2 ; G:C ; 3$");
    // A break requested on the very first group would leave page one blank, so none is made.
    QTest::newRow("CAMPO4 1 on the first group starts no empty page")
        << page(campo4 + data) << QStringLiteral("EXAME,CAMPO4,VAL;A,1,1;B,0,2")
        << QStringLiteral("^G:A ; 1 ; G:B ; 2$");

    const QString header = band(QStringLiteral("page-header"), {}, text(QStringLiteral("Cab")));
    const QString longText = band(QStringLiteral("master-data"), QStringLiteral(R"(dataset="d")"),
                                  text(QStringLiteral("[d.TEXTO]"), QStringLiteral(R"(stretch="true")")));
    // Lines L01 to L20, zero-padded so that the pattern can match each one with \d\d.
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
    // The lines given with '|' in the row print joined by '/'. The pattern only requires L01
    // first, L20 last, and Cab at the top of every page.
    QTest::newRow("stretched text continues on the next page")
        << page(header + longText) << QStringLiteral("TEXTO;") + lines.join(u'|')
        << QStringLiteral("^Cab ; L01(/L\\d\\d)+( ## Cab ; L\\d\\d(/L\\d\\d)*)+/L20$");

    // The second row's lines are not split so as to leave one of them alone at the foot of page
    // one; P, Q and R move together.
    QTest::newRow("stretched text leaves no single line at the foot of a page")
        << page(header + longText) << QStringLiteral("TEXTO;A|B|C|D|E|F|G;P|Q|R")
        << QStringLiteral("^Cab ; A/B/C/D/E/F/G ## Cab ; P/Q/R$");
    // Nine lines overflow the page, and the break is placed so that at least two lines follow it,
    // as the (/L\d\d)+ on the second page requires.
    QTest::newRow("stretched text leaves no single line at the head of a page")
        << page(header + longText) << QStringLiteral("TEXTO;") + lines.mid(0, 9).join(u'|')
        << QStringLiteral("^Cab ; L01(/L\\d\\d)+ ## Cab ; L\\d\\d(/L\\d\\d)+$");

    const QString footer = band(QStringLiteral("page-footer"), {},
                                text(QStringLiteral("Página [Page#] de [TotalPages#] Soma: [SUM(d.VAL)]")));
    const QString summary = band(QStringLiteral("summary"), {}, text(QStringLiteral("Total: [SUM(d.VAL)] em [COUNT()]")));
    // The 10 mm footer leaves 40 mm, or four rows a page. The footer's SUM counts only its own
    // page: 1+2+3+4 = 10, then 5+6 = 11.
    QTest::newRow("page numbers and page sums")
        << page(data + footer) << QStringLiteral("VAL;1;2;3;4;5;6")
        << QStringLiteral("^1 ; 2 ; 3 ; 4 ; Página 1 de 2 Soma: 10 ## 5 ; 6 ; Página 2 de 2 Soma: 11$");
    const QString restartGroup = band(QStringLiteral("group-header"),
                                      QStringLiteral(R"(condition="[d.EXAME]" restart-page-numbers="true")"),
                                      text(QStringLiteral("G:[d.EXAME]")));
    const QString numbers = band(QStringLiteral("page-footer"), {}, text(QStringLiteral("P [Page#]/[TotalPages#]")));
    // Restarting the numbering also starts a new page. G:B opens page three although page two has
    // room, and the numbers read 1/2, 2/2, then 1/1.
    QTest::newRow("page numbers restart for each group")
        << page(restartGroup + data + numbers) << QStringLiteral("EXAME,VAL;A,1;A,2;A,3;A,4;A,5;B,6")
        << QStringLiteral("^G:A ; 1 ; 2 ; 3 ; P 1/2 ## 4 ; 5 ; P 2/2 ## G:B ; 6 ; P 1/1$");
    const QString lastPageOnly = band(QStringLiteral("page-footer"), {},
                                      QStringLiteral("<text x=\"0\" y=\"0\" width=\"40\" height=\"10\">P [Page#]</text>"
                                                     "<text x=\"50\" y=\"0\" width=\"40\" height=\"10\""
                                                     " visible-when=\"[Page#] = [TotalPages#]\">ASS</text>"));
    // The text's visible-when compares [Page#] with [TotalPages#], so ASS prints only on the page
    // where the two agree.
    QTest::newRow("signature on the last page only")
        << page(data + lastPageOnly) << QStringLiteral("VAL;1;2;3;4;5;6")
        << QStringLiteral("^1 ; 2 ; 3 ; 4 ; P 1 ## 5 ; 6 ; P 2 ; ASS$");
    // With restarted numbering the total counts per group, so the last page of each group carries
    // ASS.
    QTest::newRow("signature on the last page of each restarted group")
        << page(restartGroup + data + lastPageOnly) << QStringLiteral("EXAME,VAL;A,1;A,2;A,3;A,4;A,5;B,6")
        << QStringLiteral("^G:A ; 1 ; 2 ; 3 ; P 1 ## 4 ; 5 ; P 2 ; ASS ## G:B ; 6 ; P 1 ; ASS$");
    // [Page#] in visible-when is the number of the page being printed, so 'primeira' appears on
    // page one only.
    QTest::newRow("page number in a condition is the page's own")
        << page(data + band(QStringLiteral("page-footer"), {},
                            text(QStringLiteral("primeira"), QStringLiteral("visible-when=\"[Page#] = 1\""))))
        << QStringLiteral("VAL;1;2;3;4;5;6") << QStringLiteral("^1 ; 2 ; 3 ; 4 ; primeira ## 5 ; 6$");
    const QString header2 = band(QStringLiteral("header"), QStringLiteral(R"(new-page-when="d.VAL = 9")"), text(QStringLiteral("H2")));
    // A data header with new-page-when starts a new page when its condition holds for the row, so
    // VAL 9 puts H2 and the second 9 on page two.
    QTest::newRow("a data header starts a new page on its condition")
        << page(data + header2 + data) << QStringLiteral("VAL;9") << QStringLiteral("^9 ## H2 ; 9$");
    // MIN and MAX of the date column give 28/11/2026 and 03/12/2026, printed day first.
    QTest::newRow("the period of dated rows: MIN and MAX of a date")
        << page(data + band(QStringLiteral("summary"), {}, text(QStringLiteral("[MIN(d.DIA)] a [MAX(d.DIA)]"))))
        << QStringLiteral("VAL,DIA;1,2026-12-03;2,2026-11-28;3,2026-12-01")
        << QStringLiteral("^1 ; 2 ; 3 ; 28/11/2026 a 03/12/2026$");
    // COUNT() with no argument counts the rows, three here, whose values sum to 6.
    QTest::newRow("summary sums every row")
        << page(data + summary) << QStringLiteral("VAL;1;2;3")
        << QStringLiteral("^1 ; 2 ; 3 ; Total: 6 em 3$");
    // No rows still yields one page, with the footer's SUM at 0 and page 1 of 1.
    QTest::newRow("empty dataset prints an empty page with its footer")
        << page(data + footer) << QStringLiteral("VAL")
        << QStringLiteral("^Página 1 de 1 Soma: 0$");

    const QString result = band(QStringLiteral("master-data"), QStringLiteral(R"(dataset="d")"),
                                text(QStringLiteral("[d.RESULTADO]"),
                                     QStringLiteral(R"(highlight-when="ToNumber(d.RESULTADO) &lt; d.LIM or ToNumber(d.RESULTADO) &gt; d.LSM")")), 5);
    // Out-of-range results print in red, shown as '!#ff0000' in the signature. POSITIVO and the
    // row with empty limits are not highlighted.
    QTest::newRow("result out of range printed in red")
        << page(result) << QStringLiteral("RESULTADO,LIM,LSM;25,10,30;5,10,30;31,5,10,30;30,10,30;POSITIVO,10,30;12,,")
        << QStringLiteral("^25 ; 5!#ff0000 ; 31!#ff0000 ; 30 ; POSITIVO ; 12$");

    const QString hidden = band(QStringLiteral("master-data"), QStringLiteral(R"(dataset="d")"),
                                text(QStringLiteral("Obs: [d.OBS]")), 10)
                           .replace(QStringLiteral("<band "), QStringLiteral(R"(<band visible-when="Trim(d.OBS) &lt;&gt; ''" )"));
    // Trim turns both the empty OBS and the blank one into '', so only jejum prints.
    QTest::newRow("band shown only when not empty")
        << page(hidden) << QStringLiteral("OBS;;jejum;  ")
        << QStringLiteral("^Obs: jejum$");

    // HDR reprints on every page. The group header also reprints but is never visible, since no
    // row has G equal to x.
    const QString repeated = band(QStringLiteral("header"), QStringLiteral(R"(reprint="true")"), text(QStringLiteral("HDR")), 5);
    const QString hiddenGroup = band(QStringLiteral("group-header"),
                                     QStringLiteral(R"(reprint="true" condition="[d.G]" visible-when="d.G = 'x'")"),
                                     text(QStringLiteral("G:[d.G]")), 5);
    const QString row = band(QStringLiteral("master-data"), QStringLiteral(R"(dataset="d")"), text(QStringLiteral("[d.A]")), 5);
    QStringList many;
    // Rows 1 to 3 are in group y and rows 4 to 12 in group z, so a group break falls on page one.
    for (int i = 1; i <= 12; ++i)
        many << QStringLiteral("%1,%2").arg(i <= 3 ? u'y' : u'z').arg(i);
    // HDR plus nine 5 mm rows fill the 50 mm. Page two must again start with HDR, even though the
    // hidden group header is also due for reprinting there.
    QTest::newRow("hidden repeated group header popped the repeated header")
        << page(repeated + hiddenGroup + row) << QStringLiteral("G,A;") + many.join(u';')
        << QStringLiteral("^HDR ; 1 ; 2 ; 3 ; 4 ; 5 ; 6 ; 7 ; 8 ; 9 ## HDR ; 10 ; 11 ; 12$");
}

void TestLayout::pages()
{
    QFETCH(QString, xml);
    QFETCH(QString, rows);
    QFETCH(QString, expected);
    // got is the reference that the streamed and packed layouts must equal.
    const QString got = fixtures::signature(layout(xml, rows));
    QVERIFY2(QRegularExpression(expected).match(got).hasMatch(), qPrintable(got));

    // Laid out page by page for a long print, keeping none: the same pages.
    Report report;
    report.tmpl = TemplateFile::fromXml(xml.toUtf8(), QStringLiteral("teste"));
    report.datasets.insert(QStringLiteral("d"), fixtures::rows(rows));
    Document streamed;
    // Each finished page is handed to the callback and moved into the document.
    Layout::stream(report, [&streamed](Page &&p) { streamed.pages.append(std::move(p)); });
    QCOMPARE(fixtures::signature(streamed), got);

    // Packed for the preview of a long report and unpacked again: the same pages.
    const PackedPages packed = Layout::pack(report);
    Document unpacked;
    // The packed form is read back one page at a time through page(i).
    for (int i = 0; i < packed.size(); ++i)
        unpacked.pages.append(packed.page(i));
    QCOMPARE(fixtures::signature(unpacked), got);
}

void TestLayout::stretchKeepsEveryLineInOrder()
{
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("Linha %1").arg(i);
    const QString xml = page(band(QStringLiteral("master-data"), QStringLiteral(R"(dataset="d")"),
                                  text(QStringLiteral("[d.TEXTO]"), QStringLiteral(R"(stretch="true")"))));
    // Sixty lines of one stretched text must print once each and in order, across at least three
    // pages.
    const Document doc = layout(xml, QStringLiteral("TEXTO;") + lines.join(u'|'));
    QStringList printed;
    for (const Page &p : doc.pages)
        for (const PageItem &item : p.items)
            printed << item.lines;
    QCOMPARE(printed, lines);
    QVERIFY(doc.pages.size() >= 3);
}

void TestLayout::templateErrorsNameTheirSource_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");

    // Besides this text, every message must also name the template's path.
    QTest::newRow("missing file") << QByteArray() << QStringLiteral("Modelo de relatório não encontrado");
    QTest::newRow("not a template") << QByteArray("<html/>") << QStringLiteral("não é um modelo de relatório");
    QTest::newRow("broken xml") << QByteArray("<kestrova-report><band type=\"page-header\">")
                                << QStringLiteral("Modelo de relatório inválido");
    // The text holds bytes that are not valid UTF-8 although the header declares UTF-8. Such a
    // file must be called invalid rather than not a template.
    QTest::newRow("Latin-1 file called not a template")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kestrova-report version=\"1\"><page width=\"100\" "
                      "height=\"60\"/><band type=\"title\" height=\"10\"><text>P\xe1gina a\xe7\xe3o</text></band></kestrova-report>")
        << QStringLiteral("Modelo de relatório inválido");
    // Twenty thousand nested unknown elements must be refused with the nesting error.
    QTest::newRow("20000 nested unknown elements made saving quadratic")
        << QByteArray("<kestrova-report version=\"1\"><page width=\"100\" height=\"60\"/>") + QByteArray("<x>").repeated(20000)
               + QByteArray("</x>").repeated(20000) + QByteArray("</kestrova-report>")
        << QStringLiteral("elementos aninhados demais");
    QTest::newRow("unknown text fit") << QByteArray("<kestrova-report><band type=\"title\"><text fit=\"cortar\"/></band></kestrova-report>")
                                      << QStringLiteral("o atributo fit deve ser grow ou shrink");
    QTest::newRow("unknown band type") << QByteArray("<kestrova-report><band type=\"rodape\"/></kestrova-report>")
                                       << QStringLiteral("tipo de banda desconhecido");
    // Wraps the given page attributes and one master-data band's attributes in a minimal template.
    const auto withPage = [](const char *page, const char *band) {
        return QByteArray("<kestrova-report><page ") + page + "/><band type=\"master-data\" " + band + "/></kestrova-report>";
    };
    // A top margin of 20 plus a bottom margin of 5 equals the 25 mm height, which leaves no room
    // for bands.
    QTest::newRow("margins as tall as the page laid out forever")
        << withPage("width=\"50\" height=\"25\" top=\"20\" bottom=\"5\"", "") << QStringLiteral("top e bottom");
    // Margins of 30 + 30 mm exceed the 50 mm width.
    QTest::newRow("margins wider than the page")
        << withPage("width=\"50\" left=\"30\" right=\"30\"", "") << QStringLiteral("left e right");
    // A usable width of 40 mm cannot hold the four 20 mm gaps between five columns.
    QTest::newRow("columns that do not fit")
        << withPage("width=\"50\" left=\"5\" right=\"5\" columns=\"5\" column-gap=\"20\"", "") << QStringLiteral("column-gap");
    QTest::newRow("fifty columns") << withPage("columns=\"50\"", "") << QStringLiteral("atributo columns deve estar entre 1 e 20");
    // 'inf' is rejected as not a number, so a non-finite size never reaches layout.
    QTest::newRow("page width not finite") << withPage("width=\"inf\"", "") << QStringLiteral("atributo width não é um número");
    // Bands and objects share the same height range, 0 to 2000.
    QTest::newRow("negative band height hid rows") << withPage("", "height=\"-1\"")
                                                   << QStringLiteral("atributo height deve estar entre 0 e 2000");
    QTest::newRow("negative object height")
        << QByteArray("<kestrova-report><band type=\"title\"><text height=\"-3\"/></band></kestrova-report>")
        << QStringLiteral("atributo height deve estar entre 0 e 2000");
    QTest::newRow("font size zero")
        << QByteArray("<kestrova-report><band type=\"title\"><text size=\"0\"/></band></kestrova-report>")
        << QStringLiteral("atributo size deve estar entre 1 e 200");
    QTest::newRow("object kilometres away")
        << QByteArray("<kestrova-report><band type=\"title\"><text x=\"1e9\"/></band></kestrova-report>")
        << QStringLiteral("atributo x deve estar entre -2000 e 2000");
}

void TestLayout::templateErrorsNameTheirSource()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frLogs.fr3"));
    // Empty content means no file is written, which gives the missing-file case.
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    try {
        // load must throw; if it returns normally, the row fails.
        TemplateFile::load(path);
        QFAIL("no error");
    } catch (const TemplateError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
}

void TestLayout::templateSurvivesSaveAndLoad()
{
    Template t;
    t.title = QStringLiteral("Relação de Logs");
    t.page.mirror = true;
    t.page.columns = 3;
    t.page.columnGap = 2.5;
    Band b;
    b.type = BandType::GroupHeader;
    b.name = QStringLiteral("Grupo");
    b.condition = QStringLiteral("[d.C_EXAME]");
    b.keepTogether = true;
    b.newPageWhen = QStringLiteral("d.CAMPO4 = '1'");
    ReportObject o;
    o.name = QStringLiteral("Memo1");
    // A quoted field name, a newline and a second object of the QR code kind must all come back
    // unchanged.
    o.text = QStringLiteral("Descrição: [d.\"DESCRICAO\"]\nsegunda linha");
    o.rect = QRectF(1.5, 2, 80, 5.25);
    o.font.bold = true;
    o.align = Qt::AlignRight | Qt::AlignVCenter;
    o.frame = FrameLeft | FrameBottom;
    o.fill = QColor(0xd8, 0xf0, 0xd8);
    o.highlightWhen = QStringLiteral("d.X > 1");
    b.objects << o;
    ReportObject qr;
    qr.kind = ObjectKind::QrCode;
    qr.text = QStringLiteral("https://exemplo/[d.CODIGO_INT]");
    qr.rect = QRectF(0, 0, 20, 20);
    b.objects << qr;
    t.bands << b;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frlaudos.fr3"));
    // The template is saved under a lower-case name and loaded under the upper-case one. load must
    // find the file by a name that differs only in case and return a template equal to t.
    TemplateFile::save(t, path);
    QCOMPARE(TemplateFile::load(dir.filePath(QStringLiteral("FRLAUDOS.FR3"))), t);
}

void TestLayout::bandsThatNeverPrintAreRefused_data()
{
    QTest::addColumn<QString>("bands");
    QTest::addColumn<QString>("message");

    // A master-data band named Dados over dataset d, the band the failing ones are placed around.
    const QString data = QStringLiteral(R"(<band type="master-data" name="Dados" dataset="d"/>)");
    // footer-of names a group header Exame that does not exist, so the footer could never print.
    QTest::newRow("footer of a missing group silently dropped")
        << data + QStringLiteral(R"(<band type="group-footer" name="Rodape" footer-of="Exame"/>)")
        << QStringLiteral("A banda Rodape (group-footer) nunca seria impressa: não há cabeçalho de grupo \"Exame\".");
    // A detail band needs a master-data band before it.
    QTest::newRow("detail before any master silently dropped")
        << QStringLiteral(R"(<band type="detail-data" name="Itens" dataset="d"/>)") + data
        << QStringLiteral("A banda Itens (detail-data) nunca seria impressa: não há banda master-data antes dela.");
    // A group header needs a master-data band after it.
    QTest::newRow("group header after the last master silently dropped")
        << data + QStringLiteral(R"(<band type="group-header" name="Grupo" condition="[d.A]"/>)")
        << QStringLiteral("A banda Grupo (group-header) nunca seria impressa: não há banda master-data depois dela.");
}

void TestLayout::bandsThatNeverPrintAreRefused()
{
    QFETCH(QString, bands);
    QFETCH(QString, message);
    try {
        layout(page(bands), QStringLiteral("A;1"));
        QFAIL("no error");
    } catch (const TemplateError &e) {
        // The whole message is compared, including the band's name, its type and the reason.
        QCOMPARE(e.message(), message);
    }
}

void TestLayout::sumsCountTheirOwnRows_data()
{
    QTest::addColumn<QString>("footer");  // page footer text
    QTest::addColumn<QString>("summary"); // summary text
    QTest::addColumn<QString>("expected");

    // A page footer's SUM(m.VAL) counts only m's rows, 10 + 20 = 30, and not the detail rows or o
    // rows printed on the same page.
    QTest::newRow("page sum of the master counted detail and other rows")
        << QStringLiteral("p:[SUM(m.VAL)]") << QString() << QStringLiteral("p:30");
    // o's section follows m and its details, and the summary must still sum both of o's rows, 100
    // + 200 = 300.
    QTest::newRow("summary missed the second section")
        << QString() << QStringLiteral("o:[SUM(o.VAL)]") << QStringLiteral("o:300");
    QTest::newRow("summary sum of the master counted other rows")
        << QString() << QStringLiteral("m:[SUM(m.VAL)]") << QStringLiteral("m:30");
    // The detail rows are a,1 a,2 a,3 under master a and b,4 under b, which sum to 10.
    QTest::newRow("summary sums detail rows")
        << QString() << QStringLiteral("e:[SUM(e.X)]") << QStringLiteral("e:10");
    QTest::newRow("page sum of a detail column")
        << QStringLiteral("p:[SUM(e.X)]") << QString() << QStringLiteral("p:10");
}

void TestLayout::sumsCountTheirOwnRows()
{
    QFETCH(QString, footer);
    QFETCH(QString, summary);
    QFETCH(QString, expected);
    // Two master-data sections: m with its detail e joined on column K, then o. The page footer
    // and summary texts come from the row.
    const QString xml = QStringLiteral(R"(<kestrova-report><page width="100" height="100" left="5" right="5" top="5" bottom="5"/>
<band type="master-data" height="5" dataset="m"><text x="0" y="0" width="90" height="5">M[m.VAL]</text></band>
<band type="detail-data" height="5" dataset="e" master-field="K" detail-field="K"><text x="0" y="0" width="90" height="5">e[e.X]</text></band>
<band type="master-data" height="5" dataset="o"><text x="0" y="0" width="90" height="5">O[o.VAL]</text></band>
<band type="page-footer" height="10"><text x="0" y="0" width="90" height="5">%1</text></band>
<band type="summary" height="5"><text x="0" y="0" width="90" height="5">%2</text></band>
</kestrova-report>)").arg(footer, summary);
    Report report;
    report.tmpl = TemplateFile::fromXml(xml.toUtf8(), QStringLiteral("teste"));
    report.datasets.insert(QStringLiteral("m"), fixtures::rows(QStringLiteral("K,VAL;a,10;b,20")));
    report.datasets.insert(QStringLiteral("e"), fixtures::rows(QStringLiteral("K,X;a,1;a,2;a,3;b,4")));
    report.datasets.insert(QStringLiteral("o"), fixtures::rows(QStringLiteral("VAL;100;200")));
    const QString got = fixtures::signature(Layout::run(report));
    // contains rather than a full match, since only the footer or summary text is under test.
    QVERIFY2(got.contains(expected), qPrintable(got));
}

void TestLayout::imagesReadOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind"); // what the template's <image> names
    QTest::addColumn<bool>("shown");

    QTest::newRow("a regular picture is drawn") << QStringLiteral("png") << true;
    QTest::newRow("a FIFO blocked the layout forever") << QStringLiteral("fifo") << false;
}

void TestLayout::imagesReadOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    QString path = dir.filePath(kind);
    if (kind == u"png") {
        // An 8 by 8 red PNG that the layout should draw.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path, "PNG"));
    } else if (kind == u"fifo") {
        // A FIFO at the image path; opening a FIFO for reading blocks until a writer opens it.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    const QString xml = page(band(QStringLiteral("master-data"), QStringLiteral(R"(dataset="d")"),
                                  QStringLiteral(R"(<image x="0" y="0" width="10" height="10">[d.ARQ]</image>)")));
    // Layout runs on another thread, so a hang shows up as a timeout instead of stopping the test.
    auto done = std::async(std::launch::async, [&] { return layout(xml, QStringLiteral("ARQ;") + path); });
    const bool finished = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // The destructor of a future from std::async waits for its task, so a reader stuck on the FIFO
    // must be released first. Opening the write end without blocking and closing it lets the
    // reader see end of file.
    if (!finished && kind == u"fifo") { // let the blocked reader see the end of the pipe
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        // With no reader present, the non-blocking open fails and there is nothing to release.
        if (fd >= 0)
            ::close(fd);
    }
    QVERIFY2(finished, "the layout did not finish");
    const Document doc = done.get();
    QCOMPARE(doc.pages.size(), 1);
    QCOMPARE(doc.pages.first().items.size(), 1);
    // The item exists in both cases; only a regular file gives it a non-null image.
    QCOMPARE(!doc.pages.first().items.first().image.isNull(), shown);
}

// A page footer laid out taller than its band in the template (a long FRASE, a signature
// name that wraps) takes its room from the body: no line of the body is drawn under it.
void TestLayout::bodyStopsAboveTheFooter_data()
{
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QString>("signature");
    // The body rows are the same in every case; only the footer's text and signature, and so the
    // footer's laid-out height, change.
    QTest::newRow("footer as designed") << QStringLiteral("Rodapé curto") << QStringLiteral("ANA");
    QTest::newRow("long phrase wraps to several lines")
        << QStringLiteral("Rodapé: os resultados devem ser interpretados pelo médico, considerando os dados clínicos "
                          "do paciente e outros exames e os valores de referência conforme a idade e o sexo.")
        << QStringLiteral("ANA");
    QTest::newRow("signature name wraps")
        << QStringLiteral("Rodapé curto")
        << QStringLiteral("DRA. MARIA APARECIDA CONCEIÇÃO DOS SANTOS FERREIRA LIMA DE ALBUQUERQUE MONTENEGRO");
}

void TestLayout::bodyStopsAboveTheFooter()
{
    QFETCH(QString, footer);
    QFETCH(QString, signature);
    const QString xml = page(band(QStringLiteral("master-data"), QStringLiteral(R"(dataset="d")"),
                                  QStringLiteral(R"(<text x="0" y="0" width="90" height="5">Linha [d.N]</text>)"), 5)
                             + band(QStringLiteral("page-footer"), {},
                                    QStringLiteral(R"(<text x="0" y="0" width="90" height="4" size="8">[d.F]</text>)"
                                                   R"(<text x="20" y="4" width="50" height="4" size="8" align="center top">[d.S]</text>)"),
                                    8));
    QString rows = QStringLiteral("N,F,S");
    for (int n = 1; n <= 25; ++n)
        rows += QStringLiteral(";%1,%2,%3").arg(n).arg(QString(footer).replace(u',', u' '), signature);
    const Document doc = layout(xml, rows);

    QStringList printed;
    for (const Page &p : doc.pages) {
        // Tracks, per page, the lowest body line and the highest footer item, starting from 0 and
        // from a far-off 1e9.
        double bodyBottom = 0, footerTop = 1e9;
        for (const PageItem &item : p.items) {
            const QString t = item.lines.join(u' ');
            // Body items are the 'Linha' texts; everything else on the page is footer.
            if (t.startsWith(QStringLiteral("Linha"))) {
                bodyBottom = qMax(bodyBottom, item.rect.bottom());
                printed << t;
            } else {
                footerTop = qMin(footerTop, item.rect.top());
            }
        }
        // The body must end at or above the footer's top, within 1e-6 mm.
        QVERIFY2(bodyBottom <= footerTop + 1e-6, qPrintable(QStringLiteral("body ends at %1 mm, footer starts at %2 mm")
                                                               .arg(bodyBottom).arg(footerTop)));
        // The footer starts no higher than 25 mm from the top: the 60 mm page minus the 5 mm
        // bottom margin minus 30 mm.
        QVERIFY2(footerTop + 1e-6 >= 60 - 5 - 30, qPrintable(QString::number(footerTop)));
    }
    // All twenty-five rows print once each, with none dropped or repeated when the footer takes
    // room from the body.
    QCOMPARE(printed.size(), 25); // every line once
}

// A single line whose font is taller than its box (a 10-point line in a 4.5 mm box with a
// font whose accents and tails reach further than Arial's) is never clipped by the
// painter: a growing text grows its box, a shrinking one takes a smaller font, and one
// already at its smallest font grows.
void TestLayout::oneLineKeepsItsLettersWhole_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("expected"); // "grows", "shrinks" or "as designed"
    // 3.5 mm is shorter than a 10-point line, so each of these rows must end with the line
    // unclipped through one of the three outcomes.
    QTest::newRow("growing text in a box shorter than its font") << QStringLiteral(R"(size="10")") << 3.5 << QStringLiteral("grows");
    QTest::newRow("one-line text in a box shorter than its font")
        << QStringLiteral(R"(size="10" wrap="false")") << 3.5 << QStringLiteral("shrinks");
    QTest::newRow("one-line text already at its smallest font")
        << QStringLiteral(R"(size="10" wrap="false" min-size="10")") << 3.5 << QStringLiteral("grows");
    // 8 points fit in 6 mm, so the box keeps its designed height.
    QTest::newRow("text that fits its box") << QStringLiteral(R"(size="8")") << 6.0 << QStringLiteral("as designed");
}

void TestLayout::oneLineKeepsItsLettersWhole()
{
    QFETCH(QString, attributes);
    QFETCH(double, height);
    QFETCH(QString, expected);
    // The second text starts right at the first one's designed bottom, so any growth of the first
    // must push it down.
    const QString xml = page(band(QStringLiteral("master-data"), QStringLiteral(R"(dataset="d")"),
                                  QStringLiteral(R"(<text x="0" y="0" width="90" height="%1" %2>[d.T]</text>)"
                                                 R"(<text x="0" y="%1" width="90" height="4" size="6">abaixo</text>)")
                                      .arg(height).arg(attributes),
                                  10));
    const Document doc = layout(xml, QStringLiteral("T;COLESTEROL TOTAL E FRAÇÕES"));
    QCOMPARE(doc.pages.size(), 1);
    const PageItem *line = nullptr, *below = nullptr;
    // Every item other than 'abaixo' is taken as the line under test.
    for (const PageItem &item : doc.pages.first().items)
        (item.lines.join(u' ') == u"abaixo" ? below : line) = &item;
    QVERIFY(line && below);
    QCOMPARE(line->lines, QStringList{QStringLiteral("COLESTEROL TOTAL E FRAÇÕES")});
    // The designed 10-point size in pixels at the layout resolution, used to tell a kept font from
    // a shrunk one.
    const int designedPixels = qRound(10 * kLayoutDpi / 72.0);
    // What the painter needs to draw the line unclipped: its line height under the top padding.
    QVERIFY2(line->style->lineHeight + kTextVPadding <= line->rect.height() + 1e-6,
             qPrintable(QStringLiteral("line %1 mm in a box of %2 mm").arg(line->style->lineHeight).arg(line->rect.height())));
    // The text below must not be overlapped by a grown line.
    QVERIFY(below->rect.top() >= line->rect.bottom() - 1e-6);
    if (expected == u"grows") {
        QVERIFY(line->rect.height() > height);
        // Growing keeps the designed font size and enlarges the box.
        QCOMPARE(line->style->font.pixelSize(), designedPixels);
    } else if (expected == u"shrinks") {
        // Shrinking keeps the designed box and uses a smaller font.
        QCOMPARE(line->rect.height(), height);
        QVERIFY(line->style->font.pixelSize() < designedPixels);
    } else {
        QCOMPARE(line->rect.height(), height);
    }
}

QTEST_MAIN(TestLayout)
#include "tst_Layout.moc"

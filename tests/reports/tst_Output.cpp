/*
 * Checks rendered report output end to end. Each test wraps an object snippet in a one-band
 * template, lays it out with Layout::run through the local layout helper, and then inspects the
 * result. It looks at a raster page from PagePainter::toImage, a PDF from PdfExport::write, or the
 * laid-out items themselves. Raster checks count dark pixels inside millimetre regions converted
 * to pixels at a fixed DPI. PDF and barcode checks call pdftotext, pdffonts and zbarimg, and skip
 * when a tool is not on the PATH.
 */
#include "ReportFixtures.h"

#include "reports/engine/Layout.h"
#include "reports/engine/PagePainter.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/TemplateFile.h"

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;

namespace {

// Starts the program, waits up to 60 seconds for it, and returns its standard output decoded as
// UTF-8; standard error and the exit status are not read.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Puts the snippet in a 60 mm master-data band fed by dataset "d" on an A4 page with a 10 mm left
// and 17 mm top margin. Those margins are why the pixel checks add 10 to x and 17 to y to reach
// the band origin. Snippets name fields as [d.NAME].
Document layout(const QString &bandContent, const data::Rows &rows)
{
    const QString xml = QStringLiteral(R"(<kestrova-report version="1">
<page width="210" height="297" left="10" right="10" top="17" bottom="10"/>
<band type="master-data" height="60" dataset="d">%1</band>
</kestrova-report>)").arg(bandContent);
    Report report;
    report.tmpl = TemplateFile::fromXml(xml.toUtf8(), QStringLiteral("teste"));
    report.datasets.insert(QStringLiteral("d"), rows);
    return Layout::run(report);
}

} // namespace

// Each slot pair is a Qt data-driven test: the _data slot adds rows, and the slot of the same name
// runs once per row, reading the columns with QFETCH.
class TestOutput : public QObject
{
    Q_OBJECT

private slots:
    void barcodesDecode_data();
    void barcodesDecode();
    void pdfKeepsAccents_data();
    void pdfKeepsAccents();
    void widePagesPrintOnTurnedPaper_data();
    void widePagesPrintOnTurnedPaper();
    void textStaysInItsBox_data();
    void textStaysInItsBox();
    void noTextLostWithoutASign_data();
    void noTextLostWithoutASign();
    void placement_data();
    void placement();
};

void TestOutput::barcodesDecode_data()
{
    QTest::addColumn<QString>("patient");
    QTest::addColumn<QString>("certificate");

    // The second row puts letters and a hyphen into the Code 128 value and a one-character query
    // value into the QR code.
    QTest::newRow("numeric patient code")
        << QStringLiteral("1000000123451")
        << QStringLiteral("https://exemplo.com.br/kestrovanovo/resultados/certificadopdf.php?certificado=01-0000001234LAB11000012");
    QTest::newRow("patient code with letters and hyphen")
        << QStringLiteral("01-0000001234")
        << QStringLiteral("https://exemplo.com.br/kestrovanovo/resultados/certificadopdf.php?certificado=X");
}

void TestOutput::barcodesDecode()
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // The test needs zbarimg to read the symbols back; without it the row is skipped rather than
    // failed.
    if (zbar.isEmpty())
        QSKIP("zbarimg (zbar-tools) is not installed");
    QFETCH(QString, patient);
    QFETCH(QString, certificate);
    data::Rows rows(QStringList{QStringLiteral("PACIENTE"), QStringLiteral("URL")});
    rows.append({patient, certificate});
    const Document doc = layout(QStringLiteral(R"(<code128 x="10" y="5" width="70" height="15">[d.PACIENTE]</code128>
<qrcode x="120" y="5" width="30" height="30">[d.URL]</qrcode>)"), rows);

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("pagina.png"));
    // A failed save fails here, not later as an empty decode.
    QVERIFY(PagePainter::toImage(doc, 0, 200).save(png));
    // zbarimg --quiet prints one "TYPE:data" line per symbol. Sorting puts "CODE-128:" before
    // "QR-Code:", so scan order does not matter. Exactly two lines are expected, so a symbol read
    // twice or missed fails.
    QStringList decoded = run(zbar, {QStringLiteral("--quiet"), png}).split(u'\n', Qt::SkipEmptyParts);
    decoded.sort();
    QCOMPARE(decoded, QStringList({QStringLiteral("CODE-128:") + patient, QStringLiteral("QR-Code:") + certificate}));
}

void TestOutput::pdfKeepsAccents_data()
{
    // Each row uses a different family of diacritics to check that non-ASCII text survives into
    // the PDF text layer.
    QTest::addColumn<QString>("words");
    QTest::newRow("cedilla, tilde and acute") << QStringLiteral("Informações São João Açúcar");
    QTest::newRow("circumflex and grave") << QStringLiteral("Você à Pressão Glicêmica");
    QTest::newRow("capitals") << QStringLiteral("ÁCIDO ÚRICO HEMOGLOBINA GLICADA CÁLCIO");
}

void TestOutput::pdfKeepsAccents()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QString, words);
    data::Rows rows(QStringList{QStringLiteral("TEXTO")});
    rows.append({words});
    // The object prints a fixed prefix before the field, so the expected text is "Exame: " plus
    // the words.
    const Document doc = layout(QStringLiteral(R"(<text x="0" y="0" width="190" height="10">Exame: [d.TEXTO]</text>)"), rows);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("laudo.pdf"));
    PdfExport::write(doc, pdf);
    // With "-" as the output file, pdftotext writes to standard output. simplified() folds the
    // line breaks and the page-break character it emits.
    const QString text = run(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QCOMPARE(text.simplified(), QStringLiteral("Exame: ") + words);

    // pdffonts is optional; when it is present, every listed font must be embedded.
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    if (!pdffonts.isEmpty()) {
        // mid(2) drops the two header lines, the column titles and the dashed rule.
        const QStringList fonts = run(pdffonts, {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        // Font names and types can contain spaces, so the emb column is counted from the end. In
        // "... yes yes yes 12 0" the last tokens are 0, 12, uni, sub, emb, so index size-5 is emb.
        for (const QString &line : fonts) // columns: name type encoding emb sub uni object ID
            QCOMPARE(line.split(u' ', Qt::SkipEmptyParts).value(line.split(u' ', Qt::SkipEmptyParts).size() - 5), QStringLiteral("yes"));
    }
}

void TestOutput::widePagesPrintOnTurnedPaper_data()
{
    QTest::addColumn<QSizeF>("laidOut"); // millimetres
    QTest::addColumn<int>("paper");      // QPageSize::PageSizeId
    QTest::addColumn<int>("orientation");

    // A wider-than-tall size must map to the standard paper turned to landscape; a size matching
    // no standard paper maps to Custom.
    QTest::newRow("A4 portrait") << QSizeF(210, 297) << int(QPageSize::A4) << int(QPageLayout::Portrait);
    QTest::newRow("A4 landscape was sent as an unknown wide paper")
        << QSizeF(297, 210) << int(QPageSize::A4) << int(QPageLayout::Landscape);
    QTest::newRow("wide label") << QSizeF(100, 50) << int(QPageSize::Custom) << int(QPageLayout::Landscape);
}

void TestOutput::widePagesPrintOnTurnedPaper()
{
    QFETCH(QSizeF, laidOut);
    QFETCH(int, paper);
    QFETCH(int, orientation);
    const QPageLayout layout = PagePainter::pageLayout(laidOut);
    QCOMPARE(int(layout.pageSize().id()), paper);
    QCOMPARE(int(layout.orientation()), orientation);
    // Besides id and orientation, the full rect must keep the laid-out width and height unswapped;
    // toSize rounds both to whole millimetres.
    QCOMPARE(layout.fullRect(QPageLayout::Millimeter).size().toSize(), laidOut.toSize());
}

void TestOutput::textStaysInItsBox_data()
{
    QTest::addColumn<QString>("object"); // a text object 30 mm wide at 40 mm
    QTest::addColumn<double>("gapLeft"); // left edge, in mm of the band, of 10 mm that must stay blank

    const QString longText = QStringLiteral("MARIA APARECIDA DOS SANTOS FERREIRA DE OLIVEIRA");
    // The gap strip lies just past one edge of the 40–70 mm box: 70 for the right side and 30 for
    // the left side, where left- or right-aligned overflow would land.
    QTest::newRow("long name printed over the right neighbour")
        << QStringLiteral(R"(<text x="40" y="0" width="30" height="6" wrap="false">%1</text>)").arg(longText) << 70.0;
    QTest::newRow("long right-aligned result printed over the left neighbour")
        << QStringLiteral(R"(<text x="40" y="0" width="30" height="6" wrap="false" align="right top">%1</text>)").arg(longText)
        << 30.0;
}

void TestOutput::textStaysInItsBox()
{
    QFETCH(QString, object);
    QFETCH(double, gapLeft);
    const Document doc = layout(object, fixtures::rows(QStringLiteral("X;1")));
    constexpr double dpi = 100;
    const QImage page = PagePainter::toImage(doc, 0, dpi);
    // px truncates: at 100 DPI, px(17) is 66 and px(23) is 90.
    const auto px = [](double mm) { return int(mm / 25.4 * dpi); };
    int ink = 0;
    // Scans the 6 mm text height across the 10 mm gap, trimming one pixel at each side so the
    // box's edge pixels are not counted. Lightness below 200 counts as ink.
    for (int y = px(17); y < px(17 + 6); ++y)
        for (int x = px(10 + gapLeft) + 1; x < px(10 + gapLeft + 10) - 1; ++x)
            ink += page.pixelColor(x, y).lightness() < 200;
    QCOMPARE(ink, 0);
    // The box itself must hold ink, so printing nothing cannot pass the test.
    int inside = 0;
    for (int y = px(17); y < px(17 + 6); ++y)
        for (int x = px(10 + 40); x < px(10 + 70); ++x)
            inside += page.pixelColor(x, y).lightness() < 200;
    QVERIFY(inside > 0);
}

void TestOutput::noTextLostWithoutASign_data()
{
    QTest::addColumn<QString>("object"); // a text object printing [d.V]
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("cut");       // true: printed shorter, ending in the visible mark
    QTest::addColumn<double>("floor");   // points: a shrinking font stops there (min-size, 6 unless given)

    const QString name = QStringLiteral("MARIA APARECIDA DOS SANTOS FERREIRA DE OLIVEIRA LI"); // 50 characters
    const QString result = QStringLiteral("Não reagente (0,21)");
    // Wrapping boxes grow to hold extra lines, and one-line boxes shrink the font down to the
    // floor; only past the floor is text cut with the mark. fit= overrides what wrap implies.
    QTest::newRow("wrapping name in a one-line box grows")
        << QStringLiteral(R"(<text x="0" y="0" width="40" height="5">[d.V]</text>)") << name << false << 6.0;
    QTest::newRow("text result in a narrow result column grows")
        << QStringLiteral(R"(<text x="0" y="0" width="20" height="5" bold="true" align="right top">[d.V]</text>)") << result << false << 6.0;
    // Each | becomes a newline in the test, giving three paragraphs in a box one line high.
    QTest::newRow("several paragraphs in a one-line box keep every line")
        << QStringLiteral(R"(<text x="0" y="0" width="80" height="5">[d.V]</text>)")
        << QStringLiteral("Primeira linha|Segunda linha|Terceira linha") << false << 6.0;
    QTest::newRow("one-line name shrinks its font to fit")
        << QStringLiteral(R"(<text x="0" y="0" width="80" height="5" wrap="false">[d.V]</text>)") << name << false << 6.0;
    QTest::newRow("right-aligned one-line result shrinks, not cut on the left")
        << QStringLiteral(R"(<text x="0" y="0" width="28" height="5" wrap="false" align="right top">[d.V]</text>)") << result
        << false << 6.0;
    QTest::newRow("one-line name past the font floor is cut on the right with a mark")
        << QStringLiteral(R"(<text x="0" y="0" width="40" height="5" wrap="false" min-size="9">[d.V]</text>)") << name << true << 9.0;
    QTest::newRow("fit=shrink on a wrapping object keeps one line")
        << QStringLiteral(R"(<text x="0" y="0" width="40" height="5" fit="shrink" min-size="10">[d.V]</text>)") << name << true << 10.0;
    QTest::newRow("a word wider than its column shrinks instead of breaking inside")
        << QStringLiteral(R"(<text x="0" y="0" width="17" height="5" size="10">[d.V]</text>)") << QStringLiteral("Indeterminado (1,05)")
        << false << 6.0;
    QTest::newRow("fit=grow on a one-line object wraps")
        << QStringLiteral(R"(<text x="0" y="0" width="40" height="5" wrap="false" fit="grow">[d.V]</text>)") << name << false << 6.0;
}

// What is printed and what the PDF's text layer holds agree, and neither loses text silently.
void TestOutput::noTextLostWithoutASign()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QString, object);
    QFETCH(QString, value);
    QFETCH(bool, cut);
    QFETCH(double, floor);
    // The replacement lets one data string carry paragraph breaks.
    const QString source = QString(value).replace(u'|', u'\n');
    data::Rows rows(QStringList{QStringLiteral("V")});
    rows.append({source});
    const Document doc = layout(object, rows);
    QCOMPARE(doc.pages.size(), 1);
    const PageItem &item = doc.pages.first().items.first();
    // The item's lines are what layout chose to print; they are joined with spaces to compare
    // against the PDF text.
    const QString printed = item.lines.join(u' ');

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("laudo.pdf"));
    PdfExport::write(doc, pdf);
    const QString layer = run(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}).simplified();
    // Both sides are simplified, so only the words and their order must match.
    QCOMPARE(layer, printed.simplified());
    if (cut) {
        // A cut text ends in U+2026, the horizontal ellipsis, and what precedes it must be a
        // prefix of the source. The length check rejects a cut that keeps almost nothing: "M…" has
        // size 2 and fails.
        QVERIFY2(layer.endsWith(QChar(0x2026)), qPrintable(layer));
        QVERIFY2(source.startsWith(layer.chopped(1).trimmed()), qPrintable(layer));
        QVERIFY2(layer.size() > 10, qPrintable(layer));
    } else {
        // Uncut text must print every word of the source.
        QCOMPARE(layer, source.simplified());
    }
    // The lines fit their box: nothing hangs past its edges to be clipped away.
    const QFontMetricsF fm(item.style->font);
    for (const QString &line : item.lines)
        QVERIFY2(fm.horizontalAdvance(line) <= (item.rect.width() - 2 * kTextPadding) * kDotsPerMm + 0.5, qPrintable(line));
    // The summed line heights must fit the box height, with 1e-6 slack for floating-point sums.
    QVERIFY(item.lines.size() * item.style->lineHeight <= item.rect.height() + 1e-6);
    // Never below the template's smallest size: a line cut with the mark is printed at it.
    const double points = item.style->font.pixelSize() * 72.0 / kLayoutDpi;
    const double halfPixel = 0.5 * 72.0 / kLayoutDpi;
    QVERIFY2(points >= floor - halfPixel, qPrintable(QString::number(points)));
    // A cut row must be printed at the floor itself, so the font shrank all the way before the
    // text was cut.
    if (cut)
        QVERIFY2(points <= floor + halfPixel, qPrintable(QString::number(points)));
}

void TestOutput::placement_data()
{
    QTest::addColumn<QString>("object"); // in a band at the page's top left corner (10, 17 mm)
    QTest::addColumn<int>("line");       // which ink row to measure: 0 the first, -1 the last
    QTest::addColumn<double>("left");    // where the ink of that row starts and ends, mm of the band
    QTest::addColumn<double>("right");

    // The picture is 100×200 pixels. Fitted to 20 mm of height it is 10 mm wide, and centred in 60
    // mm it spans 25 to 35 mm.
    QTest::newRow("a tall picture is centred in a wide box, its aspect kept")
        << QStringLiteral(R"(<image x="0" y="0" width="60" height="20">%1</image>)") << 0 << 25.0 << 35.0;
    // The paragraph needs more than one line in 60 mm. Its first line must reach both edges within
    // 0.5 mm, while the last line, with right -1, need only end before 50 mm.
    const QString paragraph = QStringLiteral("Texto justificado de um laudo longo que ocupa mais de uma linha na caixa "
                                             "para que a primeira linha seja esticada até a margem direita.");
    QTest::newRow("justified text reaches the right edge")
        << QStringLiteral(R"(<text x="0" y="0" width="60" height="5" align="justify">%1</text>)").arg(paragraph) << 0 << 0.5 << 59.5;
    QTest::newRow("the last line of a justified paragraph keeps its spacing")
        << QStringLiteral(R"(<text x="0" y="0" width="60" height="5" align="justify">%1</text>)").arg(paragraph) << -1 << 0.5
        << -1.0;
}

void TestOutput::placement()
{
    QFETCH(QString, object);
    QFETCH(int, line);
    QFETCH(double, left);
    QFETCH(double, right);
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("retrato.png"));
    // The square is scaled to 100×200 before saving; rows without %1 use the object as written.
    QImage tall(100, 100, QImage::Format_RGB32);
    tall.fill(Qt::black);
    QVERIFY(tall.scaled(100, 200).save(picture));
    const Document doc = layout(object.contains(u"%1") ? object.arg(picture) : object, fixtures::rows(QStringLiteral("X;1")));
    constexpr double dpi = 200;
    const QImage page = PagePainter::toImage(doc, 0, dpi);
    // Unlike the helper above, px rounds to nearest: at 200 DPI, 1 mm is about 7.87 pixels, so the
    // tolerance is 8 pixels.
    const auto px = [](double mm) { return int(std::lround(mm / 25.4 * dpi)); };
    // Ink of the band, pixel rows grouped into lines: first and last inked column of each.
    QList<QPair<int, int>> inkLines;
    bool inLine = false;
    // Scans 40 mm down and 80 mm across from the band origin; lightness below 128 counts as ink.
    for (int y = px(17); y < px(17 + 40); ++y) {
        int first = -1, last = -1;
        for (int x = px(10); x < px(10 + 80); ++x)
            if (page.pixelColor(x, y).lightness() < 128) {
                first = first < 0 ? x : first;
                last = x;
            }
        // A blank row ends the current line, so the next inked row opens a new entry.
        if (first < 0) {
            inLine = false;
            continue;
        }
        // The first row of a line appends its span, and each row then widens the last entry, so
        // the span covers all the line's glyph rows.
        if (!inLine)
            inkLines.append({first, last});
        inkLines.last() = {qMin(inkLines.last().first, first), qMax(inkLines.last().second, last)};
        inLine = true;
    }
    QVERIFY(!inkLines.isEmpty());
    // Only 0 is tested; any other value takes the last line.
    const QPair<int, int> row = line == 0 ? inkLines.first() : inkLines.last();
    const double tolerance = 1.0; // mm
    QVERIFY2(qAbs(row.first - px(10 + left)) <= px(tolerance), qPrintable(QString::number(row.first)));
    // A negative right marks an unjustified last line, which must end short of 50 mm.
    if (right >= 0)
        QVERIFY2(qAbs(row.second - px(10 + right)) <= px(tolerance), qPrintable(QString::number(row.second)));
    else
        QVERIFY2(row.second < px(10 + 50), qPrintable(QString::number(row.second)));
}

QTEST_MAIN(TestOutput)
#include "tst_Output.moc"

/*
 * Tests TLaudoGraficoReport, which turns a row's result and its lower and upper limits into a 180
 * by 28 pixel bar picture and a matching text bar. valuesAt reads one row's values and fills
 * missing limits through a DefinitionLimits source; text and picture are static and draw from
 * those values alone. bind prepares the template bands whose datasets have result columns, and
 * Layout::run then prints the picture and the text. The picture tests read pixels at fixed points:
 * limit marks are black at y 5, and the result disc sits at y 13.
 */
#include "ReportFixtures.h"

#include "reports/LaudoGrafico.h"
#include "reports/engine/Layout.h"
#include "reports/engine/TemplateFile.h"

#include <QTest>

using namespace reports;

namespace {

// Definition lines keyed "exam|control"; counts the lookups it answers.
class FakeLimits : public DefinitionLimits
{
public:
    // Keys join exam and control with '|', as in GLI|2, matching the lookup below.
    QMap<QString, std::pair<QVariant, QVariant>> lines;
    // Counts every lookup, answered or not, so the tests can see how often the binder asks.
    int calls = 0;
    std::optional<std::pair<QVariant, QVariant>> limits(const QString &exam, const QString &control) override
    {
        ++calls;
        const auto it = lines.constFind(exam + u'|' + control);
        // std::nullopt stands for an exam and control with no definition line.
        return it == lines.constEnd() ? std::nullopt : std::optional(*it);
    }
};

// One row, exam GLI and control 1, with the five columns the binder reads; limits may be numbers
// or text.
data::Rows resultRows(const QVariant &result, const QVariant &lim, const QVariant &lsm)
{
    data::Rows rows(QStringList{QStringLiteral("C_EXAME"), QStringLiteral("CONTROLE"), QStringLiteral("RESULTADO"),
                                QStringLiteral("LIM"), QStringLiteral("LSM")});
    rows.append({QStringLiteral("GLI"), 1, result, lim, lsm});
    return rows;
}

// Disc colours: green for a result between the limits, limits included, and red outside them.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

} // namespace

class TestLaudoGrafico : public QObject
{
    Q_OBJECT

private slots:
    void picture_data();
    void picture();
    void limitsComeFromTheDefinitionOnce();
    void bindingPreparesResultBands_data();
    void bindingPreparesResultBands();
    void laidOutReportCarriesPictureAndText();
    void linesDrawingTheSameShapeShareOneImage_data();
    void linesDrawingTheSameShapeShareOneImage();
};

void TestLaudoGrafico::picture_data()
{
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<QVariant>("lim");
    QTest::addColumn<QVariant>("lsm");
    QTest::addColumn<int>("xLim");     // -1: background only
    QTest::addColumn<int>("xLsm");
    QTest::addColumn<int>("xResult");
    QTest::addColumn<QColor>("disc");
    QTest::addColumn<QString>("text");

    // With limits 10 and 30 drawn at x 43 and 137, the result 25 lies three quarters of the way
    // across, and x 114 is about three quarters of the way from 43 to 137.
    QTest::newRow("25 within 10 to 30") << QVariant(QStringLiteral("25")) << QVariant(10) << QVariant(30)
                                        << 43 << 137 << 114 << kGreen << QStringLiteral("  ----|------#--|---");
    // A result past either limit is clamped to that end of the picture, and the text bar gains '>'
    // or '<' on that side.
    QTest::newRow("100 above is clamped to the right end") << QVariant(QStringLiteral("100")) << QVariant(10) << QVariant(30)
                                                          << 43 << 137 << 170 << kRed << QStringLiteral("----|---------|--# >");
    QTest::newRow("5 below") << QVariant(QStringLiteral("5")) << QVariant(10) << QVariant(30)
                             << 43 << 137 << 19 << kRed << QStringLiteral("< -#--|---------|---");
    // Results equal to LSM or LIM count as within, so their disc is green and sits on the limit
    // mark itself.
    QTest::newRow("equal to LSM is within") << QVariant(QStringLiteral("30")) << QVariant(10) << QVariant(30)
                                            << 43 << 137 << 137 << kGreen << QStringLiteral("  ----|---------#---");
    QTest::newRow("equal to LIM is within") << QVariant(QStringLiteral("10")) << QVariant(10) << QVariant(30)
                                            << 43 << 137 << 43 << kGreen << QStringLiteral("  ----#---------|---");
    // Equal limits or a non-numeric result give no scale: only a white background and an empty
    // text.
    QTest::newRow("equal limits draw the background only") << QVariant(QStringLiteral("10")) << QVariant(10) << QVariant(10)
                                                           << -1 << -1 << -1 << QColor() << QString();
    QTest::newRow("text result draws the background only") << QVariant(QStringLiteral("POSITIVO")) << QVariant(10) << QVariant(30)
                                                           << -1 << -1 << -1 << QColor() << QString();
    // Text with dot thousands, comma decimals and spaces around it is read as 1250.5. Between 1000
    // and 2000 that is a quarter of the way across, which lands at x 67.
    QTest::newRow("thousands dot and decimal comma in text") << QVariant(QStringLiteral(" 1.250,5 ")) << QVariant(QStringLiteral("1.000"))
                                                            << QVariant(QStringLiteral("2.000,0"))
                                                            << 43 << 137 << 67 << kGreen << QStringLiteral("  ----|-#-------|---");
}

void TestLaudoGrafico::picture()
{
    QFETCH(QVariant, result);
    QFETCH(QVariant, lim);
    QFETCH(QVariant, lsm);
    QFETCH(int, xLim);
    QFETCH(int, xLsm);
    QFETCH(int, xResult);
    QFETCH(QColor, disc);
    QFETCH(QString, text);

    TLaudoGraficoReport binder;
    const auto values = binder.valuesAt(resultRows(result, lim, lsm), 0);
    QCOMPARE(TLaudoGraficoReport::text(values), text);
    const QImage image = TLaudoGraficoReport::picture(values);
    QCOMPARE(image.size(), QSize(180, 28));
    // Background-only rows are checked by sampling every seventh pixel along the disc's row.
    if (xLim < 0) {
        for (int x = 0; x < image.width(); x += 7)
            QCOMPARE(image.pixelColor(x, 13), QColor(Qt::white));
        return;
    }
    QCOMPARE(image.pixelColor(xLim, 5), QColor(Qt::black));
    QCOMPARE(image.pixelColor(xLsm, 5), QColor(Qt::black));
    // The pixels just outside each limit are white, so each mark must start and end exactly at its
    // expected x.
    QCOMPARE(image.pixelColor(xLim - 1, 5), QColor(Qt::white));
    QCOMPARE(image.pixelColor(xLsm + 1, 5), QColor(Qt::white));
    QCOMPARE(image.pixelColor(xResult, 13), disc);
}

void TestLaudoGrafico::limitsComeFromTheDefinitionOnce()
{
    FakeLimits limits;
    // Only GLI|2 is defined, with a number for the lower limit and text for the upper one.
    limits.lines.insert(QStringLiteral("GLI|2"), {QVariant(70.0), QVariant(QStringLiteral("99"))});
    TLaudoGraficoReport binder(&limits);
    data::Rows rows(QStringList{QStringLiteral("C_EXAME"), QStringLiteral("CONTROLE"), QStringLiteral("RESULTADO"),
                                QStringLiteral("LIM"), QStringLiteral("LSM")});
    // The exam code has trailing spaces and the limits are null, yet the lookup still finds GLI|2.
    // That gives limits 70 and 99, so 120 is clamped above.
    rows.append({QStringLiteral("GLI  "), 2, QStringLiteral("120"), QVariant(), QVariant()});
    // Empty-text limits also go to the definition, yet the count stays at 1 because the answer for
    // GLI|2 is reused; 80 falls within 70 to 99.
    rows.append({QStringLiteral("GLI"), 2, QStringLiteral("80"), QStringLiteral(""), QStringLiteral("")});
    rows.append({QStringLiteral("URE"), 1, QStringLiteral("30"), QVariant(), QVariant()});

    QCOMPARE(TLaudoGraficoReport::text(binder.valuesAt(rows, 0)), QStringLiteral("----|---------|--# >"));
    QCOMPARE(TLaudoGraficoReport::text(binder.valuesAt(rows, 1)), QStringLiteral("  ----|--#------|---"));
    QCOMPARE(limits.calls, 1);
    // URE|1 is not defined, so its lookup is counted but leaves no limits and an empty text.
    QCOMPARE(TLaudoGraficoReport::text(binder.valuesAt(rows, 2)), QString());
    QCOMPARE(limits.calls, 2);
}

void TestLaudoGrafico::bindingPreparesResultBands_data()
{
    QTest::addColumn<QString>("dataset");   // dataset of the band
    QTest::addColumn<QString>("objects");   // the band's objects as written in the template
    QTest::addColumn<QStringList>("after"); // names of its objects after binding twice

    const QString memo = QStringLiteral(R"(<text name="Memo1">[d.RESULTADO]</text>)");
    // The object named MemoLaudoGrafico1 and the memo printing [LaudoGrafico] are removed. The
    // picture is appended only once, even though bind runs twice.
    QTest::newRow("bound dataset gets the picture, loses memo and [LaudoGrafico]")
        << QStringLiteral("d")
        << memo + QStringLiteral(R"(<text name="MemoLaudoGrafico1">x</text><text name="Memo9">Faixa: [LaudoGrafico]</text>)")
        << QStringList{QStringLiteral("Memo1"), QStringLiteral("ImagemLaudoGrafico_Dados")};
    // Binding is asked for dataset d, yet a band over dataset outros gets the picture too, because
    // its rows also carry result columns.
    QTest::newRow("other dataset with result columns gets it too")
        << QStringLiteral("outros") << memo
        << QStringList{QStringLiteral("Memo1"), QStringLiteral("ImagemLaudoGrafico_Dados")};
    QTest::newRow("dataset without result columns is left alone")
        << QStringLiteral("labo") << QStringLiteral(R"(<text name="Memo2">[LaudoGrafico]</text>)")
        << QStringList{QStringLiteral("Memo2")};
    // An image already named with the ImagemLaudoGrafico prefix means the band needs no second
    // picture.
    QTest::newRow("a band with its own picture keeps it")
        << QStringLiteral("d") << QStringLiteral(R"(<image name="ImagemLaudoGraficoMeu" x="1"/>)")
        << QStringList{QStringLiteral("ImagemLaudoGraficoMeu")};
}

void TestLaudoGrafico::bindingPreparesResultBands()
{
    QFETCH(QString, dataset);
    QFETCH(QString, objects);
    QFETCH(QStringList, after);
    Report report;
    report.tmpl = TemplateFile::fromXml(QStringLiteral(R"(<kestrova-report><page width="210" height="297" left="10" right="10"/>
<band type="master-data" name="Dados" height="5" dataset="%1">%2</band></kestrova-report>)").arg(dataset, objects).toUtf8(),
                                        QStringLiteral("teste"));
    report.datasets.insert(QStringLiteral("d"), resultRows(QStringLiteral("25"), 10, 30));
    report.datasets.insert(QStringLiteral("outros"), resultRows(QStringLiteral("25"), 10, 30));
    report.datasets.insert(QStringLiteral("labo"), fixtures::rows(QStringLiteral("TITULO1;Lab")));
    TLaudoGraficoReport binder;
    // Binding twice checks that a second bind adds nothing more to the band.
    binder.bind(&report, QStringLiteral("d"));
    binder.bind(&report, QStringLiteral("d"));
    QStringList names;
    for (const ReportObject &o : report.tmpl.bands.first().objects)
        names << o.name;
    QCOMPARE(names, after);
    const ReportObject &last = report.tmpl.bands.first().objects.last();
    // This applies only when a picture was added. It must measure 90 by 14 mm in report units, sit
    // at the offset the test fixes, and not keep its aspect.
    if (last.name == QStringLiteral("ImagemLaudoGrafico_Dados")) {
        QCOMPARE(last.rect.left(), 190 - 95 * kReportUnitMm);
        QCOMPARE(last.rect.size(), QSizeF(90 * kReportUnitMm, 14 * kReportUnitMm));
        QCOMPARE(last.keepAspect, false);
    }
}

void TestLaudoGrafico::laidOutReportCarriesPictureAndText()
{
    Report report;
    report.tmpl = TemplateFile::fromXml(QByteArrayLiteral(R"(<kestrova-report><page width="210" height="297"/>
<band type="master-data" name="Dados" height="5" dataset="d"><text name="Memo1">[d.RESULTADO]</text></band>
<band type="summary" height="5"><text name="Faixa" width="80">[laudografico]|[v]</text></band></kestrova-report>)"),
                                        QStringLiteral("teste"));
    report.datasets.insert(QStringLiteral("d"), resultRows(QStringLiteral("25"), 10, 30));
    // v is a report variable that the summary prints after the bar text.
    report.variables.insert(QStringLiteral("v"), QStringLiteral("valor"));
    TLaudoGraficoReport binder;
    binder.bind(&report, QStringLiteral("d"));
    binder.bind(&report, QStringLiteral("d"));
    const Document doc = Layout::run(report);
    QCOMPARE(doc.pages.size(), 1);
    const QList<PageItem> &items = doc.pages.first().items;
    // The three items are the memo with the result, the picture the binder added, and the summary
    // text. In the summary, [laudografico] in lower case still expands to the bar text.
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(1).kind, PageItem::Kind::Image);
    QCOMPARE(items.at(1).image.pixelColor(114, 13), kGreen);
    // The summary shows the data row's bar, the same 25 within 10 to 30 as in picture_data,
    // followed by the variable.
    QCOMPARE(items.at(2).lines, QStringList{QStringLiteral("  ----|------#--|---|valor")});
}

void TestLaudoGrafico::linesDrawingTheSameShapeShareOneImage_data()
{
    QTest::addColumn<QString>("first");  // RESULTADO of two lines with limits 10 and 30
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("shared");

    QTest::newRow("same result built one image per line") << QStringLiteral("25") << QStringLiteral("25") << true;
    // 25,05 differs from 25 but lands on the same pixel, so both must share one image.
    QTest::newRow("results on the same pixel share") << QStringLiteral("25") << QStringLiteral("25,05") << true;
    QTest::newRow("results at other places differ") << QStringLiteral("25") << QStringLiteral("20") << false;
    QTest::newRow("clamped above and below differ") << QStringLiteral("100") << QStringLiteral("1") << false;
    // Two different texts both draw the bare background, so they share it as well.
    QTest::newRow("text results share the background") << QStringLiteral("POSITIVO") << QStringLiteral("NEGATIVO") << true;
}

void TestLaudoGrafico::linesDrawingTheSameShapeShareOneImage()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, shared);
    TLaudoGraficoReport binder;
    const QImage a = TLaudoGraficoReport::picture(binder.valuesAt(resultRows(first, 10, 30), 0));
    const QImage b = TLaudoGraficoReport::picture(binder.valuesAt(resultRows(second, 10, 30), 0));
    // Equal cacheKeys mean one shared QImage, not merely equal pixels; the next line checks that
    // the pixels agree with that.
    QCOMPARE(a.cacheKey() == b.cacheKey(), shared);
    QCOMPARE(a == b, shared);
}

QTEST_MAIN(TestLaudoGrafico)
#include "tst_LaudoGrafico.moc"

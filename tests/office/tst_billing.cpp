/*
 * Tests the office billing and statistics reports. A fixture built on ReceptionFixture writes
 * plans, exams, requisitions and exam lines into the test database. Each test then asks
 * BillingReports for a PrintJob and checks the datasets and variables it carries against figures
 * worked out by hand. Each data-driven test has a _data method that adds columns and rows, which
 * the test method of the same name reads back with QFETCH. Other tests cover refused selections
 * through errorOf, CSV file names and encoding, MoneyAxis steps and cancellation. When pdftotext
 * is installed, further tests render PDFs and compare the printed totals with SQL run on the same
 * data.
 */
#include "../reception/ReceptionFixture.h"
#include "PdfText.h"

#include "office/BillingReports.h"
#include "office/MoneyAxis.h"
#include "office/CsvFile.h"

#include "demo/DemoLaboratory.h"

#include "common/Formats.h"
#include "reports/ReportBuilder.h"
#include "reports/TemplateInstaller.h"
#include "reports/engine/PdfExport.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace office;
using Report = BillingReports::Report;

namespace {

// Default day for requisitions, exam lines and selection periods; tests shift it with addDays or
// addMonths when they need a second day.
const QDate kDay(2026, 11, 20);

// Requisitions and their exams written as the reception leaves them, with only what the
// reports read.
struct BillingFixture : ReceptionFixture
{
    // Seeds three plans and three exams. Plan "3" has a one-digit code, and the post billing tests
    // below expect it to be left out of the post's lines.
    BillingFixture()
    {
        db().exec(u"insert into convenio (c_conv, nome) values ('01', 'UNIMED')"_qs);
        db().exec(u"insert into convenio (c_conv, nome) values ('02', 'BRADESCO')"_qs);
        db().exec(u"insert into convenio (c_conv, nome) values ('3', 'PARTICULAR')"_qs);
        // Each exam's mnemonic is both its code and its name, because the single :e parameter
        // fills both columns.
        for (const char *e : {"GLI", "HEM", "COL"})
            db().exec(u"insert into exame (c_exame, nome, cod4) values (:e, :e, '4')"_qs, {{u"e"_qs, QString::fromLatin1(e)}});
    }

    // Counter shared by every requisition() call on one fixture, so codes stay unique within it;
    // the first call gives 1.
    int m_next = 0;
    QString requisition(const QDate &day, const QString &cConv, const QString &dConv, const QString &lab = u"001"_qs)
    {
        // Pads the counter to ten digits after the lab and a dash; the first requisition of lab
        // "001" becomes "001-0000000001", the form the expected lists below spell out.
        const QString code = lab + u"-%1"_qs.arg(++m_next, 10, 10, QChar(u'0'));
        // The second code comes from the same counter padded to five digits, so it is unique too.
        // Plan code, plan name and lab are passed as separate columns, which lets a test store a
        // plan name under another plan's code.
        addRequisition(code, u"0001001%1"_qs.arg(m_next, 5, 10, QChar(u'0')), day,
                       {{u"C_CONV"_qs, cConv}, {u"D_CONV"_qs, dConv}, {u"LAB"_qs, lab}});
        return code;
    }
    // Writes one exam line with us fixed at 1, a description of "EXAME " plus the exam, and the
    // given price, day, plan, lab and doctor code.
    void exam(const QString &code, const QString &exam, double valor, const QDate &day, const QString &cConv,
              const QString &lab = u"001"_qs, const QString &medico = u"10"_qs)
    {
        db().exec(u"insert into resultdia (codigo_int, c_exame, descricao, valor, us, data, c_conv, lab, c_medico) "
                  "values (:c, :e, :d, :v, 1, :dt, :cv, :lab, :m)"_qs,
                  {{u"c"_qs, code}, {u"e"_qs, exam}, {u"d"_qs, u"EXAME "_qs + exam}, {u"v"_qs, valor}, {u"dt"_qs, day},
                   {u"cv"_qs, cConv}, {u"lab"_qs, lab}, {u"m"_qs, medico}});
        // Must run after the insert: it recounts the requisition's exam lines into t_exame and
        // assigns us from t_exame, so the requisition's totals follow its lines after every call.
        db().exec(u"update paciente set t_exame = (select count(*) from resultdia where codigo_int = :c), "
                  "us = t_exame where codigo_int = :c"_qs,
                  {{u"c"_qs, code}});
    }

    // Builds the chooser selection the reports read. The period is kDay to kDay unless given, and
    // faturado is "N" so the reports that check S or N accept it.
    ReportSelection selection(const QString &text, const QVariant &value, const QDate &from = kDay,
                              const QDate &to = kDay)
    {
        ReportSelection s;
        s.period = {from, to};
        s.chosenText = text;
        s.chosenValue = value;
        s.faturado = u"N"_qs;
        return s;
    }
};

// Collects one column's text in row order; an empty Rows gives an empty list.
QStringList column(const data::Rows &rows, const QString &name)
{
    QStringList values;
    for (int r = 0; r < rows.size(); ++r)
        values << rows.text(r, name);
    return values;
}

} // namespace

// Each test builds its own BillingFixture, so no data passes from one test to another.
class TestBilling : public QObject
{
    Q_OBJECT
private slots:
    // The plan billing lists the requisitions that carry the plan's name; the plan's own
    // record is found by its code.
    void planBillingByName_data()
    {
        // chosenName becomes the selection's text and chosenCode its value; the rows below expect
        // requisitions to match by name and the plan record to match by code.
        QTest::addColumn<QString>("chosenName");
        QTest::addColumn<QString>("chosenCode");
        QTest::addColumn<QStringList>("requisitions");
        QTest::addColumn<QString>("planRecord");
        // 1: UNIMED/01, 2: UNIMED written with code 02, 3: BRADESCO written with code 01.
        QTest::newRow("UNIMED: both named UNIMED, whatever their code")
            << u"UNIMED"_qs << u"01"_qs << QStringList{u"001-0000000001"_qs, u"001-0000000002"_qs} << u"UNIMED"_qs;
        // The BRADESCO requisition was stored with code 01 and is still the only match, while code
        // 02 finds the BRADESCO plan record.
        QTest::newRow("BRADESCO: only the one named BRADESCO")
            << u"BRADESCO"_qs << u"02"_qs << QStringList{u"001-0000000003"_qs} << u"BRADESCO"_qs;
    }
    void planBillingByName()
    {
        QFETCH(QString, chosenName);
        QFETCH(QString, chosenCode);
        QFETCH(QStringList, requisitions);
        QFETCH(QString, planRecord);
        BillingFixture f;
        f.exam(f.requisition(kDay, u"01"_qs, u"UNIMED"_qs), u"GLI"_qs, 10, kDay, u"01"_qs);
        f.exam(f.requisition(kDay, u"02"_qs, u"UNIMED"_qs), u"GLI"_qs, 10, kDay, u"02"_qs);
        f.exam(f.requisition(kDay, u"01"_qs, u"BRADESCO"_qs), u"GLI"_qs, 10, kDay, u"01"_qs);
        // Only the datasets are checked here; nothing is rendered.
        const reports::PrintJob job =
            BillingReports(f.session).printJob(Report::PlanBilling, f.selection(chosenName, chosenCode));
        // The comparison depends on order, so the expected codes appear in the order FatConv
        // yields them, here ascending.
        QCOMPARE(column(job.datasets.value(u"FatConv"_qs), u"CODIGO_INT"_qs), requisitions);
        QCOMPARE(job.datasets.value(u"Conv"_qs).text(0, u"NOME"_qs), planRecord);
    }

    // The totals band counts what the lines above it list: requisitions, exam lines, US
    // and value, also when a requisition of the plan has no exam at all.
    void planTotalsAgreeWithLines()
    {
        BillingFixture f;
        // Requisition a has two lines worth 10.25 + 7.5 = 17.75. The next day adds one line of 20,
        // giving 37.75 over three lines and two requisitions.
        const QString a = f.requisition(kDay, u"01"_qs, u"UNIMED"_qs);
        f.exam(a, u"GLI"_qs, 10.25, kDay, u"01"_qs);
        f.exam(a, u"HEM"_qs, 7.5, kDay, u"01"_qs);
        f.exam(f.requisition(kDay.addDays(1), u"01"_qs, u"UNIMED"_qs), u"COL"_qs, 20, kDay.addDays(1), u"01"_qs);
        // This requisition has no exam lines, so the expected counts leave it out: 2 requisitions,
        // not 3.
        f.requisition(kDay, u"01"_qs, u"UNIMED"_qs); // no exam: not on the page
        const reports::PrintJob job = BillingReports(f.session).printJob(
            Report::PlanBilling, f.selection(u"UNIMED"_qs, u"01"_qs, kDay, kDay.addDays(1)));
        const data::Rows totals = job.datasets.value(u"totais"_qs);
        // FatConv holds one row per exam line (3), not one per requisition (2).
        QCOMPARE(job.datasets.value(u"FatConv"_qs).size(), 3);
        QCOMPARE(totals.value(0, u"CONV"_qs).toInt(), 2);
        QCOMPARE(totals.value(0, u"EXAME"_qs).toInt(), 3);
        // Each line carries us 1, so three lines give 3.0.
        QCOMPARE(totals.value(0, u"VUS"_qs).toDouble(), 3.0);
        QCOMPARE(totals.value(0, u"VPRECO"_qs).toDouble(), 37.75);
    }

    // Each exam at each distinct price is a line of its own, its amount count x price;
    // the same exam at the same price in two months is one line.
    void examsOfPlanAtEachPrice_data()
    {
        // Each price becomes its own requisition with one GLI line on plan 01, dated by the
        // matching entry of days.
        QTest::addColumn<QList<double>>("prices");   // one GLI of plan 01 at each price
        QTest::addColumn<QList<QDate>>("days");
        QTest::addColumn<QStringList>("lines");      // "count x price"
        QTest::addColumn<double>("total");
        // dec falls one month after kDay, still inside the period the test selects.
        const QDate nov = kDay, dec = kDay.addMonths(1);
        // Prices 10, 12 and 10 fall into two lines: two at 10 and one at 12, totalling 10 + 12 +
        // 10 = 32.
        QTest::newRow("two prices, two lines") << QList<double>{10, 12, 10} << QList<QDate>{nov, nov, nov}
                                               << QStringList{u"2x10"_qs, u"1x12"_qs} << 32.0;
        // Two GLI lines at 10, one in each month, merge into a single 2x10 line worth 20.
        QTest::newRow("one price over two months, one line")
            << QList<double>{10, 10} << QList<QDate>{nov, dec} << QStringList{u"2x10"_qs} << 20.0;
    }
    void examsOfPlanAtEachPrice()
    {
        QFETCH(QList<double>, prices);
        QFETCH(QList<QDate>, days);
        QFETCH(QStringList, lines);
        QFETCH(double, total);
        BillingFixture f;
        for (int i = 0; i < prices.size(); ++i)
            f.exam(f.requisition(days.at(i), u"01"_qs, u"UNIMED"_qs), u"GLI"_qs, prices.at(i), days.at(i), u"01"_qs);
        // A BRADESCO line at 99 that must appear neither in the lines nor in the total.
        f.exam(f.requisition(kDay, u"02"_qs, u"BRADESCO"_qs), u"GLI"_qs, 99, kDay, u"02"_qs); // another plan
        // The period runs from the day before kDay to one month after it, covering both the
        // November and the December days.
        const reports::PrintJob job = BillingReports(f.session).printJob(
            Report::ExamPlanStatistics, f.selection(u"UNIMED"_qs, u"01"_qs, kDay.addDays(-1), kDay.addMonths(1)));
        const data::Rows exams = job.datasets.value(u"exames"_qs);
        QStringList found;
        for (int r = 0; r < exams.size(); ++r)
            found << u"%1x%2"_qs.arg(exams.value(r, u"EXAME"_qs).toInt()).arg(exams.value(r, u"VALOR"_qs).toDouble());
        // Both lists are sorted because the test does not fix the report's row order.
        found.sort();
        lines.sort();
        QCOMPARE(found, lines);
        QCOMPARE(job.datasets.value(u"Vtotais"_qs).value(0, u"TOTAL_GERAL"_qs).toDouble(), total);
        // The vconv variable carries the plan's name wrapped in single quotes.
        QCOMPARE(job.variables.value(u"vconv"_qs).toString(), u"'UNIMED'"_qs);
    }

    // The post billing leaves the plan "3" out of its lines and keeps it in the post's
    // whole movement.
    void postBillingPlanThree()
    {
        BillingFixture f;
        // Billed is a UNIMED requisition of post 001 with two lines, GLI at 10 and HEM at 5.
        const QString billed = f.requisition(kDay, u"01"_qs, u"UNIMED"_qs);
        f.exam(billed, u"GLI"_qs, 10, kDay, u"01"_qs);
        f.exam(billed, u"HEM"_qs, 5, kDay, u"01"_qs);
        // A plan-3 requisition at post 001: expected in the totals but not in the lines.
        f.exam(f.requisition(kDay, u"3"_qs, u"PARTICULAR"_qs), u"COL"_qs, 30, kDay, u"3"_qs);
        // A requisition of post 002 that the post 001 report must leave out entirely.
        f.exam(f.requisition(kDay, u"01"_qs, u"UNIMED"_qs, u"002"_qs), u"COL"_qs, 30, kDay, u"01"_qs, u"002"_qs);
        const reports::PrintJob job =
            BillingReports(f.session).printJob(Report::PostBilling, f.selection(u"001"_qs, u"001"_qs));
        // Only billed's two lines are listed, one row per exam line.
        QCOMPARE(column(job.datasets.value(u"FatPosto"_qs), u"CODIGO_INT"_qs),
                 (QStringList{billed, billed}));
        const data::Rows totals = job.datasets.value(u"PostoTotais"_qs);
        // The totals count both post 001 requisitions, including the plan-3 one, and all three of
        // their exam lines.
        QCOMPARE(totals.value(0, u"CONV"_qs).toInt(), 2);
        QCOMPARE(totals.value(0, u"EXAME"_qs).toInt(), 3);
        QCOMPARE(job.datasets.value(u"Posto"_qs).text(0, u"CO_POSTO"_qs), u"001"_qs);
    }

    // Exams counted by post: a chosen post counts its own; none chosen counts every post
    // and the page names none.
    void examsByPost_data()
    {
        QTest::addColumn<QString>("postName");
        QTest::addColumn<QVariant>("postCode");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("variable");
        // Post 001 holds two GLI lines and post 002 holds one; the chosen name comes back in the
        // posto variable between single quotes.
        QTest::newRow("post 001") << u"CENTRAL"_qs << QVariant(u"001"_qs) << 2 << u"'CENTRAL'"_qs;
        QTest::newRow("post 002") << u"BAIRRO"_qs << QVariant(u"002"_qs) << 1 << u"'BAIRRO'"_qs;
        // A null value means no post is chosen: all three lines are counted and posto is empty.
        QTest::newRow("no post: every post") << QString() << QVariant() << 3 << QString();
    }
    void examsByPost()
    {
        QFETCH(QString, postName);
        QFETCH(QVariant, postCode);
        QFETCH(int, count);
        QFETCH(QString, variable);
        BillingFixture f;
        f.exam(f.requisition(kDay, u"01"_qs, u"UNIMED"_qs), u"GLI"_qs, 10, kDay, u"01"_qs);
        f.exam(f.requisition(kDay, u"01"_qs, u"UNIMED"_qs), u"GLI"_qs, 10, kDay, u"01"_qs);
        f.exam(f.requisition(kDay, u"01"_qs, u"UNIMED"_qs, u"002"_qs), u"GLI"_qs, 10, kDay, u"01"_qs, u"002"_qs);
        const reports::PrintJob job =
            BillingReports(f.session).printJob(Report::ExamStatistics, f.selection(postName, postCode));
        const data::Rows exams = job.datasets.value(u"exames"_qs);
        int counted = 0;
        for (int r = 0; r < exams.size(); ++r)
            counted += exams.value(r, u"EXAME"_qs).toInt();
        QCOMPARE(counted, count);
        QCOMPARE(job.variables.value(u"posto"_qs).toString(), variable);
    }

    // Every report refuses a period whose start is after its end, and the reports with a
    // chooser refuse nothing chosen, before reading anything.
    void refusedSelections_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("refusal");
        // Walks every Report value from PlanBilling to DailyPatients as an int, relying on those
        // values being contiguous.
        for (int r = int(Report::PlanBilling); r <= int(Report::DailyPatients); ++r) {
            const QString name = BillingReports::title(Report(r));
            // Each report gets two rows: a start one day after its end, refused as reversed, and a
            // null end date, refused as invalid.
            QTest::addRow("%s: start after end", qPrintable(name))
                << r << kDay << kDay.addDays(-1) << true << ReportPeriod::reversed();
            QTest::addRow("%s: blank end", qPrintable(name)) << r << kDay << QDate() << true << ReportPeriod::invalid();
        }
        // When chosen is false the value is left null. The plan, post and doctor reports refuse
        // this with the same message as an invalid period.
        QTest::newRow("plan billing without plan") << int(Report::PlanBilling) << kDay << kDay << false
                                                   << ReportPeriod::invalid();
        QTest::newRow("post billing without post") << int(Report::PostBilling) << kDay << kDay << false
                                                   << ReportPeriod::invalid();
        QTest::newRow("exams by doctor without doctor") << int(Report::ExamDoctorStatistics) << kDay << kDay << false
                                                        << ReportPeriod::invalid();
        // The exams-by-post report treats no post as every post, so it refuses nothing and the
        // expected message is empty.
        QTest::newRow("exams by post without post goes on") << int(Report::ExamStatistics) << kDay << kDay << false
                                                            << QString();
    }
    void refusedSelections()
    {
        QFETCH(int, report);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, chosen);
        QFETCH(QString, refusal);
        BillingFixture f;
        // The text stays "UNIMED" even when nothing is chosen, so the refusal rests on the null
        // value alone.
        ReportSelection s = f.selection(u"UNIMED"_qs, chosen ? QVariant(u"01"_qs) : QVariant(), from, to);
        // errorOf runs the call and returns its error message; the rows that expect QString()
        // require the call to finish without one.
        QCOMPARE(f.errorOf([&] { BillingReports(f.session).printJob(Report(report), s); }), refusal);
    }

    // "Faturado?" takes S or N, the only flags a requisition holds; anything else would
    // read an empty report, so it is refused.
    void faturadoSOrN_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("faturado");
        QTest::addColumn<QString>("refusal");
        // General billing and plan statistics are the reports this test checks the S/N box on.
        for (const Report r : {Report::GeneralBilling, Report::PlanStatistics}) {
            const QString name = BillingReports::title(r);
            QTest::addRow("%s: S", qPrintable(name)) << int(r) << u"S"_qs << QString();
            QTest::addRow("%s: N", qPrintable(name)) << int(r) << u"N"_qs << QString();
            // Any other letter and a blank value both yield invalidFaturado().
            QTest::addRow("%s: X refused", qPrintable(name)) << int(r) << u"X"_qs << BillingReports::invalidFaturado();
            QTest::addRow("%s: blank refused", qPrintable(name)) << int(r) << QString() << BillingReports::invalidFaturado();
        }
        // Plan billing accepts even a blank faturado.
        QTest::newRow("plan billing has no box") << int(Report::PlanBilling) << QString() << QString();
    }
    void faturadoSOrN()
    {
        QFETCH(int, report);
        QFETCH(QString, faturado);
        QFETCH(QString, refusal);
        BillingFixture f;
        ReportSelection s = f.selection(u"UNIMED"_qs, u"01"_qs);
        s.faturado = faturado;
        QCOMPARE(f.errorOf([&] { BillingReports(f.session).printJob(Report(report), s); }), refusal);
    }

    // The CSV file is offered under the report's and the period's names.
    void csvFileName_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("name");
        // A period covering a whole month is named by year and month only.
        QTest::newRow("plan billing, December") << int(Report::PlanBilling) << QDate(2026, 12, 1) << QDate(2026, 12, 31)
                                                << u"faturamento-convenio-2026-12.csv"_qs;
        // February 1 to 29 of a leap year counts as a whole month.
        QTest::newRow("post billing, February of a leap year") << int(Report::PostBilling) << QDate(2028, 2, 1)
                                                               << QDate(2028, 2, 29) << u"faturamento-posto-2028-02.csv"_qs;
        // Any other period gives both dates joined by "-a-", as in this row and the next, which
        // crosses a month.
        QTest::newRow("exams by plan, part of a month") << int(Report::ExamPlanStatistics) << QDate(2026, 12, 1)
                                                        << QDate(2026, 12, 15)
                                                        << u"estatistica-exames-convenio-2026-12-01-a-2026-12-15.csv"_qs;
        QTest::newRow("patients by day, across months") << int(Report::DailyPatients) << QDate(2026, 11, 20)
                                                        << QDate(2026, 12, 5)
                                                        << u"estatistica-paciente-dia-2026-11-20-a-2026-12-05.csv"_qs;
    }
    void csvFileName()
    {
        QFETCH(int, report);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, name);
        QCOMPARE(BillingReports::csvFileName(Report(report), {from, to}), name);
    }

    // The plan billing chart's value axis: whole-real steps of 1, 2 or 5 times a power of
    // ten, room above the tallest month, and 0 and 1 when there is nothing to draw.
    void moneyAxis_data()
    {
        QTest::addColumn<double>("highest");
        QTest::addColumn<double>("top");
        QTest::addColumn<int>("ticks");
        // When nothing is drawn, the axis runs from 0 to 1 with two ticks. In every row, ticks
        // equals top divided by the step, plus one.
        QTest::newRow("nothing to draw: 0 and 1") << 0.0 << 1.0 << 2;
        QTest::newRow("centavos only") << 0.5 << 1.0 << 2;
        // A tallest value of 4 gets steps of 1 up to 5, so six ticks: 0 to 5.
        QTest::newRow("4,00: steps of 1") << 4.0 << 5.0 << 6;
        // 30.5 gets steps of 10 up to 40: 0, 10, 20, 30, 40.
        QTest::newRow("30,50: steps of 10") << 30.5 << 40.0 << 5;
        // 1234.56 gets steps of 500 up to 1500: four ticks.
        QTest::newRow("1.234,56: steps of 500") << 1234.56 << 1500.0 << 4;
        // 87000 gets steps of 50000, but the top is 150000, one step above 100000, so four ticks.
        QTest::newRow("87.000: steps of 50.000") << 87000.0 << 150000.0 << 4;
    }
    void moneyAxis()
    {
        QFETCH(double, highest);
        QFETCH(double, top);
        QFETCH(int, ticks);
        const MoneyAxis axis = MoneyAxis::forHighest(highest);
        QCOMPARE(axis.top, top);
        QCOMPARE(axis.ticks, ticks);
    }

    // A long report stops where the user cancels it, and says nothing was printed.
    void cancelStops()
    {
        BillingFixture f;
        int parts = 0;
        // The callback records the last done value and returns false once done reaches 3, which
        // asks the report to stop; the second argument is ignored.
        const ReportProgress progress = [&](int done, int) {
            parts = done;
            return done < 3;
        };
        const QString error = f.errorOf([&] {
            // Patients by day has no chooser, so an empty text and value are enough; the 31-day
            // period gives the report more parts than the three it reaches.
            BillingReports(f.session).printJob(Report::DailyPatients, f.selection({}, {}, kDay, kDay.addDays(30)),
                                               progress);
        });
        QCOMPARE(error, BillingReports::cancelled());
        // parts equals 3, so the report stopped calling back after the first false.
        QCOMPARE(parts, 3);
    }

    // Each print as PDF: the count and the amounts pdftotext reads on the page are the
    // database's own figures. With KESTROVA_BILLING_PDF_DIR set the PDFs stay there.
    void printsMatchTheDatabase_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("countSql");  // the lines the page must count
        QTest::addColumn<QString>("amountSql"); // an amount the page must print; empty: none
        // Both the count and the sum join requisitions to their exam lines, filtered by plan name
        // only, so the post 002 UNIMED visit counts too: six lines summing 106.70.
        const QString unimed = u"from paciente p join resultdia r on r.codigo_int = p.codigo_int where p.d_conv = 'UNIMED'"_qs;
        QTest::newRow("plan billing") << int(Report::PlanBilling) << u"select count(*) "_qs + unimed
                                      << u"select sum(r.valor) "_qs + unimed;
        const QString general = u"from paciente p join resultdia r on r.codigo_int = p.codigo_int where p.faturado = 'N'"_qs;
        QTest::newRow("general billing") << int(Report::GeneralBilling) << u"select count(*) "_qs + general
                                         << u"select sum(r.valor) "_qs + general;
        // Post 001 without plan "3": the lines the post billing lists.
        const QString post = u"from paciente p join resultdia r on r.codigo_int = p.codigo_int "
                             "where p.lab = '001' and p.c_conv <> '3'"_qs;
        QTest::newRow("post billing") << int(Report::PostBilling) << u"select count(*) "_qs + post
                                      << u"select sum(r.valor) "_qs + post;
        QTest::newRow("plan statistics") << int(Report::PlanStatistics)
                                         << u"select count(distinct c_conv) from paciente where faturado = 'N'"_qs
                                         << QString();
        QTest::newRow("exam statistics")
            << int(Report::ExamStatistics) << u"select count(distinct c_exame) from resultdia where lab = '001'"_qs
            << QString();
        // Counts distinct exam and price pairs, matching one line per exam at each price.
        QTest::newRow("exams x plan") << int(Report::ExamPlanStatistics)
                                      << u"select count(distinct c_exame || '/' || valor) from resultdia where c_conv = '01'"_qs
                                      << u"select sum(valor) from resultdia where c_conv = '01'"_qs;
        QTest::newRow("exams x doctor") << int(Report::ExamDoctorStatistics)
                                        << u"select count(distinct c_exame) from resultdia where c_medico = '10'"_qs
                                        << QString();
        QTest::newRow("patients by day") << int(Report::DailyPatients) << u"select count(*) from paciente"_qs
                                         << u"select sum(preco) from paciente"_qs;
    }
    void printsMatchTheDatabase()
    {
        QFETCH(int, report);
        QFETCH(QString, countSql);
        QFETCH(QString, amountSql);
        // pdfText reads the PDF through the pdftotext tool, so without it the test is skipped
        // rather than failed.
        if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        BillingFixture f;
        QTemporaryDir folder;
        // The templates go into a temporary folder. laborato.relatorios must point there, with a
        // trailing slash, before loadLaboratory rereads it, so the session finds them.
        reports::installTemplates({folder.path()});
        f.db().exec(u"update laborato set relatorios = :r"_qs, {{u"r"_qs, folder.path() + u'/'}});
        f.session.loadLaboratory();
        // Names post 001 and adds doctor 10, the doctor code every exam() call uses by default, so
        // those reports have names to print.
        f.db().exec(u"update posto set no_posto = 'CENTRAL' where co_posto = '001'"_qs);
        f.db().exec(u"insert into medico (c_medi, nome) values ('10', 'DR. JOÃO')"_qs);
        // Two plans, the laboratory's own "3", two posts, prices with centavos and an
        // exam at two prices.
        const struct { const char *conv; const char *name; const char *lab; double a; double b; } visits[] = {
            {"01", "UNIMED", "001", 10.25, 33.1}, {"01", "UNIMED", "001", 12.0, 33.1}, {"02", "BRADESCO", "001", 7.5, 1234.56},
            {"3", "PARTICULAR", "001", 50, 20}, {"01", "UNIMED", "002", 10.25, 8}};
        // Visit i falls on kDay plus i mod 3: days 0, 1, 2, 0, 1, all inside the kDay to kDay+5
        // period selected below.
        int i = 0;
        for (const auto &v : visits) {
            const QDate day = kDay.addDays(i++ % 3);
            const QString conv = QString::fromLatin1(v.conv), lab = QString::fromLatin1(v.lab);
            const QString code = f.requisition(day, conv, QString::fromLatin1(v.name), lab);
            f.exam(code, u"GLI"_qs, v.a, day, conv, lab);
            f.exam(code, u"HEM"_qs, v.b, day, conv, lab);
            // preco becomes the sum of the requisition's exam lines, and horario is set for each
            // requisition.
            f.db().exec(u"update paciente set preco = (select sum(valor) from resultdia where codigo_int = :c), "
                        "horario = '08:00' where codigo_int = :c"_qs, {{u"c"_qs, code}});
        }
        // Plan reports choose UNIMED/01. Post reports switch to CENTRAL/001 and the doctor report
        // to doctor 10.
        ReportSelection s = f.selection(u"UNIMED"_qs, u"01"_qs, kDay, kDay.addDays(5));
        if (Report(report) == Report::PostBilling || Report(report) == Report::ExamStatistics)
            s = f.selection(u"CENTRAL"_qs, u"001"_qs, kDay, kDay.addDays(5));
        if (Report(report) == Report::ExamDoctorStatistics)
            s = f.selection(u"DR. JOÃO"_qs, u"10"_qs, kDay, kDay.addDays(5));
        const reports::PrintJob job = BillingReports(f.session).printJob(Report(report), s);
        const QString keep = qEnvironmentVariable("KESTROVA_BILLING_PDF_DIR");
        const QString file = BillingReports::templateFile(Report(report)) + u".pdf"_qs;
        // The PDF goes into the temporary folder unless KESTROVA_BILLING_PDF_DIR names a folder to
        // keep it in.
        const QString pdf = keep.isEmpty() ? folder.filePath(file) : QDir(keep).filePath(file);
        reports::PdfExport::write(reports::buildReport(job), pdf);
        const QString text = pdfText(pdf);
        const qint64 lines = f.count(countSql);
        // A zero count would make the printed-total check pass vacuously, so it is refused first.
        QVERIFY(lines > 0);
        QVERIFY2(text.contains(u"Total de registros: %1"_qs.arg(lines)), qPrintable(text));
        // Names print as the chooser shows them, never as a quoted literal.
        QVERIFY2(!text.contains(u"'"_qs + s.chosenText + u"'"_qs), qPrintable(text));
        if (!amountSql.isEmpty()) {
            // The database sum is formatted with formatMoneyGrouped and must appear somewhere in
            // the extracted text.
            const QString amount = common::formatMoneyGrouped(f.db().scalar(amountSql).toDouble());
            QVERIFY2(text.contains(amount), qPrintable(amount + u"\n"_qs + text));
        }
    }

    // The demonstration laboratory's day of work, registered through the reception's own
    // services, printed by every billing and statistics report: each page counts the lines
    // the database holds for the day and, where it prints an amount, the database's sum.
    void demonstrationDayPrints_data()
    {
        QTest::addColumn<int>("report");
        // One row per report, named by its template file.
        for (int r = int(Report::PlanBilling); r <= int(Report::DailyPatients); ++r)
            QTest::newRow(qPrintable(BillingReports::templateFile(Report(r)))) << r;
    }
    void demonstrationDayPrints()
    {
        QFETCH(int, report);
        if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        ReceptionFixture f;
        const QDate day(2026, 12, 7);
        // DemoLaboratory fills the database through the reception's services for the given day; it
        // must produce at least one requisition.
        QVERIFY(demo::DemoLaboratory::create(f.db(), day).requisitions > 0);
        QTemporaryDir folder;
        reports::installTemplates({folder.path()});
        f.db().exec(u"update laborato set relatorios = :r"_qs, {{u"r"_qs, folder.path() + u'/'}});
        f.session.loadLaboratory();
        // The day's first plan requisition chooses the plan, its post and its professional.
        const data::Rows first = f.db().query(
            u"select first 1 p.c_conv, p.d_conv, p.lab, r.c_medico from paciente p join resultdia r on r.codigo_int = "
            "p.codigo_int where p.d_cadastro = :d order by p.faturado desc, p.codigo_int"_qs,
            {{u"d"_qs, day}});
        ReportSelection s;
        s.period = {day, day};
        s.faturado = u"N"_qs;
        switch (Report(report)) {
        case Report::PlanBilling:
        case Report::ExamPlanStatistics:
            // Plan reports choose by the plan's name as text and its code as value.
            s.chosenText = first.text(0, u"D_CONV"_qs);
            s.chosenValue = first.value(0, u"C_CONV"_qs);
            break;
        case Report::PostBilling:
        case Report::ExamStatistics:
            // Post reports use the lab code as both value and text.
            s.chosenValue = first.value(0, u"LAB"_qs);
            s.chosenText = s.chosenValue.toString();
            break;
        case Report::ExamDoctorStatistics:
            // The doctor's name is not read here, so a fixed text stands beside the real doctor
            // code.
            s.chosenText = u"MÉDICO"_qs;
            s.chosenValue = first.value(0, u"C_MEDICO"_qs);
            break;
        // The general, plan-statistics and daily reports read no chooser.
        default: break;
        }
        const reports::PrintJob job = BillingReports(f.session).printJob(Report(report), s);
        const data::Rows detail = job.datasets.value(BillingReports::detailDataset(Report(report)));
        // The report's detail dataset must hold rows, so the count compared below comes from real
        // lines.
        QVERIFY(!detail.isEmpty());
        const QString keep = qEnvironmentVariable("KESTROVA_BILLING_PDF_DIR");
        const QString file = u"demo-"_qs + BillingReports::templateFile(Report(report)) + u".pdf"_qs;
        const QString pdf = keep.isEmpty() ? folder.filePath(file) : QDir(keep).filePath(file);
        reports::PdfExport::write(reports::buildReport(job), pdf);
        const QString text = pdfText(pdf);
        // The database's own figure for the same selection.
        const data::Params p{{u"d"_qs, day}, {u"c"_qs, s.chosenValue}, {u"n"_qs, s.chosenText}};
        QString countSql, amountSql;
        const QString joined = u" from paciente p join resultdia r on r.codigo_int = p.codigo_int where p.d_cadastro = :d"_qs;
        switch (Report(report)) {
        case Report::PlanBilling:
            // Plan billing counts only the plan's lines whose exam exists in exame.
            countSql = u"select count(*)"_qs + joined + u" and p.d_conv = :n and r.c_exame in (select c_exame from exame)"_qs;
            amountSql = u"select sum(r.valor)"_qs + joined + u" and p.d_conv = :n and r.c_exame in (select c_exame from exame)"_qs;
            break;
        case Report::GeneralBilling:
            countSql = u"select count(*)"_qs + joined + u" and p.faturado = 'N'"_qs;
            amountSql = u"select sum(r.valor)"_qs + joined + u" and p.faturado = 'N'"_qs;
            break;
        case Report::PostBilling:
            countSql = u"select count(*)"_qs + joined + u" and p.lab = :c and p.c_conv <> '3'"_qs;
            amountSql = u"select sum(r.valor)"_qs + joined + u" and p.lab = :c and p.c_conv <> '3'"_qs;
            break;
        case Report::PlanStatistics:
            // Plan statistics counts distinct pairs of plan name and plan code among the day's
            // requisitions with faturado N.
            countSql = u"select count(distinct d_conv || '/' || c_conv) from paciente where d_cadastro = :d and faturado = 'N'"_qs;
            break;
        case Report::ExamStatistics:
            countSql = u"select count(distinct c_exame) from resultdia where data = :d and lab = :c"_qs;
            break;
        case Report::ExamPlanStatistics:
            countSql = u"select count(distinct r.c_exame || '/' || r.valor) from resultdia r join exame e on e.c_exame = "
                       "r.c_exame where r.data = :d and r.c_conv = :c"_qs;
            amountSql = u"select sum(r.valor) from resultdia r join exame e on e.c_exame = r.c_exame "
                        "where r.data = :d and r.c_conv = :c"_qs;
            break;
        case Report::ExamDoctorStatistics:
            countSql = u"select count(distinct c_exame) from resultdia where data = :d and c_medico = :c"_qs;
            break;
        case Report::DailyPatients:
            countSql = u"select count(*) from paciente where d_cadastro = :d"_qs;
            amountSql = u"select sum(preco) from paciente where d_cadastro = :d"_qs;
            break;
        }
        // Each statement receives only the parameters whose ":name" it contains.
        auto params = [&](const QString &sql) {
            data::Params used;
            for (auto it = p.cbegin(); it != p.cend(); ++it)
                if (sql.contains(u':' + it.key()))
                    used.insert(it.key(), it.value());
            return used;
        };
        // The page's printed total must equal this count for the same day and choice.
        const qint64 lines = f.db().scalarInt(countSql, params(countSql));
        QVERIFY2(text.contains(u"Total de registros: %1"_qs.arg(lines)), qPrintable(text));
        // Names print as the chooser shows them, never as a quoted literal.
        QVERIFY2(!text.contains(u"'"_qs + s.chosenText + u"'"_qs), qPrintable(text));
        if (!amountSql.isEmpty()) {
            const QString amount = common::formatMoneyGrouped(f.db().scalar(amountSql, params(amountSql)).toDouble());
            QVERIFY2(text.contains(amount), qPrintable(amount + u"\n"_qs + text));
        }
    }

    // The file a spreadsheet opens: BOM, semicolons, decimal comma, quotes only where
    // needed, and a text that would be read as a formula kept as text.
    void csvFile_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        // Numbers are written with a decimal comma and two decimals, without grouping: 1234.5
        // becomes 1234,50.
        QTest::newRow("decimal comma") << QVariant(1234.5) << int(CsvColumn::Number) << u"1234,50"_qs;
        // A whole number keeps no decimals.
        QTest::newRow("whole number") << QVariant(12) << int(CsvColumn::Number) << u"12"_qs;
        // A leading minus does not trigger the formula guard, so the value stays a number.
        QTest::newRow("negative number stays a number") << QVariant(-2.5) << int(CsvColumn::Number) << u"-2,50"_qs;
        // Dates are written as dd/MM/yyyy.
        QTest::newRow("day") << QVariant(QDate(2026, 3, 9)) << int(CsvColumn::Date) << u"09/03/2026"_qs;
        QTest::newRow("accents") << QVariant(u"JOSÉ ÇÃO"_qs) << int(CsvColumn::Text) << u"JOSÉ ÇÃO"_qs;
        // A field holding a semicolon is quoted; an embedded quote is doubled inside the quotes.
        QTest::newRow("semicolon quoted") << QVariant(u"A;B"_qs) << int(CsvColumn::Text) << u"\"A;B\""_qs;
        QTest::newRow("quote doubled") << QVariant(u"5\" X"_qs) << int(CsvColumn::Text) << u"\"5\"\" X\""_qs;
        // Text starting with "=" gets a leading apostrophe, so it is kept as text.
        QTest::newRow("formula kept as text") << QVariant(u"=1+2"_qs) << int(CsvColumn::Text) << u"'=1+2"_qs;
        // A null value writes an empty field whatever its column kind.
        QTest::newRow("null empty") << QVariant() << int(CsvColumn::Number) << QString();
    }
    void csvFile()
    {
        QFETCH(QVariant, value);
        QFETCH(int, kind);
        QFETCH(QString, field);
        // Two columns: A holds fixed text, and B holds the value under test with the kind from the
        // row.
        data::Rows rows({u"A"_qs, u"B"_qs});
        rows.append({u"X"_qs, value});
        // The header row comes from the column titles, not from the Rows names.
        const QByteArray bytes = CsvFile::encode(rows, {{u"A"_qs, u"Título"_qs}, {u"B"_qs, u"Valor"_qs, CsvColumn::Kind(kind)}});
        // The file starts with the UTF-8 byte order mark, three bytes that are dropped before the
        // text is compared.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        // The header and each row end in CRLF, with fields joined by semicolons.
        QCOMPARE(text, u"Título;Valor\r\nX;"_qs + field + u"\r\n"_qs);
    }
};

// Builds the Qt application and runs every private slot of TestBilling, each _data row as its own
// case.
QTEST_MAIN(TestBilling)
#include "tst_billing.moc"

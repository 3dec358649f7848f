// The front office on a young laboratory and on one with ten years of history, through
// the services the screens use: the cash book of a month opened (its first page), the plan
// billing of a month and the statistics by exam of a year (every dataset of the print).
// Prints the time of each on both laboratories with the lines it read, the peak memory,
// and last "ratio R": the worst large-to-small time ratio of the month operations.
//
//   office_bench [small [large]]    (10000 and 1000000 requisitions by default)
//
// The requisitions of both seeds spread over the same ten years, so a seeded month of the
// large one holds a hundred times the requisitions of the small one. Both laboratories
// therefore get the same month of copied work (kCopiedMonth: the newest paid requisitions
// with their exams and cash entries, dated into February 2028, after every seeded date),
// and the month and year operations read it: the same work on both sizes. The time per
// line is printed beside each figure, and "ratio per line R" compares that.
//
// The seeded databases are kept in $KESTROVA_BENCH_DIR (or the user's cache folder) and
// reused by the next run (bench/seed makes them).
#include "BenchSupport.h"
#include "CopiedWork.h"
#include "ProcessMemory.h"
#include "ReceptionSeed.h"
#include "SeededSession.h"

#include "office/BillingReports.h"
#include "office/CashBookService.h"
#include "office/QuoteService.h"

#include "data/Db.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <map>

namespace {

using office::BillingReports;

struct Figure
{
    double ms = 0;
    int lines = 0;
    long peakKb = -1;
};

const QString kCashMonth = QStringLiteral("cash book: a month opened");
const QString kPlanMonth = QStringLiteral("plan billing: a month");
const QString kExamYear = QStringLiteral("statistics by exam: a year");
const QString kQuote = QStringLiteral("quote priced with twenty exams");
const QStringList kMonthWork{kCashMonth, kPlanMonth, kExamYear};

// The same month of work on both laboratories; the year holds only that month.
const bench::CopiedWork kCopiedMonth{QStringLiteral("MES-"), QDate(2028, 2, 1), 29, 3000};
const QDate kMonthFrom(2028, 2, 1), kMonthTo(2028, 2, 29);
const QDate kYearFrom(2028, 1, 1), kYearTo(2028, 12, 31);

std::map<QString, Figure> measure(const QString &file)
{
    std::map<QString, Figure> f;
    bench::SeededSession seeded(file);
    data::Db &db = seeded.db;
    session::Session &session = seeded.session;
    kCopiedMonth.ensureIn(db);

    bench::resetPeakMemory();
    const office::CashBookService cash(session);
    data::Rows page;
    f[kCashMonth].ms = bench::timed([&] { page = cash.query(kMonthFrom, kMonthTo).first(db, 200); }, 9);
    f[kCashMonth].lines = page.size();
    f[kCashMonth].peakKb = bench::peakMemoryKb();

    // A plan of the seed's requisitions: the seventh goes to one of the plans.
    const data::Rows plan = db.query(QStringLiteral("select c_conv, d_conv from paciente where codigo_int = :c"),
                                     {{QStringLiteral("c"), QStringLiteral("001-0000000007")}});
    office::ReportSelection month;
    month.period = {kMonthFrom, kMonthTo};
    month.chosenText = plan.text(0, QStringLiteral("D_CONV"));
    month.chosenValue = plan.value(0, QStringLiteral("C_CONV"));
    const BillingReports billing(session);
    reports::PrintJob job;
    bench::resetPeakMemory();
    f[kPlanMonth].ms = bench::timed([&] { job = billing.printJob(BillingReports::Report::PlanBilling, month); }, 5);
    f[kPlanMonth].lines = job.datasets.value(QStringLiteral("FatConv")).size();
    f[kPlanMonth].peakKb = bench::peakMemoryKb();

    office::ReportSelection year;
    year.period = {kYearFrom, kYearTo};
    year.chosenText = QStringLiteral("LABORATÓRIO");
    year.chosenValue = QStringLiteral("001");
    bench::resetPeakMemory();
    f[kExamYear].ms = bench::timed([&] { job = billing.printJob(BillingReports::Report::ExamStatistics, year); }, 3);
    int exams = 0;
    const data::Rows counted = job.datasets.value(QStringLiteral("exames"));
    for (int r = 0; r < counted.size(); ++r)
        exams += counted.value(r, QStringLiteral("EXAME")).toInt();
    f[kExamYear].lines = exams;
    f[kExamYear].peakKb = bench::peakMemoryKb();

    // A quote for someone who called: the header numbered, twenty exams priced for the
    // plan one by one as the screen adds them, then deleted so the next run starts alike.
    office::QuoteService quotes(session);
    const data::Rows catalog = db.query(QStringLiteral("select first 20 c_exame from exame where ativo = 'S' order by c_exame"));
    bench::resetPeakMemory();
    f[kQuote].ms = bench::timed([&] {
        const qint64 number = quotes.create(QStringLiteral("PACIENTE DE TESTE"), plan.text(0, QStringLiteral("C_CONV")));
        for (int i = 0; i < catalog.size(); ++i)
            quotes.addExam(number, catalog.text(i, QStringLiteral("C_EXAME")));
        quotes.remove(number);
    }, 5);
    f[kQuote].lines = catalog.size();
    f[kQuote].peakKb = bench::peakMemoryKb();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const bench::ReceptionSeed::Pair seeds = bench::ReceptionSeed::fromArguments(argc, argv, out);
    const int small = seeds.small, large = seeds.large;
    const QString &smallFile = seeds.smallFile, &largeFile = seeds.largeFile;

    const std::map<QString, Figure> a = measure(smallFile);
    const std::map<QString, Figure> b = measure(largeFile);

    out << "operation: ms (lines read, peak MB) at " << small << " / at " << large << " requisitions; ms per 1000 lines\n";
    double ratio = 0, perLine = 0;
    for (const QString &name : {kCashMonth, kPlanMonth, kExamYear, kQuote}) {
        const Figure &x = a.at(name), &y = b.at(name);
        const double xl = 1000.0 * x.ms / std::max(1, x.lines), yl = 1000.0 * y.ms / std::max(1, y.lines);
        if (kMonthWork.contains(name)) {
            ratio = std::max(ratio, y.ms / std::max(x.ms, 0.05));
            perLine = std::max(perLine, yl / std::max(xl, 0.05));
        }
        out << "  " << name << ": " << QString::number(x.ms, 'f', 2) << " (" << x.lines << ", " << x.peakKb / 1024
            << " MB) / " << QString::number(y.ms, 'f', 2) << " (" << y.lines << ", " << y.peakKb / 1024 << " MB); "
            << QString::number(xl, 'f', 2) << " / " << QString::number(yl, 'f', 2) << "\n";
    }
    out << "ratio per line " << QString::number(perLine, 'f', 2) << "\n";
    out << "ratio " << QString::number(ratio, 'f', 2) << "\n";
    return 0;
}

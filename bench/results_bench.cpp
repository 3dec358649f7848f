// The technical staff's day on a young laboratory and on one with ten years of history:
// the workbench on a busy day (opening, a title click each way, a requisition's exams),
// the exam selector (the day's exams, everyone with one exam), and one requisition's work
// (the formulas of a lipid profile, releasing and blocking), each through the services the
// screens use. Prints the time of each on both laboratories, the peak memory of each, and
// last "ratio R": the worst large-to-small ratio of the workbench and entry work, which
// must not grow with the years.
//
//   results_bench [small [large]]    (10000 and 1000000 requisitions by default)
//
// Both laboratories get the same busy day (kBusyDay, after every seeded date) of
// kBusyDayRequisitions copied from their newest requisitions, made once and kept, so the
// two sizes are measured on a day of the same work; the seeded days alone hold a few
// requisitions on the small laboratory and hundreds on the large one.
#include "BenchSupport.h"
#include "CopiedWork.h"
#include "ProcessMemory.h"
#include "ReceptionSeed.h"
#include "SeededSession.h"

#include "results/FormulaService.h"
#include "results/WorkbenchService.h"

#include "data/Db.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

#include <map>
#include <stdexcept>

namespace {

const QDate kBusyDay(2027, 1, 4);
constexpr int kBusyDayRequisitions = 300;

using bench::Figures;

const QStringList kInteractive{QStringLiteral("workbench: open a busy day"),
                               QStringLiteral("workbench: title click, ascending"),
                               QStringLiteral("workbench: title click, descending"),
                               QStringLiteral("workbench: a requisition's exams"),
                               QStringLiteral("exam selector: the day's exams"),
                               QStringLiteral("exam selector: everyone with an exam")};
const QStringList kWrites{QStringLiteral("formulas of a lipid profile"),
                          QStringLiteral("release and block a requisition")};

// The busy day: copies of the newest paid requisitions, their exams and lines.
void ensureBusyDay(data::Db &db)
{
    // The seeded user works at the reception; releasing asks for the results right too.
    db.exec(QStringLiteral("update senhas set lib_resultado = 'S' where usuario = 'ANA'"));
    bench::CopiedWork{QStringLiteral("DIA-"), kBusyDay, 1, kBusyDayRequisitions}.ensureIn(db);
}

// A requisition of the busy day that has the exam.
QString requisitionWith(data::Db &db, const QString &exam)
{
    const data::Rows r = db.query(QStringLiteral("select first 1 codigo_int from resultdia where data = :d and c_exame = :e "
                                                 "order by codigo_int"),
                                  {{QStringLiteral("d"), kBusyDay}, {QStringLiteral("e"), exam}});
    return r.size() ? r.text(0, QStringLiteral("CODIGO_INT")) : QString();
}

Figures measure(const QString &file)
{
    using bench::timed;
    Figures f;
    bench::SeededSession seeded(file);
    data::Db &db = seeded.db;
    session::Session &session = seeded.session;
    ensureBusyDay(db);
    session.loadRights(); // with the right the busy day's preparation grants
    bench::resetPeakMemory();

    results::WorkbenchService workbench(session);
    QString first;
    int listed = 0;
    f.ms[kInteractive[0]] = timed([&] {
        const data::Rows day = workbench.day(kBusyDay);
        first = day.text(0, QStringLiteral("CODIGO_INT"));
        listed = day.size();
    });
    f.ms[kInteractive[1]] = timed([&] { workbench.day(kBusyDay, QStringLiteral("NOME"), true); });
    f.ms[kInteractive[2]] = timed([&] { workbench.day(kBusyDay, QStringLiteral("NOME"), false); });
    f.ms[kInteractive[3]] = timed([&] { workbench.exams(first); });
    f.ms[kInteractive[4]] = timed([&] { workbench.examsOfDay(kBusyDay); });
    f.ms[kInteractive[5]] = timed([&] { workbench.patientsOfExam(kBusyDay, QStringLiteral("COL")); });

    const QString lipid = requisitionWith(db, QStringLiteral("COL"));
    if (listed != kBusyDayRequisitions || lipid.isEmpty())
        throw std::runtime_error("the busy day was not made");
    results::FormulaService formulas(session);
    f.ms[kWrites[0]] = timed([&] { formulas.run(lipid, QStringLiteral("COL"), results::FormulaRules::ResultScreen); });
    f.ms[kWrites[1]] = timed([&] {
        workbench.setReleased(first, true);
        workbench.setReleased(first, false);
    });
    f.peakKb = bench::peakMemoryKb();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const bench::ReceptionSeed::Pair seeded = bench::ReceptionSeed::fromArguments(argc, argv, out);
    const int small = seeded.small, large = seeded.large;

    const Figures a = measure(seeded.smallFile);
    const Figures b = measure(seeded.largeFile);

    bench::printComparison(out,
                           QStringLiteral("operation: ms at %1 / ms at %2 requisitions (a day of %3 requisitions on both)")
                               .arg(small).arg(large).arg(kBusyDayRequisitions),
                           kInteractive + kWrites, kInteractive + kWrites, a, b);
    return 0;
}

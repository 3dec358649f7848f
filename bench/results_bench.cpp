// The technical staff's day on a young laboratory and on one with ten years of history:
// the workbench on a busy day (opening, a title click each way, a requisition's exams),
// the exam selector (the day's exams, everyone with one exam), one requisition's result
// entry (opening it on its first exam, storing a line, the formulas of a lipid profile,
// releasing and blocking), each through the services the screens use; then the day's
// reports printed ("Imprimir Todos": the query and marks, and the pages to PDF beside bare
// QPainter calls painting the same items). Prints the time of each on both laboratories,
// the peak memory of each, and last "ratio R": the worst large-to-small ratio of the
// workbench and entry work, which must not grow with the years.
//
//   results_bench [small [large]]    (10000 and 1000000 requisitions by default)
//
// Both laboratories get the same busy day (kBusyDay, after every seeded date) of
// kBusyDayRequisitions copied from their newest requisitions, made once and kept, so the
// two sizes are measured on a day of the same work; the seeded days alone hold a few
// requisitions on the small laboratory and hundreds on the large one.
#include "BarePainting.h"
#include "BenchSupport.h"
#include "CopiedWork.h"
#include "ProcessMemory.h"
#include "ReceptionSeed.h"
#include "SeededSession.h"

#include "results/FormulaService.h"
#include "results/ReportPrinting.h"
#include "results/ResultEntryService.h"
#include "results/WorkbenchService.h"

#include "common/SilentDialogs.h"
#include "data/Db.h"
#include "reports/PrintJob.h"
#include "reports/ReportBuilder.h"
#include "reports/TemplateInstaller.h"
#include "reports/engine/Layout.h"
#include "reports/engine/PackedPages.h"
#include "reports/engine/PdfExport.h"
#include "session/Session.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QDate>
#include <QTextStream>

#include <map>
#include <stdexcept>

namespace {

const QDate kBusyDay(2027, 1, 4);
constexpr int kBusyDayRequisitions = 300;

struct Figures : bench::Figures
{
    std::pair<double, double> pagesPerSecond; // the engine's and bare QPainter's
};

const QStringList kInteractive{QStringLiteral("workbench: open a busy day"),
                               QStringLiteral("workbench: title click, ascending"),
                               QStringLiteral("workbench: title click, descending"),
                               QStringLiteral("workbench: a requisition's exams"),
                               QStringLiteral("exam selector: the day's exams"),
                               QStringLiteral("exam selector: everyone with an exam")};
const QStringList kWrites{QStringLiteral("result entry: open a requisition on its first exam"),
                          QStringLiteral("result entry: store a line"),
                          QStringLiteral("formulas of a lipid profile"),
                          QStringLiteral("release and block a requisition")};
const QStringList kPrint{QStringLiteral("print the day: query, job and printed marks"),
                         QStringLiteral("print the day: pages to PDF"),
                         QStringLiteral("print the day: bare QPainter, same items")};

// Keeps the print job the preview would show.
class PreviewKept : public common::SilentDialogs
{
public:
    PreviewKept() : SilentDialogs(true) {}
    void preview(const PreviewRequest &request) override
    {
        if (const auto *job = dynamic_cast<const reports::PrintJob *>(&request))
            kept = *job;
    }
    reports::PrintJob kept;
};

// The busy day: copies of the newest paid requisitions, their exams and lines.
void ensureBusyDay(data::Db &db)
{
    // The seeded user works at the reception; releasing asks for the results right too.
    db.exec(QStringLiteral("update senhas set lib_resultado = 'S' where usuario = 'ANA'"));
    bench::CopiedWork{QStringLiteral("DIA-"), kBusyDay, 1, kBusyDayRequisitions}.ensureIn(db);
    // The day's print reads its templates from the laboratory's folder: the shipped ones,
    // kept beside the seeds.
    const QString templates = QDir(bench::ReceptionSeed::defaultFolder()).filePath(QStringLiteral("relatorios")) + u'/';
    if (!reports::installTemplates({templates}).failed.isEmpty())
        throw std::runtime_error("the templates could not be installed");
    db.exec(QStringLiteral("update laborato set relatorios = :r"), {{QStringLiteral("r"), templates}});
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
    results::ResultEntryService entry(session);
    data::Rows lines;
    f.ms[kWrites[0]] = timed([&] {
        entry.requisition(lipid);
        entry.exams(lipid);
        lines = entry.lines(lipid, QStringLiteral("COL"), results::EntryScreen::Requisition);
    });
    const qint64 firstLine = lines.value(0, QStringLiteral("ID")).toLongLong();
    int typed = 150;
    f.ms[kWrites[1]] = timed([&] {
        entry.storeLine(lipid, QStringLiteral("COL"), firstLine, QString::number(++typed), results::EntryScreen::Requisition);
    });
    results::FormulaService formulas(session);
    f.ms[kWrites[2]] = timed([&] { formulas.run(lipid, QStringLiteral("COL"), results::FormulaRules::ResultScreen); });
    f.ms[kWrites[3]] = timed([&] {
        workbench.setReleased(first, true);
        workbench.setReleased(first, false);
    });

    // "Imprimir Todos" of the busy day, every requisition launched, released and unprinted.
    db.exec(QStringLiteral("update paciente set lancado = 'X', liberado = 'S', impresso = null "
                           "where codigo_int starting with 'DIA-'"));
    PreviewKept printed;
    session::Session printing(db, printed);
    printing.setUser(QStringLiteral("ANA"), QStringLiteral("ANA"));
    printing.loadLaboratory();
    printing.loadRights();
    results::ReportPrinting::ListState list;
    list.loaded = list.dateEntered = true;
    list.rows = listed;
    list.code = first;
    f.ms[kPrint[0]] = bench::elapsedMs([&] {
        results::ReportPrinting(printing).printDay(kBusyDay, kBusyDay.toString(QStringLiteral("dd/MM/yyyy")), list);
    });
    QTemporaryDir dir;
    int pages = 0;
    f.ms[kPrint[1]] = bench::elapsedMs([&] {
        const reports::PackedPages packed = reports::Layout::pack(reports::buildReport(printed.kept));
        pages = packed.size();
        reports::PdfExport::write(packed, dir.filePath(QStringLiteral("dia.pdf")));
    });
    const data::Rows &rows = printed.kept.datasets.value(QStringLiteral("frxDBDataset4"));
    int barePages = 0;
    f.ms[kPrint[2]] = bench::elapsedMs([&] { barePages = bench::paintBare(rows, dir.filePath(QStringLiteral("bare.pdf")), 45); });
    f.pagesPerSecond = {1000.0 * pages / std::max(f.ms[kPrint[1]], 1.0), 1000.0 * barePages / std::max(f.ms[kPrint[2]], 1.0)};
    f.peakKb = bench::peakMemoryKb();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // fonts for the PDF, no window
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const bench::ReceptionSeed::Pair seeded = bench::ReceptionSeed::fromArguments(argc, argv, out);
    const int small = seeded.small, large = seeded.large;

    const Figures a = measure(seeded.smallFile);
    const Figures b = measure(seeded.largeFile);

    for (const auto &[size, figures] : {std::pair{small, &a}, std::pair{large, &b}})
        out << "print the day at " << size << ": " << QString::number(figures->pagesPerSecond.first, 'f', 1)
            << " pages/s through the engine, " << QString::number(figures->pagesPerSecond.second, 'f', 1)
            << " pages/s bare QPainter\n";
    bench::printComparison(out,
                           QStringLiteral("operation: ms at %1 / ms at %2 requisitions (a day of %3 requisitions on both)")
                               .arg(small).arg(large).arg(kBusyDayRequisitions),
                           kInteractive + kWrites + kPrint, kInteractive + kWrites, a, b);
    return 0;
}

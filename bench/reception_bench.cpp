// The reception's day on a young laboratory and on one with ten years of history: the
// requisition list (opening, a name typed into the search, a code, a title click, a page
// down and up), the patient picker (opening, a name, a patient number typed key by key),
// and the writes (one exam, a group of twenty, a repetition, a deletion), each through
// the services the screens use. Prints the time of each on both laboratories, the peak
// memory of each, and last "ratio R": the worst large-to-small ratio of the list work,
// which must not grow with the years.
//
//   reception_bench [small [large]]    (10000 and 1000000 requisitions by default)
//
// The seeded databases are kept in $KESTROVA_BENCH_DIR (or the user's cache folder) and
// reused by the next run.
#include "ProcessMemory.h"
#include "ReceptionSeed.h"

#include "reception/CatalogLookup.h"
#include "reception/OrderingService.h"
#include "reception/RepetitionService.h"
#include "reception/RequisitionDeletion.h"
#include "reception/RequisitionStore.h"

#include "common/SilentDialogs.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <map>

namespace {

constexpr int kPage = 200;

using common::SilentDialogs;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds of one run of f, the median of several.
template<typename F>
double timed(F &&f, int runs = 9)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

struct Figures
{
    std::map<QString, double> list;   // list work: must not grow with the laboratory
    std::map<QString, double> writes; // one requisition's work
    long peakKb = -1;
};

// The operations in the order they are printed.
const QStringList kListWork{QStringLiteral("requisition list: open"),
                            QStringLiteral("requisition list: name typed"),
                            QStringLiteral("requisition list: code typed"),
                            QStringLiteral("requisition list: title click, ascending"),
                            QStringLiteral("requisition list: title click, descending"),
                            QStringLiteral("requisition list: page down"),
                            QStringLiteral("requisition list: page up"),
                            QStringLiteral("patient picker: open"),
                            QStringLiteral("patient picker: name typed"),
                            QStringLiteral("patient picker: RGLAB typed, 6 keys")};
const QStringList kWrites{QStringLiteral("add one exam"), QStringLiteral("add a group of 20"),
                          QStringLiteral("repeat a requisition"), QStringLiteral("delete a requisition")};

Figures measure(const QString &file, int requisitions)
{
    Figures f;
    bench::resetPeakMemory();
    data::ConnectionSettings settings;
    settings.database = file;
    data::Db db(settings);
    SilentDialogs dialogs;
    session::Session session(db, dialogs);
    session.setUser(QStringLiteral("ANA"), QStringLiteral("ANA"));
    session.loadLaboratory();
    session.loadRights();
    reception::RequisitionStore store(db);

    // Opening shows the first page and the exams of its first row below the grid.
    const data::PageQuery byName = reception::RequisitionStore::listQuery(false);
    f.list[kListWork[0]] = timed([&] {
        const data::Rows page = byName.first(db, kPage);
        store.exams(page.text(0, QStringLiteral("CODIGO_INT")));
    });
    QVariantList position;
    f.list[kListWork[1]] = timed([&] {
        position = byName.firstStartingWith(db, QStringLiteral("NOME"), QStringLiteral("MARCOS SI"));
        byName.after(db, position, kPage, true);
    });
    const QString middle = QStringLiteral("001-%1").arg(requisitions / 2 + 1, 10, 10, QLatin1Char('0'));
    const data::PageQuery byCode = reception::RequisitionStore::listQuery(true);
    f.list[kListWork[2]] = timed([&] {
        byCode.after(db, byCode.firstStartingWith(db, QStringLiteral("CODIGO_INT"), middle), kPage, true);
    });
    data::PageQuery byDate = byName;
    byDate.setOrder({{QStringLiteral("D_CADASTRO"), false}});
    f.list[kListWork[3]] = timed([&] { byDate.first(db, kPage); });
    byDate.setOrder({{QStringLiteral("D_CADASTRO"), true}});
    f.list[kListWork[4]] = timed([&] { byDate.first(db, kPage); });
    f.list[kListWork[5]] = timed([&] { byName.after(db, position, kPage); });
    f.list[kListWork[6]] = timed([&] { byName.before(db, position, kPage); });

    const data::PageQuery people = reception::CatalogLookup::people();
    f.list[kListWork[7]] = timed([&] { people.first(db, kPage); });
    f.list[kListWork[8]] = timed([&] {
        people.after(db, people.firstStartingWith(db, QStringLiteral("NOME"), QStringLiteral("JOÃO SOUZA")), kPage, true);
    });
    f.list[kListWork[9]] = timed([&] {
        for (const char *typed : {"0", "0001", "00011", "000110", "0001104", "000110423"}) {
            const QVariantList at = people.firstStartingWith(db, QStringLiteral("PACIENTE"), QString::fromLatin1(typed));
            people.after(db, at, kPage, true);
        }
    });

    // The writes, five rounds; each round leaves the laboratory as it found it.
    reception::OrderingService ordering(session);
    reception::RepetitionService repetition(session);
    reception::RequisitionDeletion deletion(session);
    std::vector<double> addOne, addGroup, repeat, remove;
    const data::Rows catalog = db.query(QStringLiteral("select c_exame from exame where ativo = 'S' order by c_exame desc"));
    const auto elapsedMs = [](auto &&work) {
        QElapsedTimer t;
        t.start();
        work();
        return double(t.nsecsElapsed()) / 1e6;
    };
    for (int round = 0; round < 5; ++round) {
        const QString chosen = QStringLiteral("001-%1").arg(requisitions / 3 + round + 1, 10, 10, QLatin1Char('0'));
        QString repeated;
        repeat.push_back(elapsedMs([&] { repeated = repetition.repeat(chosen); }));

        const data::Rows ordered = ordering.exams(repeated);
        QString exam;
        for (int i = 0; i < catalog.size() && exam.isEmpty(); ++i) {
            bool present = false;
            for (int k = 0; k < ordered.size(); ++k)
                present = present || ordered.text(k, QStringLiteral("C_EXAME")) == catalog.text(i, QStringLiteral("C_EXAME"));
            if (!present)
                exam = catalog.text(i, QStringLiteral("C_EXAME"));
        }
        addOne.push_back(elapsedMs([&] { ordering.addExam(repeated, exam); }));

        // A requisition with no exams yet takes the whole group.
        const QString empty = QStringLiteral("099-%1").arg(round + 1, 10, 10, QLatin1Char('0'));
        store.insert({{QStringLiteral("CODIGO_INT"), empty},
                      {QStringLiteral("PACIENTE"), QStringLiteral("0001100001")},
                      {QStringLiteral("C_PACIENTE"), empty.section(u'-', 1)},
                      {QStringLiteral("LAB"), QStringLiteral("099")},
                      {QStringLiteral("NOME"), QStringLiteral("PACIENTE DE TESTE")},
                      {QStringLiteral("D_CADASTRO"), QDate::currentDate()},
                      {QStringLiteral("C_CONV"), QStringLiteral("001")}});
        addGroup.push_back(elapsedMs([&] { ordering.addGroup(empty, bench::ReceptionSeed::benchGroup()); }));
        remove.push_back(elapsedMs([&] { deletion.remove(empty); }));
        deletion.remove(repeated);
    }
    f.writes[kWrites[0]] = median(addOne);
    f.writes[kWrites[1]] = median(addGroup);
    f.writes[kWrites[2]] = median(repeat);
    f.writes[kWrites[3]] = median(remove);
    f.peakKb = bench::peakMemoryKb();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int small = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int large = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000000;
    QTextStream out(stdout);
    const QString folder = bench::ReceptionSeed::defaultFolder();
    const QString smallFile = bench::ReceptionSeed::database(folder, small, out);
    const QString largeFile = bench::ReceptionSeed::database(folder, large, out);

    const Figures a = measure(smallFile, small);
    const Figures b = measure(largeFile, large);

    out << "operation: ms at " << small << " / ms at " << large << " requisitions\n";
    double ratio = 0;
    for (const QString &name : kListWork) {
        const double x = a.list.at(name), y = b.list.at(name);
        ratio = std::max(ratio, y / std::max(x, 0.05));
        out << "  " << name << ": " << QString::number(x, 'f', 2) << " / " << QString::number(y, 'f', 2) << "\n";
    }
    for (const QString &name : kWrites)
        out << "  " << name << ": " << QString::number(a.writes.at(name), 'f', 2) << " / "
            << QString::number(b.writes.at(name), 'f', 2) << "\n";
    out << "peak memory: " << a.peakKb / 1024 << " MB / " << b.peakKb / 1024 << " MB\n";
    out << "ratio " << QString::number(ratio, 'f', 2) << "\n";
    return 0;
}

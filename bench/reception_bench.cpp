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
#include "BenchSupport.h"
#include "ProcessMemory.h"
#include "ReceptionSeed.h"
#include "SeededSession.h"

#include "reception/CatalogLookup.h"
#include "reception/OrderingService.h"
#include "reception/RepetitionService.h"
#include "reception/RequisitionDeletion.h"
#include "reception/RequisitionStore.h"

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

using bench::median;
using bench::timed;

using bench::Figures;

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
    bench::SeededSession seeded(file);
    data::Db &db = seeded.db;
    session::Session &session = seeded.session;
    reception::RequisitionStore store(db);

    // Opening shows the first page and the exams of its first row below the grid.
    const data::PageQuery byName = reception::RequisitionStore::listQuery(false);
    f.ms[kListWork[0]] = timed([&] {
        const data::Rows page = byName.first(db, kPage);
        store.exams(page.text(0, QStringLiteral("CODIGO_INT")));
    });
    QVariantList position;
    f.ms[kListWork[1]] = timed([&] {
        position = byName.firstStartingWith(db, QStringLiteral("NOME"), QStringLiteral("MARCOS SI"));
        byName.after(db, position, kPage, true);
    });
    const QString middle = QStringLiteral("001-%1").arg(requisitions / 2 + 1, 10, 10, QLatin1Char('0'));
    const data::PageQuery byCode = reception::RequisitionStore::listQuery(true);
    f.ms[kListWork[2]] = timed([&] {
        byCode.after(db, byCode.firstStartingWith(db, QStringLiteral("CODIGO_INT"), middle), kPage, true);
    });
    data::PageQuery byDate = byName;
    byDate.setOrder({{QStringLiteral("D_CADASTRO"), false}});
    f.ms[kListWork[3]] = timed([&] { byDate.first(db, kPage); });
    byDate.setOrder({{QStringLiteral("D_CADASTRO"), true}});
    f.ms[kListWork[4]] = timed([&] { byDate.first(db, kPage); });
    f.ms[kListWork[5]] = timed([&] { byName.after(db, position, kPage); });
    f.ms[kListWork[6]] = timed([&] { byName.before(db, position, kPage); });

    const data::PageQuery people = reception::CatalogLookup::people();
    f.ms[kListWork[7]] = timed([&] { people.first(db, kPage); });
    f.ms[kListWork[8]] = timed([&] {
        people.after(db, people.firstStartingWith(db, QStringLiteral("NOME"), QStringLiteral("JOÃO SOUZA")), kPage, true);
    });
    f.ms[kListWork[9]] = timed([&] {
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
    using bench::elapsedMs;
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
    f.ms[kWrites[0]] = median(addOne);
    f.ms[kWrites[1]] = median(addGroup);
    f.ms[kWrites[2]] = median(repeat);
    f.ms[kWrites[3]] = median(remove);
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

    const Figures a = measure(seeded.smallFile, small);
    const Figures b = measure(seeded.largeFile, large);

    bench::printComparison(out,
                           QStringLiteral("operation: ms at %1 / ms at %2 requisitions").arg(small).arg(large),
                           kListWork + kWrites, kListWork, a, b);
    return 0;
}

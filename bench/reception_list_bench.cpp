// Measures the requisition list on a small and on a ten-year laboratory: the first page
// by name, a search that lands in the middle of the list, a page after it and before it,
// and the first page of a title-click order in both directions, and the client list of
// people. Prints the times of each size and, last, the ratio of the large laboratory's
// slowest step of the requisition list to the small one's.
#include "reception/CatalogLookup.h"
#include "reception/RequisitionStore.h"

#include "data/DatabaseSetup.h"
#include "data/Db.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int kPage = 200;

// Rows made on the server: a person (patient number, name, birth date) for every 99999
// requisitions' worth of numbers, names spread over the alphabet, visits over ten years.
void fill(data::Db &db, int rows)
{
    db.executeScript(QStringLiteral(
        "set term ^ ;\n"
        "execute block as declare i integer = 0; begin\n"
        "  while (i < %1) do begin\n"
        "    insert into paciente (codigo_int, paciente, c_paciente, lab, nome, d_conv, d_cadastro, pago, transp,\n"
        "        envalvaro, envcamilo, envdb, envpardini, data_nasc)\n"
        "      values ('001-' || lpad(:i, 10, '0'), '0001X' || lpad(mod(:i, 99999), 5, '0'), lpad(:i, 10, '0'), '001',\n"
        "        ascii_char(65 + mod(:i * 7, 26)) || ascii_char(65 + mod(:i * 13, 26)) || ' PACIENTE ' || mod(:i, 99999),\n"
        "        'CONVENIO ' || mod(:i, 40), dateadd(mod(:i, 3650) day to date '2016-01-01'),\n"
        "        iif(mod(:i, 2) = 0, 'SIM', 'NÃO'), 'NÃO', 'NÃO', 'NÃO', 'NÃO', 'NÃO',\n"
        "        dateadd(-mod(:i, 99999) day to date '2010-01-01'));\n"
        "    i = i + 1;\n"
        "  end\n"
        "end^\n"
        "set term ; ^\n")
                         .arg(rows));
}

struct Times
{
    double open = 0, search = 0, after = 0, before = 0, sortAsc = 0, sortDesc = 0;
    double peopleOpen = 0, peopleSearch = 0, peopleSort = 0;
    // The requisition list, which must not slow down as the years pass.
    double slowest() const { return std::max({open, search, after, before, sortAsc, sortDesc}); }
    double slowestPeople() const { return std::max({peopleOpen, peopleSearch, peopleSort}); }
};

template<typename F>
double timed(F &&f)
{
    QElapsedTimer t;
    t.start();
    constexpr int kRepeats = 5;
    for (int i = 0; i < kRepeats; ++i)
        f();
    return double(t.nsecsElapsed()) / 1e6 / kRepeats;
}

Times measure(int rows, QTextStream &out)
{
    QTemporaryDir dir;
    data::ConnectionSettings settings;
    settings.database = QDir(dir.path()).filePath(QStringLiteral("bench.fdb"));
    data::Db db(settings);
    data::DatabaseSetup::prepare(db, data::InitialValues{});
    QElapsedTimer fillTimer;
    fillTimer.start();
    fill(db, rows);
    out << rows << " requisitions made in " << fillTimer.elapsed() << " ms\n";

    Times t;
    data::PageQuery byName = reception::RequisitionStore::listQuery(false);
    t.open = timed([&] { byName.first(db, kPage); });
    QVariantList position;
    t.search = timed([&] { position = byName.firstStartingWith(db, QStringLiteral("NOME"), QStringLiteral("MN")); });
    t.after = timed([&] { byName.after(db, position, kPage, true); });
    t.before = timed([&] { byName.before(db, position, kPage); });
    data::PageQuery byDate = byName;
    byDate.setOrder({{QStringLiteral("D_CONV"), false}});
    t.sortAsc = timed([&] { byDate.first(db, kPage); });
    byDate.setOrder({{QStringLiteral("D_CONV"), true}});
    t.sortDesc = timed([&] { byDate.first(db, kPage); });
    // The client list: one line per person, by name, by RGLAB and by birth date.
    data::PageQuery people = reception::CatalogLookup::people();
    t.peopleOpen = timed([&] { people.first(db, kPage); });
    // As the RGLAB is typed, one key at a time.
    t.peopleSearch = timed([&] {
        for (const char *typed : {"0", "0001", "0001X", "0001X5", "0001X543", "0001X54321"}) {
            const QVariantList at = people.firstStartingWith(db, QStringLiteral("PACIENTE"), QString::fromLatin1(typed));
            people.after(db, at, kPage, true);
        }
    });
    data::PageQuery byBirth = people;
    byBirth.setOrder({{QStringLiteral("DATA_NASC"), true}});
    t.peopleSort = timed([&] { byBirth.first(db, kPage); });
    out << "  people: open " << t.peopleOpen << " ms, RGLAB typed in 6 keys " << t.peopleSearch << " ms, by birth date "
        << t.peopleSort << " ms\n";
    out << "  open " << t.open << " ms, search " << t.search << " ms, page after " << t.after << " ms, page before "
        << t.before << " ms, title ascending " << t.sortAsc << " ms, descending " << t.sortDesc << " ms\n";
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int small = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int large = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000000;
    QTextStream out(stdout);
    const Times a = measure(small, out);
    out.flush();
    const Times b = measure(large, out);
    // The people list's RGLAB search costs what the numbers matching the typed prefix
    // cost to order by name: it grows with the laboratory, printed apart.
    out << "people ratio " << b.slowestPeople() / std::max(a.slowestPeople(), 0.001) << "\n";
    out << "ratio " << b.slowest() / std::max(a.slowest(), 0.001) << "\n";
    return 0;
}

// Measures the database layer on a log of a busy laboratory's years: inserting rows
// inside one transaction, reading a month back by date, and repeating a small
// parameterised query (the prepared-statement cache at work). Prints its figures.
#include "ProcessMemory.h"

#include "data/DatabaseSetup.h"
#include "data/Db.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first argument sets the number of rows, and 200000 is the default. With the default,
    // each of the 3650 days gets 54 or 55 rows.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    QTextStream out(stdout);

    // The temporary folder holds the database file and is removed when main returns. `db` is
    // declared after `dir`, so it is destroyed first.
    QTemporaryDir dir;
    data::ConnectionSettings settings;
    settings.database = QDir(dir.path()).filePath(QStringLiteral("bench.fdb"));
    data::Db db(settings);
    // The schema is created with default initial values before anything is inserted into `logs`.
    data::DatabaseSetup::prepare(db, data::InitialValues{});

    // Ten years of activity spread evenly over the days.
    QElapsedTimer timer;
    timer.start();
    {
        // All inserts share one transaction, so the figure measures statement execution rather
        // than per-row commits.
        data::Transaction tx(db);
        const QDate first(2016, 1, 1);
        // Dates cycle through 3650 days from 2016-01-01, and times run from 08:00 up to 17:59:59.
        // The code is padded to ten digits, so i = 42 gives "001-0000000042".
        for (int i = 0; i < rows; ++i)
            tx.exec(QStringLiteral("insert into logs (data, hora, usuario, atividade, paciente, codint, codnet) "
                                   "values (:d, :h, 'MARIA', :a, :p, :c, '0001')"),
                    {{QStringLiteral("d"), first.addDays(i % 3650)},
                     {QStringLiteral("h"), QTime(8, 0).addSecs(i % 36000)},
                     {QStringLiteral("a"), QStringLiteral("Inclusão do Exame: GLI")},
                     {QStringLiteral("p"), QStringLiteral("PACIENTE NÚMERO %1").arg(i)},
                     {QStringLiteral("c"), QStringLiteral("001-%1").arg(i, 10, 10, QLatin1Char('0'))}});
        tx.commit();
    }
    const double insertMs = timer.elapsed();
    // Throughput is rows divided by elapsed seconds. For example, 200000 rows in 4000 ms prints
    // 50000 rows/s.
    out << "inserted " << rows << " rows in " << insertMs << " ms (" << int(rows / (insertMs / 1000.0))
        << " rows/s)\n";

    timer.restart();
    // March 2020 lies inside the ten seeded years, so the read returns about 31 days of rows.
    const data::Rows month = db.query(QStringLiteral("Select * from logs where data >= :idata and data <= :fdata "
                                                     "order by data desc, hora desc"),
                                      {{QStringLiteral("idata"), QDate(2020, 3, 1)},
                                       {QStringLiteral("fdata"), QDate(2020, 3, 31)}});
    out << "read a month (" << month.size() << " rows) in " << timer.elapsed() << " ms\n";

    timer.restart();
    const int lookups = 5000;
    qint64 found = 0;
    // The query text stays the same and only its parameter changes. After 3650 lookups the days
    // start over from the first one.
    for (int i = 0; i < lookups; ++i)
        found += db.scalarInt(QStringLiteral("select count(*) from logs where data = :d"),
                              {{QStringLiteral("d"), QDate(2016, 1, 1).addDays(i % 3650)}});
    const double lookupMs = timer.elapsed();
    // Microseconds per lookup are the total milliseconds times 1000 divided by 5000.
    out << lookups << " indexed lookups in " << lookupMs << " ms (" << QString::number(lookupMs * 1000 / lookups, 'f', 1)
        << " us each, " << found << " rows counted)\n";
    out << "peak memory " << bench::peakMemoryKb() / 1024 << " MB\n";
    return 0;
}

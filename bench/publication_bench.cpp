// Writes the Internet publication of the newest N requisitions of a seeded laboratory,
// released for it (run it on a copy: it changes LIBERADO), for each N given (a day's work
// is a few hundred), and prints the time, the peak memory and the file size of each. The
// document is written one requisition at a time, so the peak should not follow N.
//
// usage: publication_bench <database file of bench/seed> [N...]

#include "ProcessMemory.h"

#include "data/Db.h"
#include "network/Publication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: publication_bench <database> [days...]\n");
        return 2;
    }
    data::ConnectionSettings settings;
    settings.database = QString::fromLocal8Bit(argv[1]);
    settings.user = QStringLiteral("SYSDBA");
    settings.password = QStringLiteral("masterkey");
    data::Db db(settings);
    QList<int> counts;
    for (int i = 2; i < argc; ++i)
        counts.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (counts.isEmpty())
        counts = {300, 3000};
    const qint64 total = db.scalarInt(QStringLiteral("select count(*) from paciente"));
    const qint64 lastId = db.scalarInt(QStringLiteral("select max(id) from paciente"));
    std::printf("requisitions in the laboratory: %lld\n", total);
    QTemporaryDir folder;
    for (int n : counts) {
        db.exec(QStringLiteral("update paciente set liberado = 'N' where liberado = 'S'"));
        db.exec(QStringLiteral("update paciente set liberado = 'S' where id > :vdesde"), {{QStringLiteral("vdesde"), lastId - n}});
        const network::Publication publication(db, QStringLiteral("BNCH"), folder.path());
        bench::resetPeakMemory();
        const long before = bench::currentMemoryKb();
        QElapsedTimer timer;
        timer.start();
        const int written = publication.build(QDateTime::currentDateTime());
        const qint64 ms = timer.elapsed();
        std::printf("newest %d: %d requisitions, %lld ms, %.1f ms per requisition, file %lld KB, "
                    "memory before %ld KB, peak %ld KB\n",
                    n, written, ms, written ? double(ms) / written : 0.0, QFileInfo(publication.filePath()).size() / 1024,
                    before, bench::peakMemoryKb());
    }
    return 0;
}

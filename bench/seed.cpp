// Fills a database with a laboratory of N requisitions for measuring the reception on it
// (see ReceptionSeed.h), or reuses the one already made.
//
//   seed N [folder]    (folder: $KESTROVA_BENCH_DIR or the user's cache folder)
#include "ReceptionSeed.h"

#include "common/UserError.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int requisitions = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (requisitions <= 0) {
        out << "usage: seed N [folder]\n";
        return 2;
    }
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : bench::ReceptionSeed::defaultFolder();
    try {
        out << bench::ReceptionSeed::database(folder, requisitions, out) << "\n";
    } catch (const common::UserError &e) {
        out << e.text() << "\n";
        return 1;
    }
    return 0;
}

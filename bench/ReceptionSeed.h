#pragma once

#include <QString>

class QTextStream;

namespace bench {

// A laboratory with years of reception work, for measuring the reception on it: the
// demonstration catalog, people who come back (about three visits each over ten years),
// requisitions with 3 to 12 of the catalog's exams and their result lines, priced by
// their plan, paid with their cash entry (the newest few still open). Also a user "ANA"
// with every right and a group "BANCADA 20" of twenty exams.
class ReceptionSeed
{
public:
    // The database file of a laboratory with that many requisitions in folder, made now
    // when the folder has none. The file is written under another name and takes its
    // own only when complete, so an interrupted seed is started over, never measured.
    static QString database(const QString &folder, int requisitions, QTextStream &progress);

    // $KESTROVA_BENCH_DIR, or a folder in the user's cache.
    static QString defaultFolder();

    static QString benchGroup() { return QStringLiteral("BANCADA 20"); }

    // The two laboratories a benchmark compares, "program [small [large]]" (10000 and
    // 1000000 requisitions by default), made now when missing.
    struct Pair
    {
        int small = 10000, large = 1000000;
        QString smallFile, largeFile;
    };
    static Pair fromArguments(int argc, char **argv, QTextStream &progress);

private:
    static void fill(const QString &file, int requisitions, QTextStream &progress);
};

} // namespace bench

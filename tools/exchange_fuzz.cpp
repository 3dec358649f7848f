// exchange_fuzz: a seeded mutator over the exchange fixtures, run by hand, never by CI.
//
//     build/tools/exchange_fuzz [seconds=120] [seed=1] [fixtures=tests/fixtures/exchange]
//
// Takes the support laboratories' and the analysers' result files of the fixtures, mutates
// them (bytes flipped, dropped, repeated, cut short, markup and entities inserted, values
// lengthened, deep nesting) and feeds each one to the readers alone and, now and then, to a
// whole import on an embedded database. Checks that nothing crashes, that no input takes
// longer than five seconds, and that a refused file changes nothing: the result lines and
// the staging tables are the same before and after. Exits 1 at the first broken rule,
// leaving the input in the current folder as exchange_fuzz_failure.xml.

#include "exchange/InstrumentResultReader.h"
#include "exchange/InstrumentService.h"
#include "exchange/SupportLabService.h"
#include "exchange/XmlTree.h"

#include "common/SilentDialogs.h"
#include "common/UserError.h"
#include "data/DatabaseSetup.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

using namespace exchange;

namespace {

// Holds one Mersenne Twister seeded from the command line, so a given seed replays the same
// sequence of picks and mutations, which is what lets a failure reported with its seed be
// reproduced. pick, mutate and fragment all draw from this one generator, so adding or reordering
// a call to pick changes every later input.
class Mutator
{
public:
    explicit Mutator(unsigned seed) : m_random(seed) {}

    // Returns a uniform integer in 0..n-1, or 0 when n is zero or negative, so callers can pass a
    // size without guarding it; for example, pick(4) gives 0, 1, 2 or 3.
    int pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    QByteArray mutate(QByteArray bytes)
    {
        // One to four edits are made per input, and the loop stops early once an edit has emptied
        // the bytes, because later edits would have no position to work on.
        const int rounds = 1 + pick(4);
        for (int i = 0; i < rounds && !bytes.isEmpty(); ++i) {
            const int at = pick(int(bytes.size()));
            // at lies in 0..size-1 and length in 1..min(64, size-at), so with a 10-byte input and
            // at=7 the length is 1 to 3 and never reaches past the end.
            const int length = 1 + pick(qMin<int>(64, int(bytes.size()) - at));
            // Eight outcomes: 0 to 6 are named cases and 7 falls to default, which overwrites
            // length bytes at at with a slice from a random position; near the end, mid returns
            // fewer bytes, so the replacement can shorten the input.
            switch (pick(8)) {
            case 0: bytes[at] = char(pick(256)); break;
            case 1: bytes.remove(at, length); break;
            // Repeats the run that starts at at, right where it stood.
            case 2: bytes.insert(at, bytes.mid(at, length)); break;
            // Cuts the input at at; when at is 0 the input becomes empty and no further rounds
            // run.
            case 3: bytes.truncate(at); break;
            case 4: bytes.insert(at, fragment()); break;
            // Lengthens a value by 100 to 499 copies of one of four characters.
            case 5: bytes.insert(at, QByteArray(100 + pick(400), "9<&x"[pick(4)])); break;
            // Adds 20 to 79 unclosed opening tags for deep nesting.
            case 6: bytes.insert(at, QByteArray("<a>").repeated(20 + pick(60))); break;
            default: bytes.replace(at, length, bytes.mid(pick(int(bytes.size())), length)); break;
            }
        }
        return bytes;
    }

private:
    // Returns one piece of markup, entity, character reference or stray byte, chosen at random
    // from a list that is built once, on first use.
    QByteArray fragment()
    {
        // The NUL fragment is given an explicit length because a QByteArray built from a plain
        // literal stops at the first zero byte.
        static const QList<QByteArray> fragments{
            "<", ">", "&", "&amp;", "&#0;", "&#x110000;", "&lt;", "\"", "'", "]]>", "<![CDATA[x]]>", "<!-- -->", "\xff\xfe",
            QByteArray("\0", 1), "<?xml version=\"1.0\"?>", "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">]>",
            "<!DOCTYPE r SYSTEM \"file:///etc/passwd\">", "&a;", "<Principal>", "</Principal>", "<Secao><Codigo>GLU</Codigo><Valor>1</Valor></Secao>",
            "<resultado linharesultado=\"1\" resultado=\"5\"/>", "xmlns:a=\"u\"", "\xc3\xa9", "\xe9"};
        return fragments.at(pick(int(fragments.size())));
    }

    std::mt19937 m_random;
};

// The result lines and both staging tables, as one digest.
QByteArray fingerprint(data::Db &db)
{
    // Each cell is followed by '|' so that neighbouring values cannot merge into the same bytes
    // ("1","23" against "12","3"). Every query has an ORDER BY, so row order is fixed and equal
    // digests mean that the hashed columns are unchanged.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &sql : {QStringLiteral("select id, resultado from result order by id"),
                               QStringLiteral("select codigo_int, cexame, linha, resultado from scamilo order by 1, 2, 3, 4"),
                               QStringLiteral("select id, obs from resultdia order by id")}) {
        const data::Rows rows = db.query(sql);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.columnCount(); ++c)
                hash.addData(rows.text(r, rows.columns().at(c)).toUtf8() + '|');
    }
    return hash.result();
}

// Writes the input to the current folder when the file can be opened, prints the reason with the
// seed, and exits with 1. It never returns, so callers need no code after it.
[[noreturn]] void fail(const char *what, const QByteArray &input, unsigned seed)
{
    QFile out(QStringLiteral("exchange_fuzz_failure.xml"));
    if (out.open(QIODevice::WriteOnly))
        out.write(input);
    std::fprintf(stderr, "%s (seed %u); input left in exchange_fuzz_failure.xml\n", what, seed);
    std::exit(1);
}

// Gives the new database a user, a post, two exams and three patients. For each patient and exam
// it adds one resultdia row and its result lines, one for GLI and two for HEM, so that imports
// have rows to match and the fingerprint has rows to compare.
void seed(data::Db &db)
{
    db.exec(QStringLiteral("insert into senhas (usuario, nome, resultado, mapas) values ('FUZZ', 'FUZZ', 'S', 'S')"));
    // "update or insert ... matching" keeps this step working whether or not prepare already
    // created the post.
    db.exec(QStringLiteral("update or insert into posto (co_posto, no_posto, codposto) values ('001', 'CENTRAL', 1) matching (co_posto)"));
    db.exec(QStringLiteral("insert into exame (c_exame, nome, codalvaro, coddb) values ('GLI', 'GLICOSE', 'GLICO', 'GLIDB')"));
    db.exec(QStringLiteral("insert into exame (c_exame, nome, codalvaro, coddb) values ('HEM', 'HEMOGRAMA', 'HEMOG', 'HEMDB')"));
    for (const QString &code : {QStringLiteral("001-0000000001"), QStringLiteral("001-0000000002"), QStringLiteral("001-0000012345")}) {
        db.exec(QStringLiteral("insert into paciente (codigo_int, nome) values (:c, 'FUZZ')"), {{QStringLiteral("c"), code}});
        for (const QString &exam : {QStringLiteral("GLI"), QStringLiteral("HEM")}) {
            db.exec(QStringLiteral("insert into resultdia (codigo_int, c_exame, dep) values (:c, :e, 'P')"),
                    {{QStringLiteral("c"), code}, {QStringLiteral("e"), exam}});
            // Each key holds three fields split by '|'. The first goes to alvaro and camilo, the
            // second to db and pardini, and the third to interface; "2|HT|HCT" gives 2, HT and
            // HCT.
            const QStringList keys = exam == u"GLI" ? QStringList{QStringLiteral("1|GLI|GLU")}
                                                    : QStringList{QStringLiteral("1|HB|HGB"), QStringLiteral("2|HT|HCT")};
            for (const QString &k : keys)
                db.exec(QStringLiteral("insert into result (codigo_int, c_exame, alvaro, camilo, db, pardini, interface) "
                                       "values (:c, :e, :a, :a, :d, :d, :i)"),
                        {{QStringLiteral("c"), code}, {QStringLiteral("e"), exam}, {QStringLiteral("a"), k.section(u'|', 0, 0)},
                         {QStringLiteral("d"), k.section(u'|', 1, 1)}, {QStringLiteral("i"), k.section(u'|', 2, 2)}});
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The arguments are positional: seconds, seed, fixtures folder. A value that is not a number
    // becomes 0, so "abc" for seconds ends the loop at once.
    const int seconds = args.size() > 1 ? args.at(1).toInt() : 120;
    const unsigned seedValue = args.size() > 2 ? args.at(2).toUInt() : 1;
    const QString fixtures = args.size() > 3 ? args.at(3) : QStringLiteral("tests/fixtures/exchange");

    // Each fixture is paired with the support lab whose reader takes it. nullopt marks analyser
    // files, which go to the instrument reader and service instead. The indices line up with
    // originals.
    const struct { QString file; std::optional<SupportLab> lab; } sources[] = {
        {QStringLiteral("alvaro_resultados.xml"), SupportLab::Alvaro},
        {QStringLiteral("db_resultados.xml"), SupportLab::Db},
        {QStringLiteral("pardini_resultados.xml"), SupportLab::Pardini},
        {QStringLiteral("camilo_resultados.xml"), SupportLab::Camilo},
        {QStringLiteral("equipamento/1000001234521_GLI.xml"), std::nullopt},
        {QStringLiteral("equipamento/1000001234521_HEM.xml"), std::nullopt}};
    // Fixtures are read once, and each mutation starts from an untouched copy, so edits never pile
    // up across iterations. A missing fixture exits with 2, which keeps setup trouble apart from a
    // broken rule (exit 1).
    QList<QByteArray> originals;
    for (const auto &s : sources) {
        QFile f(QDir(fixtures).filePath(s.file));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
            return 2;
        }
        originals << f.readAll();
    }

    // The database, and every exchange folder below, live in a temporary folder that is removed
    // when dir goes out of scope.
    QTemporaryDir dir;
    data::ConnectionSettings settings;
    settings.database = QDir(dir.path()).filePath(QStringLiteral("fuzz.fdb"));
    settings.user = QStringLiteral("SYSDBA");
    data::Db db(settings);
    data::InitialValues initial;
    initial.templateFolder = QStringLiteral("relatorios/");
    initial.backupFile = QStringLiteral("backup/KESTROVAFB17.FBK");
    data::DatabaseSetup::prepare(db, initial);
    seed(db);
    common::SilentDialogs dialogs(true);
    session::Session session(db, dialogs);
    // The user FUZZ is the row that seed put into senhas. The laboratory and the rights are loaded
    // after setUser.
    session.setUser(QStringLiteral("FUZZ"), QStringLiteral("FUZZ"));
    session.loadLaboratory();
    session.loadRights();
    const ExchangeFolders folders(QDir(dir.path()).filePath(QStringLiteral("raiz")));
    SupportLabService labs(session, folders);
    InstrumentService instruments(session, folders);

    Mutator mutator(seedValue);
    qint64 parsed = 0, imports = 0, refused = 0, slowest = 0;
    QElapsedTimer total, one;
    // Every read and every import of one input ends within five seconds (the machine may be busy; a hang never ends).
    auto check = [&](qint64 elapsed, const QByteArray &input) {
        slowest = qMax(slowest, elapsed);
        if (elapsed > 5000)
            fail("one input took more than five seconds", input, seedValue);
    };
    total.start();
    // The 64-bit literal keeps seconds*1000 from overflowing int when many seconds are given.
    while (total.elapsed() < seconds * 1000ll) {
        const int which = mutator.pick(int(std::size(sources)));
        const QByteArray input = mutator.mutate(originals.at(which));
        one.start();
        // A UserError counts as an ordinary refusal of bad input. Any other std::exception breaks
        // the rule and ends the run.
        try { // the readers alone
            const XmlElement root = XmlTree::parse(input, QStringLiteral("fuzz"));
            if (sources[which].lab)
                SupportLabService::readResults(*sources[which].lab, root);
            else
                InstrumentResultReader::read(root);
        } catch (const common::UserError &) {
        } catch (const std::exception &e) {
            fail(e.what(), input, seedValue);
        }
        ++parsed;
        check(one.elapsed(), input);
        // Only every 20th input, such as the 20th, 40th and 60th, also goes through a whole
        // import, which touches files and the database.
        if (parsed % 20 == 0) { // a whole import on the database
            // The digest is taken before the import so that a refusal can be shown to have changed
            // nothing.
            const QByteArray before = fingerprint(db);
            ++imports;
            one.start();
            try {
                if (sources[which].lab) {
                    // The mutated bytes go where the lab service reads its result file, after its
                    // folder is created. A short write exits with 2, since that is a setup
                    // problem.
                    QDir().mkpath(QFileInfo(folders.resultFile(*sources[which].lab)).absolutePath());
                    QFile f(folders.resultFile(*sources[which].lab));
                    if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
                        return 2;
                    f.close();
                    labs.importResults(*sources[which].lab);
                    check(one.elapsed(), input);
                } else {
                    QDir().mkpath(folders.instrumentResultFolder());
                    const QString path = QDir(folders.instrumentResultFolder()).filePath(QStringLiteral("amostra.xml"));
                    QFile f(path);
                    if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
                        return 2;
                    f.close();
                    // The analyser service reports bad files in out.failed rather than throwing. A
                    // refused file must still be at path, and it is then deleted so the next
                    // import does not meet it again.
                    const InstrumentImportOutcome out = instruments.receiveResults();
                    check(one.elapsed(), input);
                    if (out.failed > 0) {
                        if (!QFile::exists(path))
                            fail("a refused analyser file was moved", input, seedValue);
                        QFile::remove(path);
                        if (fingerprint(db) != before)
                            fail("a refused analyser file changed the database", input, seedValue);
                        ++refused;
                    }
                }
            } catch (const common::UserError &) {
                // A UserError from either service is a refusal: it is timed like a success, and
                // the database must still match the earlier digest.
                check(one.elapsed(), input);
                ++refused;
                if (fingerprint(db) != before)
                    fail("a refused result file changed the database", input, seedValue);
            } catch (const std::exception &e) {
                fail(e.what(), input, seedValue);
            }
        }
    }
    // Reached only when the time runs out with every rule kept.
    std::printf("%lld inputs read, %lld whole imports (%lld refused), slowest %lld ms, seed %u: no crash, no hang, "
                "nothing changed by a refused file\n",
                parsed, imports, refused, slowest, seedValue);
    return 0;
}

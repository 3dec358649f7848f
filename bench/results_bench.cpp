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

// The columns of table but its generated key, as a select list where the named columns
// take a parameter instead.
QString copiedColumns(data::Db &db, const QString &table, const QStringList &replaced, QString *columns)
{
    const data::Rows fields = db.query(QStringLiteral(
        "select trim(rdb$field_name) as name from rdb$relation_fields where rdb$relation_name = :t "
        "and rdb$field_name <> 'ID' and rdb$update_flag = 1 order by rdb$field_position"), {{QStringLiteral("t"), table}});
    QStringList names, select;
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = fields.text(i, QStringLiteral("NAME"));
        if (name == QStringLiteral("NOME_ORDEM"))
            continue; // kept by the table's trigger
        names << name;
        select << (replaced.contains(name) ? QLatin1Char(':') + name.toLower() : name);
    }
    *columns = names.join(QStringLiteral(", "));
    return select.join(QStringLiteral(", "));
}

// The busy day: copies of the newest paid requisitions, their exams and lines, dated that
// day. Made once per laboratory.
void ensureBusyDay(data::Db &db)
{
    // The seeded user works at the reception; releasing asks for the results right too.
    db.exec(QStringLiteral("update senhas set lib_resultado = 'S' where usuario = 'ANA'"));
    const data::Rows present = db.query(QStringLiteral("select count(*) as n from paciente where d_cadastro = :d"),
                                        {{QStringLiteral("d"), kBusyDay}});
    if (present.value(0, QStringLiteral("N")).toInt() >= kBusyDayRequisitions)
        return;
    const data::Rows sources = db.query(QStringLiteral(
        "select first %1 codigo_int from paciente where pago = 'SIM' order by d_cadastro desc, codigo_int desc")
                                            .arg(kBusyDayRequisitions));
    QString pacienteColumns, resultdiaColumns, resultColumns;
    const QString paciente = copiedColumns(db, QStringLiteral("PACIENTE"),
                                           {QStringLiteral("CODIGO_INT"), QStringLiteral("D_CADASTRO"),
                                            QStringLiteral("LIBERADO"), QStringLiteral("IMPRESSO")},
                                           &pacienteColumns);
    const QString resultdia = copiedColumns(db, QStringLiteral("RESULTDIA"),
                                            {QStringLiteral("CODIGO_INT"), QStringLiteral("DATA")}, &resultdiaColumns);
    const QString result = copiedColumns(db, QStringLiteral("RESULT"),
                                         {QStringLiteral("CODIGO_INT"), QStringLiteral("DATA")}, &resultColumns);
    data::Transaction tx(db);
    tx.exec(QStringLiteral("delete from result where codigo_int starting with 'DIA-'"));
    tx.exec(QStringLiteral("delete from resultdia where codigo_int starting with 'DIA-'"));
    tx.exec(QStringLiteral("delete from paciente where codigo_int starting with 'DIA-'"));
    for (int i = 0; i < sources.size(); ++i) {
        const QString copy = QStringLiteral("DIA-%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        const QVariantMap params{{QStringLiteral("src"), sources.text(i, QStringLiteral("CODIGO_INT"))},
                                 {QStringLiteral("codigo_int"), copy},
                                 {QStringLiteral("d_cadastro"), kBusyDay},
                                 {QStringLiteral("data"), kBusyDay},
                                 {QStringLiteral("liberado"), QVariant()},
                                 {QStringLiteral("impresso"), QVariant()}};
        const auto only = [&](const QStringList &names) {
            QVariantMap p{{QStringLiteral("src"), params.value(QStringLiteral("src"))}};
            for (const QString &n : names)
                p.insert(n, params.value(n));
            return p;
        };
        tx.exec(QStringLiteral("insert into paciente (%1) select %2 from paciente where codigo_int = :src")
                    .arg(pacienteColumns, paciente),
                only({QStringLiteral("codigo_int"), QStringLiteral("d_cadastro"), QStringLiteral("liberado"),
                      QStringLiteral("impresso")}));
        tx.exec(QStringLiteral("insert into resultdia (%1) select %2 from resultdia where codigo_int = :src order by id")
                    .arg(resultdiaColumns, resultdia),
                only({QStringLiteral("codigo_int"), QStringLiteral("data")}));
        tx.exec(QStringLiteral("insert into result (%1) select %2 from result where codigo_int = :src order by id")
                    .arg(resultColumns, result),
                only({QStringLiteral("codigo_int"), QStringLiteral("data")}));
    }
    tx.commit();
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

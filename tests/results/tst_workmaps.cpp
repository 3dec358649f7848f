/*
 * Checks the work maps two ways. First, WorkMapService::printJob runs one request per map kind,
 * and the rows dataset named by layoutOf is compared as short keys. Second, FrmMapa is driven by
 * its date field and buttons, and the print jobs that ScriptedDialogs records as previews are read
 * back. Bench builds one fixed day of sections, requisitions, exams and urine lines, so every map
 * reads the same data and expected lists can be written as keys. Refusals arrive as
 * common::UserError texts, compared with the service's nobody, noDate and Session::noAccess
 * messages.
 */
#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "results/WorkMapService.h"
#include "results/ui/FrmMapa.h"

#include "common/Formats.h"
#include "common/UserError.h"
#include "common/ui/DateField.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace results;
using Map = WorkMapService::Map;

namespace {

const QDate kDay(2026, 3, 2);

// A bench day: CARLOS (…01) has glucose and a blood count that day and a TSH added the
// next day; ANA (…02) has a urine exam printed on a page of its own (three lines, one a
// heading not shown), a urea and a TGO without a print mode and a creatinine released but marked in
// CAMPO1; BEATRIZ (…03) came the day before.
struct Bench
{
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};

    // MAPAS defaults to 'S'; needsTheRight passes 'N'.
    explicit Bench(const QString &mapas = u"S"_qs)
    {
        data::Db &db = database.db();
        db.exec(u"insert into senhas (usuario, nome, mapas) values ('ANA', 'ANA', :m)"_qs, {{u"m"_qs, mapas}});
        session.setUser(u"ANA"_qs, u"ANA"_qs);
        session.loadLaboratory();
        session.loadRights();
        // Three sections. The screen lists them by description from last to first: UROANÁLISE,
        // HEMATOLOGIA, BIOQUÍMICA.
        for (const auto &[code, name] : {std::pair{"BIO", "BIOQUÍMICA"}, std::pair{"HEM", "HEMATOLOGIA"}, std::pair{"URI", "UROANÁLISE"}})
            db.exec(u"insert into secao (c_secao, descricao) values (:c, :d)"_qs,
                    {{u"c"_qs, QString::fromUtf8(code)}, {u"d"_qs, QString::fromUtf8(name)}});
        const auto person = [&](int n, const char *name, const QDate &day) {
            db.exec(u"insert into paciente (codigo_int, nome, d_cadastro) values (:c, :n, :d)"_qs,
                    {{u"c"_qs, code(n)}, {u"n"_qs, QString::fromUtf8(name)}, {u"d"_qs, day}});
        };
        person(1, "CARLOS", kDay);
        person(2, "ANA", kDay);
        person(3, "BEATRIZ", kDay.addDays(-1));
        // The arguments are requisition, exam code, description, section, date, CAMPO4 and DEP.
        // The expected rows show that only CAMPO4 "0" counts as ordinary for the exam and section
        // maps, "1" feeds the Especial maps, and both null and "" leave an exam out of them.
        exam(1, "GLI", "GLICOSE", "BIO", kDay, "0", "P");
        exam(1, "HEMO", "HEMOGRAMA", "HEM", kDay, "0", "X");
        exam(1, "TSH", "TSH", "BIO", kDay.addDays(1), "0", "X");
        exam(2, "EAS", "URINA TIPO I", "URI", kDay, "1", "P");
        exam(2, "URE", "UREIA", "BIO", kDay, nullptr, "P");
        exam(2, "TGO", "TGO", "BIO", kDay, "", "X");
        // CRE is released ('X') but has CAMPO1 'X', which keeps it in Exames Pendentes. TGO, also
        // released, has an empty CAMPO1 and never shows there.
        exam(2, "CRE", "CREATININA", "BIO", kDay, "0", "X", "X");
        exam(3, "GLI", "GLICOSE", "BIO", kDay.addDays(-1), "0", "P");
        int controle = 0;
        for (const auto &[texto, aparece] : {std::pair{"Cor", 1}, std::pair{"EXAME FÍSICO", 0}, std::pair{"Densidade", 1}})
            db.exec(u"insert into result (codigo_int, c_exame, controle, texto, aparece) values (:c, 'EAS', :n, :t, :a)"_qs,
                    {{u"c"_qs, code(2)}, {u"n"_qs, ++controle}, {u"t"_qs, QString::fromUtf8(texto)}, {u"a"_qs, aparece}});
    }

    // Pads n to ten digits after "001-": code(2) = "001-0000000002". keys() relies on the last
    // digit being n.
    static QString code(int n) { return u"001-%1"_qs.arg(n, 10, 10, QLatin1Char('0')); }

    // A null campo4 is written as NULL and "" as an empty text, so the two unmarked print modes
    // differ in the database. campo1 defaults to "".
    void exam(int n, const char *exam, const char *name, const char *section, const QDate &day, const char *campo4,
              const char *dep, const char *campo1 = "")
    {
        database.db().exec(u"insert into resultdia (codigo_int, c_exame, descricao, c_secao, data, campo4, dep, campo1) "
                           "values (:c, :e, :d, :s, :dt, :c4, :dep, :c1)"_qs,
                           {{u"c"_qs, code(n)},
                            {u"e"_qs, QString::fromLatin1(exam)},
                            {u"d"_qs, QString::fromLatin1(name)},
                            {u"s"_qs, QString::fromLatin1(section)},
                            {u"dt"_qs, day},
                            {u"c4"_qs, campo4 ? QVariant(QString::fromLatin1(campo4)) : QVariant()},
                            {u"dep"_qs, QString::fromLatin1(dep)},
                            {u"c1"_qs, QString::fromLatin1(campo1)}});
    }
};

// Each printed row as "requisition/exam" ("2/EAS/Cor" for a result line, "1" for a
// requisition alone), the requisition by the last digit of its code.
QStringList keys(const data::Rows &rows)
{
    QStringList out;
    for (int r = 0; r < rows.size(); ++r) {
        QString key = rows.text(r, u"CODIGO_INT"_qs).right(1);
        if (rows.indexOf(u"C_EXAME"_qs) >= 0)
            key += u'/' + rows.text(r, u"C_EXAME"_qs);
        if (rows.indexOf(u"TEXTO"_qs) >= 0)
            key += u'/' + rows.text(r, u"TEXTO"_qs);
        out << key;
    }
    return out;
}

// The bench day as text in the application's date format, used where a map's date is typed whole.
const QString kTyped = common::formatDate(kDay);

} // namespace

class TestWorkMaps : public QObject
{
    Q_OBJECT
private slots:
    // Every map's selection on the bench day, and when it refuses instead of printing.
    void maps_data()
    {
        QTest::addColumn<int>("map");
        QTest::addColumn<QString>("typedDate");
        QTest::addColumn<QString>("typedEnd");
        QTest::addColumn<QString>("section");
        // A requisition of 0 leaves codigoInt empty. Por Paciente then gives an empty preview
        // without refusing, while Especial Pac refuses with nobody.
        QTest::addColumn<int>("requisition"); // selected in the day list; 0: none
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("refusal");
        // An empty text stands for no section, no end date and no refusal.
        const QString none;
        const QString nobody = WorkMapService::nobody();
        const QString noDate = WorkMapService::noDate();
        // Returns a pointer to the new row's data so each *row(...) can go on streaming the
        // remaining columns; the map goes in as an int because the column is int.
        const auto row = [](const char *name, Map map) { return &(QTest::newRow(name) << int(map)); };

        *row("Por Exame without a section covers every section of the day, ordinary exams only", Map::PorExame)
            << kTyped << none << none << 0 << QStringList{u"2/CRE"_qs, u"1/GLI"_qs, u"1/HEMO"_qs} << none;
        *row("Por Exame after a section was chosen keeps to it", Map::PorExame)
            << kTyped << none << u"HEM"_qs << 0 << QStringList{u"1/HEMO"_qs} << none;
        *row("Por Exame on a day without exams", Map::PorExame)
            << u"10/03/2026"_qs << none << none << 0 << QStringList{} << nobody;
        *row("Por Exame with an incomplete date", Map::PorExame)
            << u"02/03/20  "_qs << none << none << 0 << QStringList{} << noDate;
        *row("Por Exame with the empty mask", Map::PorExame)
            << u"  /  /    "_qs << none << none << 0 << QStringList{} << noDate;
        *row("Por Exame with an impossible date", Map::PorExame)
            << u"31/02/2026"_qs << none << none << 0 << QStringList{} << noDate;
        *row("Por Seção prints the chosen section", Map::PorSecao)
            << kTyped << none << u"BIO"_qs << 0 << QStringList{u"2/CRE"_qs, u"1/GLI"_qs} << none;
        *row("Por Seção with a section without exams that day", Map::PorSecao)
            << kTyped << none << u"URI"_qs << 0 << QStringList{} << nobody;
        *row("Paciente X Dia by requisition, then section and description", Map::PacienteXDia)
            << kTyped << none << u"HEM"_qs << 0 << QStringList{u"1/GLI"_qs, u"1/HEMO"_qs, u"2/CRE"_qs} << none;
        *row("Por Paciente prints the requisition's exams of every date", Map::PorPaciente)
            << kTyped << none << none << 1 << QStringList{u"1/GLI"_qs, u"1/HEMO"_qs, u"1/TSH"_qs} << none;
        *row("Por Paciente without a requisition is an empty preview", Map::PorPaciente)
            << kTyped << none << none << 0 << QStringList{} << none;
        *row("Por Paciente still asks for a date", Map::PorPaciente)
            << u"  /  /    "_qs << none << none << 1 << QStringList{} << noDate;
        *row("Por Paciente x Dia: the day's requisitions' ordinary exams of any date", Map::PorPacienteXDia)
            << kTyped << none << none << 0 << QStringList{u"1/GLI"_qs, u"1/HEMO"_qs, u"1/TSH"_qs, u"2/CRE"_qs} << none;
        *row("Por Paciente x Dia on an empty day is an empty preview", Map::PorPacienteXDia)
            << u"10/03/2026"_qs << none << none << 0 << QStringList{} << none;
        *row("Especial Dia: the shown lines of the exams on a page of their own", Map::EspecialDia)
            << kTyped << none << none << 0 << QStringList{u"2/EAS/Cor"_qs, u"2/EAS/Densidade"_qs} << none;
        *row("Especial Dia the day before has none", Map::EspecialDia)
            << u"01/03/2026"_qs << none << none << 0 << QStringList{} << nobody;
        *row("Especial Pac of the selected requisition", Map::EspecialPac)
            << kTyped << none << none << 2 << QStringList{u"2/EAS/Cor"_qs, u"2/EAS/Densidade"_qs} << none;
        *row("Especial Pac with nothing selected (an empty day list)", Map::EspecialPac)
            << kTyped << none << none << 0 << QStringList{} << nobody;
        *row("Cód. Barra: the requisitions registered that day", Map::CodBarra)
            << kTyped << none << none << 0 << QStringList{u"1"_qs, u"2"_qs} << none;
        *row("Cód. Barra on a day without requisitions", Map::CodBarra)
            << u"10/03/2026"_qs << none << none << 0 << QStringList{} << nobody;
        *row("Exames Pendentes: pending or marked in CAMPO1, by date", Map::Pendentes)
            << u"01/03/2026"_qs << kTyped << none << 0
            << QStringList{u"3/GLI"_qs, u"1/GLI"_qs, u"2/CRE"_qs, u"2/URE"_qs, u"2/EAS"_qs} << none;
        *row("Exames Pendentes of one day", Map::Pendentes)
            << kTyped << kTyped << none << 0 << QStringList{u"1/GLI"_qs, u"2/CRE"_qs, u"2/URE"_qs, u"2/EAS"_qs} << none;
        *row("Exames Pendentes without Data final", Map::Pendentes)
            << kTyped << u"  /  /    "_qs << none << 0 << QStringList{} << noDate;
        *row("Exames Pendentes without Data inicial", Map::Pendentes)
            << u"  /  /    "_qs << kTyped << none << 0 << QStringList{} << noDate;
        *row("Exames Pendentes with the dates swapped", Map::Pendentes)
            << kTyped << u"01/03/2026"_qs << none << 0 << QStringList{} << nobody;
    }
    void maps()
    {
        QFETCH(int, map);
        QFETCH(QString, typedDate);
        QFETCH(QString, typedEnd);
        QFETCH(QString, section);
        QFETCH(int, requisition);
        QFETCH(QStringList, rows);
        QFETCH(QString, refusal);
        Bench bench;
        WorkMapService::Request request;
        request.map = Map(map);
        request.typedDate = typedDate;
        request.typedEnd = typedEnd;
        request.section = section;
        // A requisition number n selects code(n); 0 selects none.
        request.codigoInt = requisition > 0 ? Bench::code(requisition) : QString();
        // The layout names the rows and laboratory datasets for this map and says whether its
        // template takes the typed date.
        const WorkMapService::Layout layout = WorkMapService::layoutOf(request.map);
        QString refused;
        reports::PrintJob job;
        try {
            // A refusal throws before job is assigned, so job stays default-constructed and its
            // rows compare as an empty list.
            job = WorkMapService(bench.session).printJob(request);
        } catch (const common::UserError &e) {
            refused = e.text();
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(keys(job.datasets.value(layout.rowsDataset)), rows);
        if (refusal.isEmpty()) {
            // A printed job carries exactly one laboratory record.
            QCOMPARE(job.datasets.value(layout.labDataset).size(), 1);
            // vdata: the date as typed, as a quoted text, for the two templates that take it.
            QCOMPARE(job.variables.value(u"vdata"_qs).toString(), layout.typedDate ? u'\'' + typedDate + u'\'' : QString());
        }
    }

    // A typed date with a quote in it reaches the template as one quoted text.
    void quotedDate()
    {
        QCOMPARE(WorkMapService::quotedDate(u"02/03/2026"_qs), u"'02/03/2026'"_qs);
        // A quote inside the text is doubled before the whole is quoted: "0'/03/2026" becomes
        // "'0''/03/2026'".
        QCOMPARE(WorkMapService::quotedDate(u"0'/03/2026"_qs), u"'0''/03/2026'"_qs);
    }

    // Maps are for users with MAPAS, whoever opened the screen.
    void needsTheRight()
    {
        // MAPAS 'N'. The request carries only a date, with the map left at its default, so the
        // refusal comes from the right before any map is chosen.
        Bench bench(u"N"_qs);
        WorkMapService::Request request;
        request.typedDate = kTyped;
        QString refused;
        try {
            WorkMapService(bench.session).printJob(request);
        } catch (const common::UserError &e) {
            refused = e.text();
        }
        QCOMPARE(refused, session::Session::noAccess());
    }

    // The day list follows the date field: nothing while a date is still being typed,
    // the day's requisitions by name once it is whole, and a click lists one's exams.
    void dayList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        // Names are sorted, ANA before CARLOS. BEATRIZ, registered the day before, is not listed.
        QTest::newRow("a whole date") << u"02032026"_qs << QStringList{u"ANA"_qs, u"CARLOS"_qs};
        QTest::newRow("an incomplete date is not searched yet") << u"020320"_qs << QStringList{};
        QTest::newRow("an impossible date is not searched") << u"31022026"_qs << QStringList{};
        QTest::newRow("a day without requisitions") << u"10032026"_qs << QStringList{};
    }
    void dayList()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        Bench bench;
        FrmMapa screen(bench.session);
        screen.show();
        auto *date = child<DateField>(&screen, "edData");
        // The field opens blank, unlike FrmResultdia's, so the list starts empty.
        QVERIFY(date->isBlank()); // no date filled in on opening
        auto *day = child<QTableView>(&screen, "gridDia");
        QCOMPARE(day->model()->rowCount(), 0);
        // The previous day first, so that a date left incomplete must empty the list.
        QTest::keyClicks(date, u"01032026"_qs);
        // The previous day lists only BEATRIZ.
        QCOMPARE(day->model()->rowCount(), 1);
        date->clear();
        QTest::keyClicks(date, typed);
        QStringList got;
        for (int r = 0; r < day->model()->rowCount(); ++r)
            got << day->model()->index(r, 2).data().toString();
        QCOMPARE(got, names);
        // None of these dates, incomplete or impossible included, shows a message: the list just
        // stays empty.
        QCOMPARE(bench.dialogs.texts(), QStringList{});
        if (names.isEmpty())
            return;
        auto *exams = child<QTableView>(&screen, "gridExames");
        // Row 1 is CARLOS (ANA is row 0). His exams include TSH of the next day, so the exam list
        // is not limited to the typed day.
        QTest::mouseClick(day->viewport(), Qt::LeftButton, {}, day->visualRect(day->model()->index(1, 2)).center());
        QStringList examsOfCarlos;
        for (int r = 0; r < exams->model()->rowCount(); ++r)
            examsOfCarlos << exams->model()->index(r, 1).data().toString();
        // Column 1 of the exam grid holds the exam code.
        QCOMPARE(examsOfCarlos, (QStringList{u"GLI"_qs, u"HEMO"_qs, u"TSH"_qs}));
    }

    // The buttons as the staff press them: the date check, "Por Exame" over every section
    // until the section map chose one, and the two panels.
    void buttons()
    {
        Bench bench;
        FrmMapa screen(bench.session);
        screen.show();
        // Turns each recorded preview into "template:keys", skipping the laboratory dataset, which
        // is the one with a RELATORIOS column. It then clears the dialogs, so each call sees only
        // the previews since the last one.
        const auto previewed = [&] {
            QStringList out;
            for (const reports::PrintJob &job : bench.dialogs.previews)
                for (const data::Rows &rows : job.datasets)
                    if (rows.indexOf(u"RELATORIOS"_qs) < 0) // not the laboratory record
                        out << job.templatePath.section(u'/', -1) + u':' + keys(rows).join(u' ');
            bench.dialogs.clear();
            return out;
        };
        child<QPushButton>(&screen, "btnPorExame")->click();
        // On opening the date is blank, so the first press shows noDate and previews nothing.
        QCOMPARE(bench.dialogs.texts(), QStringList{WorkMapService::noDate()});
        QCOMPARE(previewed(), QStringList{});
        child<QPushButton>(&screen, "btnPorSecao")->click();
        QCOMPARE(bench.dialogs.texts(), QStringList{WorkMapService::noDate()});
        // Without a date the section panel does not open.
        QVERIFY(!child<QGroupBox>(&screen, "pnlSecao")->isVisible());
        bench.dialogs.clear();

        child<DateField>(&screen, "edData")->setDate(kDay);
        child<QPushButton>(&screen, "btnPorExame")->click();
        // With no section chosen yet, Por Exame covers every section's ordinary exams.
        QCOMPARE(previewed(), QStringList{u"frPorExames.fr3:2/CRE 1/GLI 1/HEMO"_qs});

        // The section panel lists the sections by description, last first.
        child<QPushButton>(&screen, "btnPorSecao")->click();
        QVERIFY(child<QGroupBox>(&screen, "pnlSecao")->isVisible());
        auto *sections = child<QComboBox>(&screen, "cbSecao");
        QCOMPARE(sections->count(), 3);
        QCOMPARE(sections->itemText(0), u"UROANÁLISE"_qs);
        sections->setCurrentIndex(sections->findData(u"HEM"_qs));
        child<QPushButton>(&screen, "btnImprimirSecao")->click();
        QCOMPARE(previewed(), QStringList{u"frPorSecao.fr3:1/HEMO"_qs});
        child<QPushButton>(&screen, "btnSairSecao")->click();
        QVERIFY(!child<QGroupBox>(&screen, "pnlSecao")->isVisible());
        // Closing the panel keeps HEM as the chosen section, so the next Por Exame prints only
        // HEMO.
        QCOMPARE(screen.chosenSection(), u"HEM"_qs);
        child<QPushButton>(&screen, "btnPorExame")->click();
        QCOMPARE(previewed(), QStringList{u"frPorExames.fr3:1/HEMO"_qs});

        // "Por Paciente" and "Especial Pac" take the requisition selected in the list (ANA first).
        child<QPushButton>(&screen, "btnPorPaciente")->click();
        // ANA, first in the list, is the selected requisition. Unlike Por Exame, this map includes
        // TGO, URE and EAS, whatever their print mode.
        QCOMPARE(previewed(), QStringList{u"frPac.fr3:2/CRE 2/TGO 2/URE 2/EAS"_qs});
        QCOMPARE(bench.dialogs.texts(), QStringList{});

        // The pending panel prints without the map's date and hides on "Sair".
        child<DateField>(&screen, "edData")->clear();
        child<QPushButton>(&screen, "btnPendentes")->click();
        QVERIFY(child<QGroupBox>(&screen, "pnlPendentes")->isVisible());
        child<QPushButton>(&screen, "btnImprimirPendentes")->click();
        // The panel's own dates are still blank, so printing is refused with noDate.
        QCOMPARE(bench.dialogs.texts(), QStringList{WorkMapService::noDate()});
        bench.dialogs.clear();
        child<DateField>(&screen, "edDataInicial")->setDate(kDay);
        child<DateField>(&screen, "edDataFinal")->setDate(kDay);
        child<QPushButton>(&screen, "btnImprimirPendentes")->click();
        // From kDay to kDay: GLI pending for CARLOS, and CRE (CAMPO1), URE and EAS for ANA.
        // BEATRIZ's GLI of the day before is left out.
        QCOMPARE(previewed(), QStringList{u"frPendente.fr3:1/GLI 2/CRE 2/URE 2/EAS"_qs});
        child<QPushButton>(&screen, "btnSairPendentes")->click();
        QVERIFY(!child<QGroupBox>(&screen, "pnlPendentes")->isVisible());

        // With the date cleared the list is empty: "Especial Pac" has no requisition.
        child<DateField>(&screen, "edData")->setDate(kDay.addDays(5));
        child<QPushButton>(&screen, "btnEspecialPac")->click();
        QCOMPARE(bench.dialogs.texts(), QStringList{WorkMapService::nobody()});
    }
};

QTEST_MAIN(TestWorkMaps)
#include "tst_workmaps.moc"

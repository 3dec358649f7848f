/*
 * Tests DemoLaboratory::create on fresh TestDatabase instances. dayOfWork checks the rows it
 * leaves (four requisitions, payment state, typed and computed results, cash entries, logs) and
 * that a second call adds nothing. ownLaboratoryRefused checks that a database already holding an
 * exam raises UserError and gets no patients. mapsOfTheDay prints each work map to PDF and checks
 * the text read back. Technician provides the logged-in session that WorkbenchService and
 * WorkMapService both take.
 */
#include "PdfText.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "demo/DemoLaboratory.h"
#include "results/WorkMapService.h"
#include "results/WorkbenchService.h"

#include "common/Formats.h"
#include "common/UserError.h"
#include "data/Db.h"
#include "reports/ReportBuilder.h"
#include "reports/TemplateInstaller.h"
#include "reports/engine/PdfExport.h"
#include "session/Session.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using demo::DemoLaboratory;
using Map = results::WorkMapService::Map;

namespace {

// A technician of the demonstration laboratory, who looks at the day on the workbench.
struct Technician
{
    // Declared before session so it is constructed first, because session is built with a
    // reference to it.
    ScriptedDialogs dialogs;
    session::Session session;

    // The user row is inserted before setUser, and the laboratory and rights are loaded after it,
    // so the session sees the user's resultado and mapas rights.
    explicit Technician(data::Db &db) : session(db, dialogs)
    {
        db.exec(u"insert into senhas (usuario, nome, resultado, mapas) values ('TEC', 'TEC', 'S', 'S')"_qs);
        session.setUser(u"TEC"_qs, u"TEC"_qs);
        session.loadLaboratory();
        session.loadRights();
    }
};

// Looks up a requisition by patient name; the four demonstration patients have distinct names.
QString codeOf(data::Db &db, const QString &name)
{
    return db.scalar(u"select codigo_int from paciente where nome = :n"_qs, {{u"n"_qs, name}}).toString();
}

// Finds a line by its text rather than its controle number, through the patient's requisition
// code.
QString result(data::Db &db, const QString &name, const QString &exam, const QString &line)
{
    return db.scalar(u"select resultado from result where codigo_int = :c and c_exame = :e and texto = :t"_qs,
                     {{u"c"_qs, codeOf(db, name)}, {u"e"_qs, exam}, {u"t"_qs, line}})
        .toString();
}

} // namespace

class TestDemoDay : public QObject
{
    Q_OBJECT
private slots:
    // Creating the demonstration laboratory leaves today's work on the workbench, as the
    // reception and the bench made it; a second run adds nothing.
    void dayOfWork()
    {
        TestDatabase database;
        data::Db &db = database.db();
        const QDate today = QDate::currentDate();
        const DemoLaboratory::Outcome first = DemoLaboratory::create(db, today);
        QVERIFY(first.exams > 0);
        // The demonstration day holds exactly four requisitions.
        QCOMPARE(first.requisitions, 4);

        Technician tec(db);
        const data::Rows day = results::WorkbenchService(tec.session).day(today);
        QCOMPARE(day.size(), 4);
        // One released and paid; one with every exam pending and a balance owed.
        QCOMPARE(db.scalarInt(u"select count(*) from paciente where liberado = 'S' and pago = 'SIM' and lancado = 'X'"_qs), 1);
        // The unfiltered liberado = 'S' lookup yields MARIA APARECIDA SANTOS's code, tying the one
        // released requisition to her.
        QCOMPARE(codeOf(db, u"MARIA APARECIDA SANTOS"_qs),
                 db.scalar(u"select codigo_int from paciente where liberado = 'S'"_qs).toString());
        const QString ana = codeOf(db, u"ANA CLARA FERREIRA"_qs);
        QCOMPARE(db.scalar(u"select pago from paciente where codigo_int = :c"_qs, {{u"c"_qs, ana}}).toString(), u"NÃO"_qs);
        // All three of ANA's exams are still pending.
        QCOMPARE(db.scalarInt(u"select count(*) from resultdia where codigo_int = :c and dep = 'P'"_qs, {{u"c"_qs, ana}}), 3);
        // The number of ANA's filled results equals the number of her lines whose define row has a
        // non-empty default, so nothing beyond those defaults has been typed.
        QCOMPARE(db.scalarInt(u"select count(*) from result where codigo_int = :c and trim(coalesce(resultado, '')) <> ''"_qs,
                              {{u"c"_qs, ana}}),
                 db.scalarInt(u"select count(*) from result r join define d on d.c_exame = r.c_exame and d.texto = r.texto "
                              "where r.codigo_int = :c and trim(coalesce(d.define, '')) <> ''"_qs,
                              {{u"c"_qs, ana}})); // only the defaults the ordering fills in
        // Prices from the plans' tables, the cash book holding what was received.
        QCOMPARE(db.scalarInt(u"select count(*) from paciente where coalesce(preco, 0) <= 0"_qs), 0);
        // ANA's cash credits total 20,00 although her requisition is marked as not paid.
        QCOMPARE(common::formatMoney(db.scalar(u"select sum(credito) from caixa where doc = :c"_qs, {{u"c"_qs, ana}}).toDouble()),
                 u"20,00"_qs);
        // CARLOS has no cash book entries at all.
        QCOMPARE(db.scalarInt(u"select count(*) from caixa where doc = :c"_qs,
                              {{u"c"_qs, codeOf(db, u"CARLOS EDUARDO LIMA"_qs)}}),
                 0);
        // Typed values and the lines computed from them.
        QCOMPARE(result(db, u"MARIA APARECIDA SANTOS"_qs, u"COL"_qs, u"LDL colesterol"_qs), u"131"_qs);
        QCOMPARE(result(db, u"MARIA APARECIDA SANTOS"_qs, u"COL"_qs, u"VLDL colesterol"_qs), u"33"_qs);
        QCOMPARE(result(db, u"JOÃO PEDRO OLIVEIRA"_qs, u"HEMO"_qs, u"VCM"_qs), u"89,2"_qs);
        QCOMPARE(result(db, u"JOÃO PEDRO OLIVEIRA"_qs, u"HEMO"_qs, u"Hemoglobina"_qs), u"13,8"_qs);
        QCOMPARE(db.scalarInt(u"select count(*) from logs where usuario = 'DEMO'"_qs) > 0, true);

        // The result row count is taken before the second create so that call can be shown to add
        // no lines.
        const qint64 rows = db.scalarInt(u"select count(*) from result"_qs);
        const DemoLaboratory::Outcome second = DemoLaboratory::create(db, today);
        QCOMPARE(second.exams, 0);
        QCOMPARE(second.requisitions, 0);
        QCOMPARE(results::WorkbenchService(tec.session).day(today).size(), 4);
        QCOMPARE(db.scalarInt(u"select count(*) from result"_qs), rows);
    }

    // A laboratory's own database gets no demonstration patients.
    void ownLaboratoryRefused()
    {
        TestDatabase database;
        data::Db &db = database.db();
        // One exam row is enough for create to treat the database as a laboratory's own and
        // refuse.
        db.exec(u"insert into exame (c_exame, nome) values ('GLI', 'GLICOSE')"_qs);
        QString refused;
        try {
            DemoLaboratory::create(db, QDate::currentDate());
        } catch (const common::UserError &e) {
            refused = e.text();
        }
        QCOMPARE(refused, DemoLaboratory::notDemonstration());
        // The refusal happens before any patient is inserted.
        QCOMPARE(db.scalarInt(u"select count(*) from paciente"_qs), 0);
    }

    // Every map of the demonstration day printed to PDF, read back with pdftotext. With
    // KESTROVA_MAPS_PDF_DIR set the PDFs stay there for looking at.
    void mapsOfTheDay_data()
    {
        QTest::addColumn<int>("map");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("patient"); // selected in the day list
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("absent");
        // Returns a pointer to the new data row so each row can be continued with *row(...) <<
        // ..., starting with the map as an int.
        const auto row = [](const char *name, Map map) { return &(QTest::newRow(name) << int(map)); };
        *row("frPorExames", Map::PorExame) << QString() << QString()
            << QStringList{u"MAPA DE TRABALHO - POR EXAMES"_qs, u"GLICOSE"_qs, u"HEMOGRAMA COMPLETO"_qs,
                           u"TSH - HORMÔNIO TIREOESTIMULANTE"_qs, u"MARIA APARECIDA SANTOS"_qs, u"CARLOS EDUARDO LIMA"_qs}
            << QStringList{u"URINA TIPO I"_qs};
        *row("frPorSecao", Map::PorSecao) << u"HEM"_qs << QString()
            << QStringList{u"HEMOGRAMA COMPLETO"_qs, u"JOÃO PEDRO OLIVEIRA"_qs, u"CARLOS EDUARDO LIMA"_qs}
            << QStringList{u"GLICOSE"_qs, u"MARIA APARECIDA SANTOS"_qs};
        *row("frPacxDia", Map::PacienteXDia) << QString() << QString()
            << QStringList{u"ANA CLARA FERREIRA"_qs, u"T4 LIVRE"_qs, u"JOÃO PEDRO OLIVEIRA"_qs, u"TGP (ALT)"_qs} << QStringList{};
        *row("frPac", Map::PorPaciente) << QString() << u"MARIA APARECIDA SANTOS"_qs
            << QStringList{u"MARIA APARECIDA SANTOS"_qs, u"COLESTEROL TOTAL E FRAÇÕES"_qs, u"GLICOSE"_qs}
            << QStringList{u"JOÃO PEDRO OLIVEIRA"_qs};
        *row("frPacdia", Map::PorPacienteXDia) << QString() << QString()
            << QStringList{u"CARLOS EDUARDO LIMA"_qs, u"PROTEÍNA C REATIVA"_qs, u"ANA CLARA FERREIRA"_qs}
            << QStringList{u"URINA TIPO I"_qs};
        *row("frEspdia", Map::EspecialDia) << QString() << QString()
            << QStringList{u"URINA TIPO I (EAS)"_qs, u"Densidade"_qs, u"JOÃO PEDRO OLIVEIRA"_qs, u"ANA CLARA FERREIRA"_qs}
            << QStringList{u"EXAME FÍSICO"_qs, u"GLICOSE"_qs};
        *row("frEspPac", Map::EspecialPac) << QString() << u"ANA CLARA FERREIRA"_qs
            << QStringList{u"URINA TIPO I (EAS)"_qs, u"Bactérias"_qs, u"ANA CLARA FERREIRA"_qs}
            << QStringList{u"JOÃO PEDRO OLIVEIRA"_qs};
        *row("frBarra", Map::CodBarra) << QString() << QString()
            << QStringList{u"MARIA APARECIDA SANTOS"_qs, u"CARLOS EDUARDO LIMA"_qs} << QStringList{};
        *row("frPendente", Map::Pendentes) << QString() << QString()
            << QStringList{u"ANA CLARA FERREIRA"_qs, u"T4 LIVRE"_qs, u"URINA TIPO I (EAS)"_qs}
            << QStringList{u"MARIA APARECIDA SANTOS"_qs};
    }
    void mapsOfTheDay()
    {
        QFETCH(int, map);
        QFETCH(QString, section);
        QFETCH(QString, patient);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, absent);
        // The check reads the PDF back through pdftotext, so without it the row is skipped rather
        // than failed.
        if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        TestDatabase database;
        data::Db &db = database.db();
        QTemporaryDir folder;
        // Templates go into the temporary folder and laborato.relatorios points there with a
        // trailing '/'; titulo1 is what the header check below looks for.
        reports::installTemplates({folder.path()});
        db.exec(u"update laborato set relatorios = :r, titulo1 = 'LABORATÓRIO KESTROVA'"_qs, {{u"r"_qs, folder.path() + u'/'}});
        const QDate today = QDate::currentDate();
        DemoLaboratory::create(db, today);
        Technician tec(db);

        results::WorkMapService::Request request;
        request.map = Map(map);
        request.typedDate = common::formatDate(today);
        request.typedEnd = common::formatDate(today);
        request.section = section;
        // An empty patient leaves codigoInt empty; otherwise the name is turned into its
        // requisition code.
        request.codigoInt = patient.isEmpty() ? QString() : codeOf(db, patient);
        const reports::PrintJob job = results::WorkMapService(tec.session).printJob(request);
        const QString keep = qEnvironmentVariable("KESTROVA_MAPS_PDF_DIR");
        // Each PDF is named after its data tag, in the folder from KESTROVA_MAPS_PDF_DIR when that
        // is set and otherwise in the temporary folder.
        const QString pdf = QDir(keep.isEmpty() ? folder.path() : keep).filePath(QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_qs);
        reports::PdfExport::write(reports::buildReport(job), pdf);
        const QString text = pdfText(pdf);
        // The failure message carries the whole extracted text so a missing string can be seen in
        // context.
        QVERIFY2(text.contains(u"LABORATÓRIO KESTROVA"_qs), qPrintable(text));
        for (const QString &expected : printed)
            QVERIFY2(text.contains(expected), qPrintable(expected + u" missing in:\n"_qs + text));
        // absent lists text that must not print, such as another section's exam or another
        // selected patient.
        for (const QString &unexpected : absent)
            QVERIFY2(!text.contains(unexpected), qPrintable(unexpected + u" printed in:\n"_qs + text));
    }
};

QTEST_MAIN(TestDemoDay)
#include "tst_demoday.moc"

/*
 * Tests office::AppointmentService on the database that ReceptionFixture prepares: the print job
 * for a period and its refusals, the age text, the person picker, and filling an appointment from
 * a person's requisition. It also covers the saving rules for insert and update, and shows that a
 * deletion and its log row succeed or fail together. AgendaFixture binds a service to the
 * fixture's session and adds helpers for booking by day and name and for reading NOME columns in
 * row order. The last test builds the same period print from DemoLaboratory through the report
 * engine and checks the text extracted from the PDF.
 */
#include "../reception/ReceptionFixture.h"
#include "DemoLaboratory.h"
#include "PdfText.h"

#include "office/AppointmentService.h"
#include "office/ReportPeriod.h"

#include "catalog/DemoCatalog.h"
#include "reports/ReportBuilder.h"
#include "reports/TemplateInstaller.h"
#include "reports/engine/PdfExport.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using office::AppointmentService;

namespace {

struct AgendaFixture : ReceptionFixture
{
    // Initialised after the ReceptionFixture base, so the session it is bound to already exists.
    AppointmentService service{session};

    // Books with a date, a name and SEXO F; any key in extra replaces those defaults, which is how
    // saving books one with no sex.
    qint64 book(const QDate &day, const QString &nome, const QVariantMap &extra = {})
    {
        QVariantMap values{{u"DATA_AGENDA"_qs, day}, {u"NOME"_qs, nome}, {u"SEXO"_qs, u"F"_qs}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            values.insert(it.key(), it.value());
        return service.insert(values);
    }
    // Returns NOME in row order, so a comparison checks the order as well as the names.
    QStringList names(const data::Rows &rows)
    {
        QStringList found;
        for (int i = 0; i < rows.size(); ++i)
            found << rows.text(i, u"NOME"_qs);
        return found;
    }
};

} // namespace

class TestAppointments : public QObject
{
    Q_OBJECT
private slots:
    // The period print takes the appointments between both days, both included, by date
    // and then by name, whatever order they were booked in.
    void periodByDateThenName_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("names");
        // Both ends are included, while 28/02 and 01/04 fall outside; on 01/03 ANA comes before
        // BRUNO although BRUNO was booked first, and on 15/03 CARLA comes before ZECA.
        QTest::newRow("March: 01/03 to 31/03")
            << QDate(2026, 3, 1) << QDate(2026, 3, 31)
            << QStringList{u"ANA"_qs, u"BRUNO"_qs, u"CARLA"_qs, u"ZECA"_qs, u"ALICE"_qs};
        QTest::newRow("one day") << QDate(2026, 3, 1) << QDate(2026, 3, 1) << QStringList{u"ANA"_qs, u"BRUNO"_qs};
        QTest::newRow("a period without appointments prints empty")
            << QDate(2026, 6, 1) << QDate(2026, 6, 30) << QStringList{};
    }
    void periodByDateThenName()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, names);
        // Seven bookings in scrambled order, so the expected order can only come from the print
        // job's sorting.
        AgendaFixture f;
        f.book(QDate(2026, 3, 31), u"ALICE"_qs);
        f.book(QDate(2026, 2, 28), u"FEVEREIRO"_qs);
        f.book(QDate(2026, 3, 1), u"BRUNO"_qs);
        f.book(QDate(2026, 3, 15), u"ZECA"_qs);
        f.book(QDate(2026, 4, 1), u"ABRIL"_qs);
        f.book(QDate(2026, 3, 1), u"ANA"_qs);
        f.book(QDate(2026, 3, 15), u"CARLA"_qs);
        const reports::PrintJob job = f.service.printJob(from, to);
        // The Estatdia dataset holds the rows, and idata and fdata repeat the period given.
        QCOMPARE(f.names(job.datasets.value(u"Estatdia"_qs)), names);
        QCOMPARE(job.variables.value(u"idata"_qs).toDate(), from);
        QCOMPARE(job.variables.value(u"fdata"_qs).toDate(), to);
    }

    void wrongPeriodRefused_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("message");
        // A missing day on either side gets the invalid message; equal days are accepted, as the
        // one-day row above shows.
        QTest::newRow("no start") << QDate() << QDate(2026, 3, 31) << office::ReportPeriod::invalid();
        QTest::newRow("no end") << QDate(2026, 3, 1) << QDate() << office::ReportPeriod::invalid();
        QTest::newRow("start after end") << QDate(2026, 4, 1) << QDate(2026, 3, 31) << office::ReportPeriod::reversed();
    }
    void wrongPeriodRefused()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, message);
        AgendaFixture f;
        // errorOf returns the text of the error the call raises, or an empty text when it raises
        // none.
        QCOMPARE(ReceptionFixture::errorOf([&] { f.service.printJob(from, to); }), message);
    }

    // "Idade" from the birth date on today's date, by the reception's rule.
    void ageText_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("idade");
        // A full year gives years with A, less than a year gives months with M, less than a month
        // gives days with D.
        QTest::newRow("exactly a year ago: 1 A") << QDate(2025, 12, 13) << QDate(2026, 12, 13) << u"1 A"_qs;
        QTest::newRow("a year less a day: 11 M") << QDate(2025, 12, 14) << QDate(2026, 12, 13) << u"11 M"_qs;
        // Someone born on 29/02 has not completed a year on 28/02 of the next year, so the text
        // stays at 11 M.
        QTest::newRow("born 29/02, a year later on 28/02: 11 M") << QDate(2024, 2, 29) << QDate(2025, 2, 28) << u"11 M"_qs;
        // From 30/11 to 13/12 is 13 days, still under a month.
        QTest::newRow("thirteen days") << QDate(2026, 11, 30) << QDate(2026, 12, 13) << u"13 D"_qs;
    }
    void ageText()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, today);
        QFETCH(QString, idade);
        QCOMPARE(AppointmentService::age(birth, today), idade);
    }

    // The person picker lists each known person once per name, birth date and patient
    // number, however many requisitions they have.
    void peopleListedOnce()
    {
        // Three requisitions share one patient number, name and birth date, so they must collapse
        // into one row.
        AgendaFixture f;
        for (int i = 1; i <= 3; ++i)
            f.addRequisition(u"001-000000000%1"_qs.arg(i), u"0001001000001"_qs, QDate(2026, 1, i));
        f.addRequisition(u"001-0000000004"_qs, u"0001001000002"_qs, QDate(2026, 1, 4),
                         {{u"NOME"_qs, u"JOÃO PEREIRA"_qs}, {u"DATA_NASC"_qs, QDate(1990, 1, 1)}});
        // Same default name but another number and birth date, so this one is listed on its own;
        // the expected list is two rows with that name plus the fourth requisition's name.
        f.addRequisition(u"001-0000000005"_qs, u"0001001000003"_qs, QDate(2026, 1, 5), {{u"DATA_NASC"_qs, QDate(1981, 7, 1)}});
        // Takes up to 100 rows from the picker query on the fixture's database.
        const data::Rows rows = AppointmentService::people().first(f.db(), 100);
        QCOMPARE(f.names(rows), (QStringList{u"JOÃO PEREIRA"_qs, u"MARIA DA SILVA"_qs, u"MARIA DA SILVA"_qs}));
    }

    // "Sim" and a person chosen fill the appointment from the person's requisition.
    void personCopied_data()
    {
        QTest::addColumn<QString>("paciente");
        QTest::addColumn<QString>("nome");
        QTest::newRow("registered person: data and RGLAB copied") << u"0001001000001"_qs << u"MARIA DA SILVA"_qs;
        // A number with no requisition yields no name, and the test ends there.
        QTest::newRow("unknown number: nothing") << u"0009999999999"_qs << QString();
    }
    void personCopied()
    {
        QFETCH(QString, paciente);
        QFETCH(QString, nome);
        AgendaFixture f;
        f.addRequisition(u"001-0000000001"_qs, u"0001001000001"_qs, QDate(2026, 1, 2),
                         {{u"SEXO"_qs, u"F"_qs}, {u"FONE"_qs, u"(11)99999-0000"_qs}, {u"CIDADE"_qs, u"SANTOS"_qs},
                          {u"EMAIL"_qs, u"maria@exemplo.com.br"_qs}});
        const QVariantMap values = f.service.fromPerson(paciente);
        QCOMPARE(values.value(u"NOME"_qs).toString(), nome);
        if (nome.isEmpty())
            return;
        QCOMPARE(values.value(u"PACIENTE"_qs).toString(), paciente);
        QCOMPARE(values.value(u"DATA_NASC"_qs).toDate(), QDate(1980, 6, 15));
        QCOMPARE(values.value(u"FONE"_qs).toString(), u"(11)99999-0000"_qs);
        QCOMPARE(values.value(u"CIDADE"_qs).toString(), u"SANTOS"_qs);
        QCOMPARE(values.value(u"EMAIL"_qs).toString(), u"maria@exemplo.com.br"_qs);
        // CODNET comes from the laboratory record in the session, not from the requisition.
        QCOMPARE(values.value(u"CODNET"_qs).toString(), f.session.lab(u"CODNET"_qs));
        QVERIFY(!values.contains(u"IDADE"_qs));
        // The copied map can be inserted as it is, and the stored appointment keeps the person's
        // number.
        const qint64 id = f.service.insert(values);
        QCOMPARE(f.service.read(id).text(0, u"PACIENTE"_qs), paciente);
    }

    // FrmAgenda stores as typed; FrmAgendaEdit needs a name and a sex and signs the user.
    void saving_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("sexo");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("complete: stored with the user") << u"PEDRO"_qs << u"M"_qs << QString();
        QTest::newRow("no name refused") << u" "_qs << u"M"_qs << AppointmentService::incomplete();
        QTest::newRow("no sex refused") << u"PEDRO"_qs << QString() << AppointmentService::incomplete();
    }
    void saving()
    {
        QFETCH(QString, nome);
        QFETCH(QString, sexo);
        QFETCH(QString, refusal);
        AgendaFixture f;
        // Booked with an empty sex; an insert stores the values as given and leaves NO_USUARIO
        // null.
        const qint64 id = f.book(QDate(2026, 3, 2), u"PAULO"_qs, {{u"SEXO"_qs, QString()}});
        QVERIFY(f.service.read(id).value(0, u"NO_USUARIO"_qs).isNull());
        QVariantMap values = f.service.read(id).record(0);
        values.insert(u"NOME"_qs, nome);
        values.insert(u"SEXO"_qs, sexo);
        // A refused update changes nothing: NOME stays PAULO and NO_USUARIO stays empty; an
        // accepted one stores the new name and the session user ANA.
        QCOMPARE(ReceptionFixture::errorOf([&] { f.service.update(id, values); }), refusal);
        const data::Rows row = f.service.read(id);
        QCOMPARE(row.text(0, u"NOME"_qs), refusal.isEmpty() ? nome : u"PAULO"_qs);
        QCOMPARE(row.text(0, u"NO_USUARIO"_qs), refusal.isEmpty() ? u"ANA"_qs : QString());
    }

    // Deleting writes the log row with the deleted person's name, also for the last one.
    void deletionLogged_data()
    {
        QTest::addColumn<int>("others");
        QTest::newRow("one of several") << 2;
        QTest::newRow("the last appointment of the list") << 0;
    }
    void deletionLogged()
    {
        QFETCH(int, others);
        AgendaFixture f;
        // others is 2 or 0, so the removed appointment is either one of several or the only one
        // left.
        for (int i = 0; i < others; ++i)
            f.book(QDate(2026, 3, 2), u"OUTRO %1"_qs.arg(i));
        const qint64 id = f.book(QDate(2026, 3, 9), u"ÚLTIMA PESSOA"_qs);
        f.service.remove(id);
        // After the removal only the other bookings remain, zero in the last row.
        QCOMPARE(f.count(u"select count(*) from agenda"_qs), qint64(others));
        const data::Rows log = f.db().query(u"select * from logs"_qs);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.text(0, u"ATIVIDADE"_qs), AppointmentService::deletedActivity());
        QCOMPARE(log.text(0, u"PACIENTE"_qs), u"ÚLTIMA PESSOA"_qs);
        // The log row keeps the deleted name but no CODINT, with the session user and today's
        // date.
        QCOMPARE(log.text(0, u"CODINT"_qs), QString());
        QCOMPARE(log.text(0, u"USUARIO"_qs), u"ANA"_qs);
        QCOMPARE(log.value(0, u"DATA"_qs).toDate(), QDate::currentDate());
    }

    void deletionAndLogTogether()
    {
        AgendaFixture f;
        const qint64 id = f.book(QDate(2026, 3, 9), u"PESSOA"_qs);
        // Makes inserts into logs fail, so a removal must raise an error and also leave the
        // appointment row in place.
        f.breakTable(u"logs"_qs, u"insert"_qs);
        QVERIFY(!ReceptionFixture::errorOf([&] { f.service.remove(id); }).isEmpty());
        QCOMPARE(f.count(u"select count(*) from agenda"_qs), qint64(1));
    }

    // frAgenda.fr3 of March from the demonstration laboratory, as PDF: the month's
    // appointments by date, then name. With KESTROVA_OFFICE_PDF_DIR set the PDF stays there.
    void printFromTheDemonstrationLaboratory()
    {
        // Without pdftotext the PDF text cannot be read back, so the test is skipped.
        if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        DemoLaboratory lab;
        AppointmentService service(lab.session());
        // Appointments of another year than any already in the laboratory.
        const int year = 2031;
        const auto book = [&](const QDate &day, const QString &nome, const QString &exames) {
            service.insert({{u"DATA_AGENDA"_qs, day}, {u"NOME"_qs, nome}, {u"SEXO"_qs, u"F"_qs},
                            {u"FONE"_qs, u"(011)98888-1111"_qs}, {u"EXAMES"_qs, exames}});
        };
        book(QDate(year, 3, 20), u"RODRIGO ALVES"_qs, u"HEMOGRAMA, GLICOSE"_qs);
        book(QDate(year, 3, 5), u"TERESA LIMA"_qs, u"TSH"_qs);
        book(QDate(year, 3, 5), u"BEATRIZ SOUZA"_qs, u"URINA TIPO I"_qs);
        // Booked in April, outside the March period, so it must not appear in the print.
        book(QDate(year, 4, 2), u"FORA DO PERÍODO"_qs, QString());
        const reports::PrintJob job = service.printJob(QDate(year, 3, 1), QDate(year, 3, 31));
        const QString keep = qEnvironmentVariable("KESTROVA_OFFICE_PDF_DIR");
        // Written inside the temporary templates folder unless KESTROVA_OFFICE_PDF_DIR names a
        // folder to keep it in.
        const QString pdf = keep.isEmpty() ? lab.templates.filePath(u"agenda.pdf"_qs) : QDir(keep).filePath(u"frAgenda.pdf"_qs);
        reports::PdfExport::write(reports::buildReport(job), pdf);
        const QString text = pdfText(pdf);
        const qsizetype beatriz = text.indexOf(u"BEATRIZ SOUZA"_qs);
        const qsizetype teresa = text.indexOf(u"TERESA LIMA"_qs);
        const qsizetype rodrigo = text.indexOf(u"RODRIGO ALVES"_qs);
        // The two bookings on the fifth come first, ordered by name, then the one on the
        // twentieth, although they were booked in another order.
        QVERIFY2(beatriz >= 0 && beatriz < teresa && teresa < rodrigo, qPrintable(text));
        QVERIFY2(!text.contains(u"FORA DO PERÍODO"_qs), qPrintable(text));
        // The period appears in the print as first and last day in dd/MM/yyyy.
        QVERIFY2(text.contains(u"01/03/%1 a 31/03/%1"_qs.arg(year)), qPrintable(text));
        QVERIFY2(text.contains(u"HEMOGRAMA, GLICOSE"_qs), qPrintable(text));
    }
};

QTEST_MAIN(TestAppointments)
#include "tst_appointments.moc"

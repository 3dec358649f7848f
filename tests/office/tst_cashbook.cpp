/*
 * Tests the cash book service against a test database: listing and printing movements over a
 * period, posting manual credits and debits, and deleting movements together with their log rows.
 * CashFixture gives the cashier the needed rights and writes caixa rows directly, so each test
 * knows exactly which rows exist before it calls CashBookService. Print tests either inspect the
 * datasets of the built PrintJob, or render the job to PDF and read the text back with pdftotext,
 * then compare each printed figure with a sum computed by SQL over the same period. The
 * concurrency test needs a live server and two threads, each with its own workstation session. The
 * threads are coordinated through the process-wide pauseAfterLock hook, which must be cleared
 * before the test ends.
 */
#include "../reception/ReceptionFixture.h"
#include "PdfText.h"
#include "WorkstationSession.h"

#include "office/CashBookService.h"
#include "reception/CaixaService.h"

#include "common/Formats.h"
#include "data/DatabaseSetup.h"
#include "reports/ReportBuilder.h"
#include "reports/TemplateInstaller.h"
#include "reports/engine/PdfExport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using office::CashBookService;
using office::ManualMovement;

namespace {

// A fixed day is used instead of today, so a query or print from kDay to kDay finds exactly the
// rows the test wrote for that day.
const QDate kDay(2026, 12, 10);

// A laboratory whose cashier holds CAIXA, and EXCLUIR_CAIXA when asked.
struct CashFixture : ReceptionFixture
{
    // Grants CAIXA to ANA and sets EXCLUIR_CAIXA to the given flag, then reloads the session's
    // rights so the service's checks see the new values; passing "N" builds a cashier who may list
    // but not delete.
    explicit CashFixture(const QString &excluir = u"S"_qs)
    {
        db().exec(u"update senhas set caixa = 'S', excluir_caixa = :e where usuario = 'ANA'"_qs, {{u"e"_qs, excluir}});
        session.loadRights();
    }

    // Inserts a caixa row directly, with none of the service's validation, always marked FATURADO
    // 'N', and returns its generated id. The amounts and form are QVariants so a test can store
    // NULL, and an invalid due date stores NULL in DATA_PRE.
    qint64 addMovement(const QDate &day, const QString &doc, const QString &historico, const QVariant &credito,
                       const QVariant &debito, const QVariant &forma, const QDate &due = {})
    {
        return db().execReturning(u"insert into caixa (data, doc, historico, credito, debito, forma, data_pre, faturado, codnet) "
                                  "values (:d, :doc, :h, :c, :de, :f, :p, 'N', '0001') returning id"_qs,
                                  {{u"d"_qs, day}, {u"doc"_qs, doc}, {u"h"_qs, historico}, {u"c"_qs, credito},
                                   {u"de"_qs, debito}, {u"f"_qs, forma}, {u"p"_qs, due.isValid() ? QVariant(due) : QVariant()}})
            .value(0, u"ID"_qs)
            .toLongLong();
    }

    QStringList listedDocs(const QDate &from, const QDate &to)
    {
        // Takes at most the first 1000 rows of the service's period query, far more than any test
        // writes, in the order the service returns them, so comparing this list checks both the
        // filter and the ordering.
        const data::Rows rows = CashBookService(session).query(from, to).first(db(), 1000);
        QStringList docs;
        for (int i = 0; i < rows.size(); ++i)
            docs << rows.text(i, u"DOC"_qs);
        return docs;
    }
};

// The numbers pdftotext finds after a caption, in the order printed: "Saldo R$: 1.234,50".
QStringList amountsAfter(const QString &text, const QString &caption)
{
    QStringList found;
    // The caption is escaped so '$' and '(' match literally, then any whitespace, then either a
    // money figure with dot thousands and two comma decimals or a bare integer; "Saldo R$:
    // 1.234,50" captures "1.234,50" and "Página: 3" captures "3".
    const QRegularExpression re(QRegularExpression::escape(caption) + u"\\s*([0-9.]+,[0-9]{2}|[0-9]+)"_qs);
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

} // namespace

// Every test builds its own fixture, so no test depends on rows another test left behind; slots
// with a _data twin run once per data row.
class TestCashBook : public QObject
{
    Q_OBJECT
private slots:
    // Each form of payment lands in the datasets of its section, and every movement in
    // the general one.
    void formsGroupedIntoSections_data()
    {
        QTest::addColumn<QVariant>("forma");
        QTest::addColumn<QStringList>("datasets");
        // Forms outside every section must leave all datasets empty except the general one.
        const QStringList general{u"frxCaixa"_qs};
        QTest::newRow("DI is cash") << QVariant(u"DI"_qs) << QStringList{u"frxCaixa"_qs, u"frxDinheiro"_qs};
        QTest::newRow("CH is cash") << QVariant(u"CH"_qs) << QStringList{u"frxCaixa"_qs, u"frxDinheiro"_qs};
        QTest::newRow("CA is card") << QVariant(u"CA"_qs) << QStringList{u"frxCaixa"_qs, u"frxCartao"_qs};
        QTest::newRow("ca in lower case is card") << QVariant(u"ca"_qs) << QStringList{u"frxCaixa"_qs, u"frxCartao"_qs};
        QTest::newRow("CV is the plan") << QVariant(u"CV"_qs) << QStringList{u"frxCaixa"_qs, u"frxConv"_qs};
        QTest::newRow("PR is post-dated") << QVariant(u"PR"_qs) << QStringList{u"frxCaixa"_qs, u"frxPre"_qs};
        QTest::newRow("NP only in the general page") << QVariant(u"NP"_qs) << general;
        QTest::newRow("PD only in the general page") << QVariant(u"PD"_qs) << general;
        QTest::newRow("CX only in the general page") << QVariant(u"CX"_qs) << general;
        QTest::newRow("no form only in the general page") << QVariant() << general;
        // "CA" and "ca" both count as card, but this mixed-case spelling does not, so the matching
        // accepts only those two spellings.
        QTest::newRow("Ca in mixed case is not card") << QVariant(u"Ca"_qs) << general;
    }
    void formsGroupedIntoSections()
    {
        QFETCH(QVariant, forma);
        QFETCH(QStringList, datasets);
        CashFixture f;
        // The due date 30 days ahead gives the post-dated row a DATA_PRE; the amount plays no part
        // in which section the row lands in.
        f.addMovement(kDay, u"001-0000000001"_qs, u"MARIA DA SILVA"_qs, 40.0, 0.0, forma, kDay.addDays(30));
        const reports::PrintJob job = CashBookService(f.session).printJob(kDay, kDay, u"frCaixa.fr3"_qs);
        // Every dataset named by datasetNames() is in the job, empty or not, so the number of keys
        // equals the number of names.
        QCOMPARE(job.datasets.keys().size(), CashBookService::datasetNames().size());
        // frxLab holds exactly one row whatever form the movement has.
        QCOMPARE(job.datasets.value(u"frxLab"_qs).size(), 1);
        QStringList holding;
        // Skips the first name of datasetNames() and collects the non-empty datasets in
        // datasetNames() order, so each expected list is written in that same order.
        for (const QString &name : CashBookService::datasetNames().mid(1))
            if (!job.datasets.value(name).isEmpty())
                holding << name;
        QCOMPARE(holding, datasets);
    }

    // The list and both prints over a period of movements on the 9th to the 13th.
    void period_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("printRefusal"); // empty: printed
        // Expected order is by date, then by document within a day: D11A comes before D11B
        // although it was inserted later.
        QTest::newRow("both end days included") << QDate(2026, 12, 10) << QDate(2026, 12, 12)
                                                << QStringList{u"D10"_qs, u"D11A"_qs, u"D11B"_qs, u"D12"_qs} << QString();
        QTest::newRow("both dates one day") << QDate(2026, 12, 11) << QDate(2026, 12, 11)
                                            << QStringList{u"D11A"_qs, u"D11B"_qs} << QString();
        // A reversed range is not refused as invalid; the list is empty and the print refuses with
        // nothingToPrint.
        QTest::newRow("start after end lists and prints nothing")
            << QDate(2026, 12, 12) << QDate(2026, 12, 10) << QStringList() << CashBookService::nothingToPrint();
        QTest::newRow("a day without movements") << QDate(2026, 12, 20) << QDate(2026, 12, 20) << QStringList()
                                                 << CashBookService::nothingToPrint();
        // A blank date is an invalid QDate: listing still returns nothing, while printing refuses
        // it with invalidPrintPeriod rather than nothingToPrint.
        QTest::newRow("blank start is refused") << QDate() << QDate(2026, 12, 12) << QStringList()
                                                << CashBookService::invalidPrintPeriod();
        QTest::newRow("blank end is refused") << QDate(2026, 12, 10) << QDate() << QStringList()
                                              << CashBookService::invalidPrintPeriod();
    }
    void period()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, listed);
        QFETCH(QString, printRefusal);
        CashFixture f;
        // D09 and D13 lie one day outside the widest range, so a bound that is off by one on
        // either side would list them.
        f.addMovement(QDate(2026, 12, 9), u"D09"_qs, u"ANTES"_qs, 1.0, 0.0, u"DI"_qs);
        // Two of one day come by document, whatever order they were written in.
        f.addMovement(QDate(2026, 12, 11), u"D11B"_qs, u"MEIO B"_qs, 1.0, 0.0, u"DI"_qs);
        // D12 is inserted before D11A and D10, so insertion order differs from the expected output
        // order.
        f.addMovement(QDate(2026, 12, 12), u"D12"_qs, u"ULTIMO"_qs, 1.0, 0.0, u"CA"_qs);
        f.addMovement(QDate(2026, 12, 11), u"D11A"_qs, u"MEIO A"_qs, 1.0, 0.0, u"DI"_qs);
        f.addMovement(QDate(2026, 12, 10), u"D10"_qs, u"PRIMEIRO"_qs, 1.0, 0.0, u"CV"_qs);
        f.addMovement(QDate(2026, 12, 13), u"D13"_qs, u"DEPOIS"_qs, 1.0, 0.0, u"DI"_qs);
        QCOMPARE(f.listedDocs(from, to), listed);
        // errorOf yields the message of whatever the call threw, or an empty string when it
        // succeeded, and that result is compared with the expected refusal.
        const QString refusal = ReceptionFixture::errorOf([&] { CashBookService(f.session).printJob(from, to, u"frCaixa.fr3"_qs); });
        QCOMPARE(refusal, printRefusal);
        if (printRefusal.isEmpty()) {
            // The job is built a second time only when printing is expected to succeed; its
            // general dataset must hold the same documents, in the same order, as the list.
            const reports::PrintJob job = CashBookService(f.session).printJob(from, to, u"frCaixa.fr3"_qs);
            QStringList printed;
            const data::Rows rows = job.datasets.value(u"frxCaixa"_qs);
            for (int i = 0; i < rows.size(); ++i)
                printed << rows.text(i, u"DOC"_qs);
            QCOMPARE(printed, listed);
        }
    }

    void listingNeedsTheRight()
    {
        CashFixture f;
        // Clears CAIXA for every user and reloads the rights, so both listing and printing must
        // refuse with noAccess before reaching the database rows.
        f.db().exec(u"update senhas set caixa = 'N'"_qs);
        f.session.loadRights();
        QCOMPARE(ReceptionFixture::errorOf([&] { CashBookService(f.session).query(kDay, kDay); }), session::Session::noAccess());
        QCOMPARE(ReceptionFixture::errorOf([&] { CashBookService(f.session).printJob(kDay, kDay, u"frCaixa.fr3"_qs); }),
                 session::Session::noAccess());
    }

    // "Salvar" of the box: what is stored, or the message and nothing stored.
    void manualMovement_data()
    {
        QTest::addColumn<int>("type"); // ManualMovement::Type
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("refusal"); // empty: stored
        QTest::addColumn<QVariant>("credito");
        QTest::addColumn<QVariant>("debito");
        QTest::addColumn<QVariant>("forma");
        // The enum travels through the data table as int and is cast back to ManualMovement::Type
        // in the test.
        const int credit = int(ManualMovement::Type::Credit), debit = int(ManualMovement::Type::Debit),
                  none = int(ManualMovement::Type::None);
        // The type decides the stored form: a debit stores form CX with credit 0, and a credit
        // stores form DI with debit 0.
        QTest::newRow("debit of 50,00") << debit << u"50,00"_qs << QString() << QVariant(0.0) << QVariant(50.0) << QVariant(u"CX"_qs);
        QTest::newRow("credit of 1.234,56") << credit << u"1.234,56"_qs << QString() << QVariant(1234.56) << QVariant(0.0)
                                            << QVariant(u"DI"_qs);
        // With no type the row is still stored, but with NULL amounts and form, and the typed
        // value is not used.
        QTest::newRow("no type leaves amounts and form empty") << none << u"10,00"_qs << QString() << QVariant() << QVariant()
                                                               << QVariant();
        QTest::newRow("not a number") << credit << u"abc"_qs
                                      << u"Valor R$ inválido: \"abc\" não é um número válido: use a vírgula para os decimais "
                                         "(12,34) e o ponto só para separar os milhares (1.500)."_qs
                                      << QVariant() << QVariant() << QVariant();
        // "50.00" must be refused, not read as 5.000 with the dot taken as a thousands separator.
        QTest::newRow("a dot for decimals is refused, not read as thousands")
            << debit << u"50.00"_qs
            << u"Valor R$ inválido: \"50.00\" não é um número válido: use a vírgula para os decimais (12,34) e o ponto só "
               "para separar os milhares (1.500)."_qs
            << QVariant() << QVariant() << QVariant();
        QTest::newRow("three decimals") << credit << u"10,005"_qs
                                        << u"Valor R$ inválido: \"10,005\" tem mais de dois decimais: um valor em reais vai até "
                                           "os centavos (1.000,01)."_qs
                                        << QVariant() << QVariant() << QVariant();
        // The sign is checked separately from the number format, so "-50,00" gets its own message.
        QTest::newRow("negative") << debit << u"-50,00"_qs << u"Valor R$ inválido: O valor não pode ser negativo: \"-50,00\"."_qs
                                  << QVariant() << QVariant() << QVariant();
        // The ceiling is 9.999.999,99, so one cent of headroom above it is enough to be refused.
        QTest::newRow("above the ceiling") << credit << u"10.000.000,00"_qs
                                           << u"Valor R$ inválido: O valor \"10.000.000,00\" é maior que o máximo aceito "
                                              "(9.999.999,99)."_qs
                                           << QVariant() << QVariant() << QVariant();
        // A value of only spaces counts as missing, not as "not a number", so it gets
        // valueMissing().
        QTest::newRow("a type without a value") << debit << u"  "_qs << CashBookService::valueMissing() << QVariant() << QVariant()
                                                << QVariant();
    }
    void manualMovement()
    {
        QFETCH(int, type);
        QFETCH(QString, valor);
        QFETCH(QString, refusal);
        QFETCH(QVariant, credito);
        QFETCH(QVariant, debito);
        QFETCH(QVariant, forma);
        CashFixture f;
        ManualMovement m;
        m.type = ManualMovement::Type(type);
        m.date = kDay;
        m.documento = u"SANGRIA 7"_qs;
        m.valor = valor;
        m.historico = u"RETIRADA PARA O BANCO"_qs;
        // On any refusal nothing may reach the table, which the row count below checks.
        QCOMPARE(ReceptionFixture::errorOf([&] { CashBookService(f.session).post(m); }), refusal);
        const data::Rows rows = f.db().query(u"select * from caixa"_qs);
        if (!refusal.isEmpty()) {
            QCOMPARE(rows.size(), 0);
            return;
        }
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, u"DATA"_qs).toDate(), kDay);
        QCOMPARE(rows.text(0, u"DOC"_qs), u"SANGRIA 7"_qs);
        QCOMPARE(rows.text(0, u"HISTORICO"_qs), u"RETIRADA PARA O BANCO"_qs);
        QCOMPARE(rows.value(0, u"CREDITO"_qs), credito);
        QCOMPARE(rows.value(0, u"DEBITO"_qs), debito);
        QCOMPARE(rows.value(0, u"FORMA"_qs), forma);
        QCOMPARE(rows.text(0, u"FATURADO"_qs), u"N"_qs);
        // CODNET is taken from the session's laboratory, not typed by the cashier.
        QCOMPARE(rows.text(0, u"CODNET"_qs), f.session.lab(u"CODNET"_qs));
    }

    // "Excluir Item": the movement and its log row go together, or neither.
    void deletion_data()
    {
        QTest::addColumn<QString>("excluir"); // the user's EXCLUIR_CAIXA
        QTest::addColumn<QString>("broken");  // "logs" or "caixa": that step fails
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<qint64>("movements"); // left afterwards
        QTest::addColumn<qint64>("logRows");
        QTest::newRow("deleted with its log row") << u"S"_qs << QString() << QString() << qint64(0) << qint64(1);
        QTest::newRow("without EXCLUIR_CAIXA nothing changes")
            << u"N"_qs << QString() << session::Session::noAccess() << qint64(1) << qint64(0);
        // With the log insert broken, the removal must roll back, so the movement stays and no log
        // row exists.
        QTest::newRow("a failed log row keeps the movement") << u"S"_qs << u"logs"_qs << u"falha provocada"_qs << qint64(1) << qint64(0);
        // With the delete broken, the log row written for it must not survive.
        QTest::newRow("a failed delete leaves no log row") << u"S"_qs << u"caixa"_qs << u"falha provocada"_qs << qint64(1) << qint64(0);
    }
    void deletion()
    {
        QFETCH(QString, excluir);
        QFETCH(QString, broken);
        QFETCH(QString, refusal);
        QFETCH(qint64, movements);
        QFETCH(qint64, logRows);
        CashFixture f(excluir);
        const qint64 id = f.addMovement(QDate(2026, 11, 3), u"001-0000000042"_qs, u"JOSÉ DOS SANTOS"_qs, 90.0, 0.0, u"DI"_qs);
        // Breaks the insert on logs or the delete on caixa, so the failure happens at the named
        // step.
        if (!broken.isEmpty())
            f.breakTable(broken, broken == u"logs"_qs ? u"insert"_qs : u"delete"_qs);
        const QString error = ReceptionFixture::errorOf([&] { CashBookService(f.session).remove(id); });
        // The provoked failure is checked with contains, because it may arrive inside a longer
        // message; a success must leave no message at all.
        QVERIFY2(refusal.isEmpty() ? error.isEmpty() : error.contains(refusal), qPrintable(error));
        QCOMPARE(f.count(u"select count(*) from caixa"_qs), movements);
        const data::Rows log = f.db().query(u"select * from logs"_qs);
        QCOMPARE(qint64(log.size()), logRows);
        if (logRows == 0)
            return;
        QCOMPARE(log.text(0, u"ATIVIDADE"_qs), u"Exclusão do caixa: JOSÉ DOS SANTOS"_qs);
        // Dated on the movement's day, not on the day it was deleted.
        QCOMPARE(log.value(0, u"DATA"_qs).toDate(), QDate(2026, 11, 3));
        QCOMPARE(log.text(0, u"USUARIO"_qs), u"ANA"_qs);
        QCOMPARE(log.text(0, u"PACIENTE"_qs), u"JOSÉ DOS SANTOS"_qs);
        QCOMPARE(log.text(0, u"CODINT"_qs), u"001-0000000042"_qs);
        QCOMPARE(log.text(0, u"CODNET"_qs), f.session.lab(u"CODNET"_qs));
    }

    // A movement another workstation deleted meanwhile is said so, and no log row is written.
    void deletingWhatIsGone()
    {
        CashFixture f;
        const qint64 id = f.addMovement(kDay, u"X"_qs, u"A"_qs, 1.0, 0.0, u"DI"_qs);
        // Deleting behind the service's back stands for another workstation removing the row
        // between listing and deletion.
        f.db().exec(u"delete from caixa"_qs);
        QCOMPARE(ReceptionFixture::errorOf([&] { CashBookService(f.session).remove(id); }), CashBookService::alreadyDeleted());
        QCOMPARE(f.count(u"select count(*) from logs"_qs), qint64(0));
    }

    // Two cashiers delete one movement over the loopback server: the second starts while the
    // first holds the movement locked, waits, and finds it gone (one log row), or deletes it
    // itself when the first gave up.
    void twoWorkstationsDeleteOneMovement_data()
    {
        QTest::addColumn<bool>("firstGivesUp");
        QTest::addColumn<bool>("firstHoldsPastTimeout");
        QTest::addColumn<QString>("firstError");
        QTest::addColumn<QString>("secondError");
        QTest::newRow("the second finds it deleted") << false << false << QString() << CashBookService::alreadyDeleted();
        QTest::newRow("the first gave up: the second deletes it") << true << false << u"desistiu"_qs << QString();
        QTest::newRow("held past the lock timeout: told in Portuguese")
            << false << true << QString() << CashBookService::busy();
    }
    void twoWorkstationsDeleteOneMovement()
    {
        QFETCH(bool, firstGivesUp);
        QFETCH(bool, firstHoldsPastTimeout);
        QFETCH(QString, firstError);
        QFETCH(QString, secondError);
        // Needs a real server, because the test uses separate connections, row locks and the
        // server's monitoring tables.
        if (!TestDatabase::serverAvailable())
            QSKIP("KESTROVA_TEST_SERVER is not set (scripts/test.sh starts a server and sets it)");
        QTemporaryDir dir;
        // Uses a database of its own on the server instead of the fixture's, because every thread
        // and the monitor must connect to the same database.
        const data::ConnectionSettings settings = TestDatabase::createOnServer(dir, u"caixa.fdb"_qs);
        qint64 id = 0;
        {
            data::Db db(settings);
            // The setup connection is closed at the end of this block, so later connections see
            // committed rows.
            data::DatabaseSetup::prepare(db, data::InitialValues{});
            db.exec(u"insert into senhas (usuario, nome, caixa, excluir_caixa) values ('ANA', 'ANA', 'S', 'S')"_qs);
            id = db.execReturning(u"insert into caixa (data, doc, historico, credito, debito, forma) "
                                  "values ('2026-12-10', 'X1', 'MARIA', 10, 0, 'DI') returning id"_qs)
                     .value(0, u"ID"_qs)
                     .toLongLong();
        }
        // holding is released by the first thread once it holds the lock, or once it has failed;
        // release is what the main thread uses to let that thread finish.
        QSemaphore holding, release;
        QString firstGot, secondGot;
        std::thread::id holderThread;
        std::thread holder([&] {
            // pauseAfterLock is a single static shared by both threads, so the hook compares
            // thread ids and pauses only the first cashier; the waiter passes straight through it.
            holderThread = std::this_thread::get_id();
            WorkstationSession w(settings);
            CashBookService::pauseAfterLock = [&] {
                if (std::this_thread::get_id() != holderThread)
                    return;
                holding.release();
                release.acquire();
                // Throwing after the lock makes the first removal fail with "desistiu" and roll
                // back, leaving the row for the second cashier to delete.
                if (firstGivesUp)
                    throw common::Refusal(u"desistiu"_qs);
            };
            firstGot = ReceptionFixture::errorOf([&] { CashBookService(w.session).remove(id); });
            // This extra release is harmless when the hook already released, and it keeps the main
            // thread from waiting the full 20 s if the first failed before locking.
            holding.release(); // in case it failed before the lock
        });
        // Waits up to 20 s for the first cashier to be paused while holding the lock; the second
        // cashier starts only after that.
        QVERIFY(holding.tryAcquire(1, 20000));
        std::atomic<bool> secondDone = false;
        std::thread waiter([&] {
            WorkstationSession w(settings);
            secondGot = ReceptionFixture::errorOf([&] { CashBookService(w.session).remove(id); });
            secondDone = true;
        });
        // The second cashier is waiting for the first (its statement runs in the monitor) or done.
        data::Db monitor(settings);
        // Running statements on other connections mean the second cashier is blocked on the lock;
        // the test also accepts that it has already finished, so the check does not miss a fast
        // outcome.
        QTRY_VERIFY_WITH_TIMEOUT(secondDone || monitor.scalarInt(u"select count(*) from mon$statements where mon$state = 1 "
                                                                 "and mon$attachment_id <> current_connection"_qs) > 0,
                                 20000);
        // In the timeout row the first cashier keeps the lock until the second gives up on its own
        // and reports busy().
        if (firstHoldsPastTimeout)
            QTRY_VERIFY_WITH_TIMEOUT(secondDone, 60000);
        // Lets the first cashier commit its deletion, or throw when it gives up, so both threads
        // can end.
        release.release();
        holder.join();
        waiter.join();
        // Clears the static hook, otherwise later removals in this process would still call it.
        CashBookService::pauseAfterLock = {};
        QCOMPARE(firstGot, firstError);
        QCOMPARE(secondGot, secondError);
        data::Db db(settings);
        // Whichever cashier deleted the row, the movement is gone and exactly one log row records
        // it.
        QCOMPARE(db.scalarInt(u"select count(*) from caixa"_qs), 0);
        QCOMPARE(db.scalarInt(u"select count(*) from logs where atividade = 'Exclusão do caixa: MARIA'"_qs), 1);
    }

    // Deleting the cash entry of a paid requisition leaves its account as it was.
    void deletingARequisitionsMovementKeepsItsAccount()
    {
        CashFixture f;
        const QString code = u"001-0000000007"_qs;
        // The requisition starts with SINAL 0, so only the 60,00 entered at the box counts as
        // paid.
        f.addRequisition(code, u"0001001000007"_qs, QDate::currentDate(), {{u"SINAL"_qs, 0.0}});
        f.addPricedExam(code, u"GLI"_qs, 100.0);
        reception::CaixaService caixa(f.session);
        reception::CaixaService::Boxes boxes;
        boxes.subtotal = 100.0;
        boxes.sinal = 60.0;
        // Closing and then billing 60,00 of a 100,00 subtotal writes a cash entry under the
        // requisition's code and leaves the account unpaid (PAGO "NÃO").
        caixa.close(code, boxes);
        caixa.bill(code, boxes, u"DI"_qs, QDate(), QString());
        const QString before = u"select pago, sinal, saldo from paciente where codigo_int = :c"_qs;
        const data::Rows account = f.db().query(before, {{u"c"_qs, code}});
        QCOMPARE(account.text(0, u"PAGO"_qs), u"NÃO"_qs);
        const qint64 id = f.db().scalarInt(u"select id from caixa where doc = :c"_qs, {{u"c"_qs, code}});
        CashBookService(f.session).remove(id);
        // The whole account row, pago, sinal and saldo, must be the same after the cash entry is
        // deleted.
        QCOMPARE(f.db().query(before, {{u"c"_qs, code}}).row(0), account.row(0));
        QCOMPARE(f.count(u"select count(*) from caixa"_qs), qint64(0));
    }

    // Both prints of what the reception wrote, as PDF: every sum pdftotext reads back is the
    // database's. With KESTROVA_CASH_PDF_DIR set the PDFs stay there for looking at.
    void printsMatchTheDatabase_data()
    {
        QTest::addColumn<QString>("templateFile");
        QTest::newRow("detailed") << u"frCaixa.fr3"_qs;
        QTest::newRow("summary") << u"frCaixa_res.fr3"_qs;
    }
    void printsMatchTheDatabase()
    {
        QFETCH(QString, templateFile);
        // Skips rather than fails when pdftotext is not on PATH.
        if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        CashFixture f;
        QTemporaryDir folder;
        // Templates are copied to a temporary folder, and the laboratory's RELATORIOS points there
        // with a trailing slash; reloading the laboratory makes the service build templatePath
        // from that folder.
        reports::installTemplates({folder.path()});
        f.db().exec(u"update laborato set relatorios = :r, titulo1 = 'LABORATÓRIO KESTROVA'"_qs, {{u"r"_qs, folder.path() + u'/'}});
        f.session.loadLaboratory();

        // The reception closes private requisitions by every form of its billing box and
        // one requisition billed to its plan; the cash book adds a debit of 50,00.
        const QDate today = QDate::currentDate();
        struct Payment { const char *form; double price; double sinal; bool plan; };
        // Each entry gives the form, the exam price and the amount paid in advance; the CV entry
        // is billed to its plan, and a nonzero advance makes the sinal box differ from the
        // subtotal.
        const QList<Payment> payments = {{"DI", 80, 0, false}, {"CH", 45.5, 0, false}, {"CA", 120, 100, false},
                                         {"PR", 200, 0, false}, {"NP", 60, 20, false}, {"PD", 35, 0, false},
                                         {"CV", 150, 0, true},  {"DI", 1234.56, 0, false}};
        reception::CaixaService caixa(f.session);
        for (int i = 0; i < payments.size(); ++i) {
            const Payment &p = payments.at(i);
            // i = 0 gives code "001-0000000001": the index plus one, zero-padded to ten digits.
            const QString code = u"001-%1"_qs.arg(i + 1, 10, 10, QLatin1Char('0'));
            f.addRequisition(code, u"00010010000%1"_qs.arg(i + 1, 2, 10, QLatin1Char('0')), today,
                             {{u"NOME"_qs, u"PACIENTE NÚMERO %1"_qs.arg(i + 1)},
                              {u"SINAL"_qs, 0.0},
                              {u"FATURADO"_qs, p.plan ? u"S"_qs : u"N"_qs}});
            f.addPricedExam(code, u"GLI"_qs, p.price);
            reception::CaixaService::Boxes boxes;
            boxes.subtotal = p.price;
            boxes.sinal = p.sinal;
            // A requisition is billed only when closing says billing comes next; a PR payment gets
            // a due date 20 days ahead.
            if (caixa.close(code, boxes).next == reception::CaixaService::Next::Billing)
                caixa.bill(code, boxes, QString::fromLatin1(p.form),
                           QString::fromLatin1(p.form) == u"PR"_qs ? today.addDays(20) : QDate(), QString());
        }
        // An older version's card entry in lower case, and the cashier's debit.
        f.addMovement(today, u"001-0000000099"_qs, u"PACIENTE ANTIGO"_qs, 33.3, 0.0, u"ca"_qs);
        ManualMovement debit;
        debit.type = ManualMovement::Type::Debit;
        debit.date = today;
        debit.documento = u"SANGRIA"_qs;
        debit.valor = u"50,00"_qs;
        debit.historico = u"RETIRADA DO CAIXA"_qs;
        CashBookService(f.session).post(debit);

        // The period runs from today to 30 days ahead, so it covers every row written today.
        const QDate from = today, to = today.addDays(30);
        const reports::PrintJob job = CashBookService(f.session).printJob(from, to, templateFile);
        QCOMPARE(job.templatePath, folder.path() + u'/' + templateFile);
        const QString keep = qEnvironmentVariable("KESTROVA_CASH_PDF_DIR");
        // The PDF goes to the temporary folder, or, when the environment variable is set, to that
        // directory under the template's name so it can be opened after the run.
        const QString pdf = keep.isEmpty() ? folder.filePath(u"caixa.pdf"_qs) : QDir(keep).filePath(templateFile + u".pdf"_qs);
        reports::PdfExport::write(reports::buildReport(job), pdf);
        const QString text = pdfText(pdf);

        // One figure of the period's movements of these forms (all of them when none).
        const auto figure = [&](const QString &expression, const QStringList &forms) {
            // Builds one aggregate over the same period the print used, adding one named parameter
            // per form (:f0, :f1, and so on) when forms are given.
            QString sql = u"select "_qs + expression + u" from caixa where data >= :a and data <= :b"_qs;
            data::Params params{{u"a"_qs, from}, {u"b"_qs, to}};
            QStringList names;
            for (int i = 0; i < forms.size(); ++i) {
                names << u":f"_qs + QString::number(i);
                params.insert(u"f"_qs + QString::number(i), forms.at(i));
            }
            if (!names.isEmpty())
                sql += u" and forma in ("_qs + names.join(u',') + u')';
            return f.db().scalar(sql, params);
        };
        const auto sum = [&](const QString &column, const QStringList &forms) {
            // coalesce makes a section with no rows print 0,00 instead of NULL, formatted with dot
            // thousands the way the template prints money.
            return common::formatMoneyGrouped(figure(u"coalesce(sum("_qs + column + u"), 0)"_qs, forms).toDouble());
        };
        const auto count = [&](const QStringList &forms) { return QString::number(figure(u"count(*)"_qs, forms).toLongLong()); };
        // The card section counts both "CA" and the lower-case "ca" entry written above.
        const QStringList card{u"CA"_qs, u"ca"_qs}, plan{u"CV"_qs}, cash{u"DI"_qs, u"CH"_qs}, postDated{u"PR"_qs};
        // The sections' sums as the database has them, in the order the template prints them.
        const QString balance = common::formatMoneyGrouped(figure(u"sum(credito) - sum(debito)"_qs, {}).toDouble());
        QCOMPARE(balance, u"1.848,36"_qs); // 1.898,36 received, 50,00 paid out
        if (templateFile == u"frCaixa.fr3"_qs) {
            QCOMPARE(amountsAfter(text, u"Créditos:"_qs), QStringList{sum(u"credito"_qs, {})});
            QCOMPARE(amountsAfter(text, u"Débitos:"_qs), QStringList{sum(u"debito"_qs, {})});
            // The detailed print shows a balance first for the general page and then one per
            // section, in this page order: card, plan, cash, post-dated.
            QCOMPARE(amountsAfter(text, u"Saldo R$:"_qs),
                     (QStringList{balance, sum(u"credito"_qs, card), sum(u"credito"_qs, plan), sum(u"credito"_qs, cash),
                                  sum(u"credito"_qs, postDated)}));
            QCOMPARE(amountsAfter(text, u"Total de pacientes:"_qs),
                     (QStringList{count({}), count(card), count(plan), count(cash), count(postDated)}));
            for (const QString &section : {u"MOVIMENTAÇÃO GERAL"_qs, u"CARTÃO DE CRÉDITO"_qs, u"CONVÊNIOS"_qs, u"À VISTA"_qs,
                                           u"PRÉ-DATADO"_qs})
                QVERIFY2(text.contains(section), qPrintable(section));
            // A page per section, each with its number.
            QCOMPARE(amountsAfter(text, u"Página:"_qs), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}));
        } else {
            // The summary print puts each section's count and sum on one line after its caption.
            QCOMPARE(amountsAfter(text, u"Dinheiro e cheque"_qs), (QStringList{count(cash)}));
            QVERIFY2(text.contains(sum(u"credito"_qs, cash)), qPrintable(text));
            QVERIFY2(QRegularExpression(u"Cartão de crédito\\s+"_qs + count(card) + u"\\s+"_qs
                                        + QRegularExpression::escape(sum(u"credito"_qs, card)))
                         .match(text)
                         .hasMatch(),
                     qPrintable(text));
            QVERIFY2(QRegularExpression(u"Convênio\\s+"_qs + count(plan) + u"\\s+"_qs
                                        + QRegularExpression::escape(sum(u"credito"_qs, plan)))
                         .match(text)
                         .hasMatch(),
                     qPrintable(text));
            QVERIFY2(QRegularExpression(u"Todas as formas\\s+"_qs + count({}) + u"\\s+"_qs
                                        + QRegularExpression::escape(sum(u"credito"_qs, {})))
                         .match(text)
                         .hasMatch(),
                     qPrintable(text));
            // What no section holds (NP, PD, the debits) has its own line, so the lines add up.
            const qint64 others = count({}).toLongLong() - count(card).toLongLong() - count(plan).toLongLong()
                - count(cash).toLongLong() - count(postDated).toLongLong();
            QCOMPARE(others, qint64(3));
            // That remainder has its own line, so the summary's lines add up to the total.
            QVERIFY2(QRegularExpression(u"Outras formas \\(NP, PD, CX e sem forma\\)\\s+3\\s+55,00"_qs).match(text).hasMatch(),
                     qPrintable(text));
            QCOMPARE(amountsAfter(text, u"Débitos"_qs), QStringList{sum(u"debito"_qs, {})});
            QCOMPARE(amountsAfter(text, u"Saldo R$"_qs), QStringList{balance});
        }
    }
};

// Creates the application object that Qt Test needs and runs every private slot of TestCashBook.
QTEST_MAIN(TestCashBook)
#include "tst_cashbook.moc"

/*
 * Tests the quote service end to end: numbering quote headers from a counter, pricing exams by the
 * plan's table, the delivery time, the discount press, removing exams, deleting quotes and
 * printing. QuoteFixture builds on ReceptionFixture and adds a user who may make quotes, plan 01
 * and a helper for adding exams. Each test builds its own fixture, calls the service, then reads
 * the PACORCAM header back with SQL instead of trusting return values alone. The two-workstation
 * test needs a database server and skips without one. The PDF test needs pdftotext and skips
 * without it.
 */
#include "../reception/ReceptionFixture.h"
#include "DemoLaboratory.h"
#include "PdfText.h"
#include "WorkstationSession.h"

#include "office/QuoteService.h"
#include "reception/OrderingService.h"

#include "catalog/DemoCatalog.h"
#include "common/Formats.h"
#include "data/DatabaseSetup.h"
#include "reports/ReportBuilder.h"
#include "reports/TemplateInstaller.h"
#include "reports/engine/PdfExport.h"

#include <QDir>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using office::DiscountKind;
using office::QuoteService;

namespace {

// A laboratory whose user holds ORCAMENTO, with plan 01 on table AMB92 at 0,5 per US.
struct QuoteFixture : ReceptionFixture
{
    // Built from the fixture's session before the constructor body grants the quote right. The
    // tests call it only after construction has finished.
    QuoteService service{session};

    QuoteFixture()
    {
        // Grants ORCAMENTO to ANA, the fixture's user. loadRights then re-reads the rights so the
        // session sees the change.
        db().exec(u"update senhas set orcamento = 'S' where usuario = 'ANA'"_qs);
        session.loadRights();
        // Plan 01 prices on table AMB92 at 0.5 per unit, so an exam with CH1 = 20 on AMB92 is
        // worth 0.5 × 20 = 10.
        db().exec(u"insert into convenio (c_conv, nome, c_tab, v_us) values ('01', 'PLANO', 'AMB92', 0.5)"_qs);
    }

    // An active exam with one report line; extra sets EXAME columns.
    void exam(const QString &code, const QVariantMap &extra = {})
    {
        // Default exam: active, 1 day to deliver, one pair TAB1/CH1 naming AMB92 with 20 units, so
        // it is worth 10 on plan 01.
        reception::Record e{{u"C_EXAME"_qs, code}, {u"NOME"_qs, u"EXAME "_qs + code}, {u"ATIVO"_qs, u"S"_qs},
                            {u"PRAZO"_qs, 1}, {u"TAB1"_qs, u"AMB92"_qs}, {u"CH1"_qs, 20.0}};
        // Entries in extra replace or add EXAME columns. For example, TAB1 = CBHPM leaves no pair
        // naming the plan's table.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            e.insert(it.key(), it.value());
        reception::insertRecord(db(), u"exame"_qs, e);
        // One DEFINE row with control 10, the report line the exam carries.
        db().exec(u"insert into define (c_exame, controle, texto) values (:e, 10, 'LINHA')"_qs, {{u"e"_qs, code}});
    }

    // The column name is spliced into the SQL text, so only the fixed column names the tests pass
    // belong here. The quote number is bound as a parameter.
    QVariant head(qint64 number, const QString &column)
    {
        return db().scalar(u"select %1 from pacorcam where c_paciente = :n"_qs.arg(column), {{u"n"_qs, number}});
    }
    // CODIGOS.ORCAM holds the next quote number to hand out.
    qint64 counter() { return db().scalarInt(u"select orcam from codigos"_qs); }
};

} // namespace

// Each slot builds a fresh fixture, so no test sees rows or counter values left by another.
class TestQuotes : public QObject
{
    Q_OBJECT
private slots:
    // CODIGOS.ORCAM holds the next number: quotes made one after the other take it in turn
    // and leave it one above the last number handed out.
    void numbersFollowTheCounter_data()
    {
        QTest::addColumn<qint64>("start");
        // A new laboratory's counter starts at 0, so its first quote is number 0.
        QTest::newRow("a new laboratory starts at its counter, 0") << qint64(0);
        QTest::newRow("a laboratory with 41 quotes goes on from 41") << qint64(41);
    }
    void numbersFollowTheCounter()
    {
        QFETCH(qint64, start);
        QuoteFixture f;
        // Sets the counter to the row's start before any quote is made.
        f.db().exec(u"update codigos set orcam = :n"_qs, {{u"n"_qs, start}});
        const qint64 first = f.service.create(u"MARIA"_qs, u"01"_qs);
        const qint64 second = f.service.create(u"JOSÉ"_qs, u"01"_qs);
        // With start 41, the first quote gets 41, the second 42, and the counter is left at 43.
        QCOMPARE(first, start);
        QCOMPARE(second, start + 1);
        QCOMPARE(f.counter(), start + 2);
        QCOMPARE(f.head(first, u"nome"_qs).toString(), u"MARIA"_qs);
        // The header is signed with the session's user and dated today.
        QCOMPARE(f.head(second, u"no_usuario"_qs).toString(), u"ANA"_qs);
        QCOMPARE(f.head(second, u"d_cadastro"_qs).toDate(), QDate::currentDate());
    }

    // A login longer than the user column still makes quotes, signed with its start.
    void longLoginSignsWithItsStart()
    {
        QuoteFixture f;
        // The login RECEPCIONISTA2 has 13 characters. It is given the quote right before the
        // session switches to it.
        f.db().exec(u"insert into senhas (usuario, nome, orcamento) values ('RECEPCIONISTA2', 'R', 'S')"_qs);
        f.session.setUser(u"RECEPCIONISTA2"_qs, u"R"_qs);
        f.session.loadRights();
        const qint64 n = f.service.create(u"MARIA"_qs, u"01"_qs);
        // Only the first ten characters are expected in NO_USUARIO.
        QCOMPARE(f.head(n, u"no_usuario"_qs).toString(), u"RECEPCIONI"_qs);
    }

    // A header without the name or the plan is refused and nothing is drawn.
    void incompleteHeaderRefused_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("conv");
        // A name of blanks counts as missing, the same as no name at all.
        QTest::newRow("no name") << u"  "_qs << u"01"_qs;
        QTest::newRow("no plan") << u"MARIA"_qs << QString();
    }
    void incompleteHeaderRefused()
    {
        QFETCH(QString, nome);
        QFETCH(QString, conv);
        QuoteFixture f;
        // The refusal comes before any number is drawn: the counter stays at 0 and no header row
        // exists.
        QCOMPARE(ReceptionFixture::errorOf([&] { f.service.create(nome, conv); }), QuoteService::invalidHeader());
        QCOMPARE(f.counter(), qint64(0));
        QCOMPARE(f.count(u"select count(*) from pacorcam"_qs), qint64(0));
    }

    // Two workstations over the server: the second starts while the first holds the
    // number drawn in its open transaction. It waits and takes the next number; when the
    // first fails, its number is handed back and the second takes it.
    void twoWorkstationsNumberAtOnce_data()
    {
        QTest::addColumn<bool>("firstFails");
        QTest::addColumn<qint64>("firstNumber");
        QTest::addColumn<qint64>("secondNumber");
        QTest::addColumn<qint64>("counter");
        // When the first commits, it has 0, the second 1, and the counter ends at 2.
        QTest::newRow("the first commits: 0 and 1") << false << qint64(0) << qint64(1) << qint64(2);
        // When the first fails, firstGot keeps its initial -1 because create threw. The second
        // reuses 0 and the counter ends at 1.
        QTest::newRow("the first fails: the second takes 0") << true << qint64(-1) << qint64(0) << qint64(1);
    }
    void twoWorkstationsNumberAtOnce()
    {
        QFETCH(bool, firstFails);
        QFETCH(qint64, firstNumber);
        QFETCH(qint64, secondNumber);
        QFETCH(qint64, counter);
        if (!TestDatabase::serverAvailable())
            QSKIP("KESTROVA_TEST_SERVER is not set (scripts/test.sh starts a server and sets it)");
        QTemporaryDir dir;
        // A fresh database on the server, so two separate connections can contend for the counter
        // row.
        const data::ConnectionSettings settings = TestDatabase::createOnServer(dir, u"orcam.fdb"_qs);
        {
            // The setup connection is scoped so it ends before the workstations connect.
            data::Db db(settings);
            data::DatabaseSetup::prepare(db, data::InitialValues{});
            db.exec(u"insert into senhas (usuario, nome, orcamento) values ('ANA', 'ANA', 'S')"_qs);
        }
        // holding tells the main thread that the first has drawn its number. release lets the
        // first go on to commit or fail.
        QSemaphore holding, release;
        qint64 firstGot = -1, secondGot = -1;
        // pauseAfterNumber is static and shared by both threads, so the hook checks the thread id
        // and pauses only the holder.
        std::thread::id holderThread;
        std::thread holder([&] {
            holderThread = std::this_thread::get_id();
            WorkstationSession w(settings);
            QuoteService::pauseAfterNumber = [&] {
                if (std::this_thread::get_id() != holderThread)
                    return;
                holding.release();
                release.acquire();
                // Throwing after the number was drawn makes the first's create fail inside its
                // open transaction, so the drawn number is rolled back.
                if (firstFails)
                    throw common::Refusal(u"falhou"_qs);
            };
            try {
                // The Refusal is swallowed so the thread ends normally, leaving firstGot at -1.
                firstGot = QuoteService(w.session).create(u"PRIMEIRO"_qs, u"01"_qs);
            } catch (const common::Refusal &) {
            }
            // A second release covers a create that failed before reaching the hook. Without it,
            // the main thread would wait the full 20 seconds.
            holding.release(); // in case it failed before the number
        });
        // Waits up to 20 seconds for the first to hold its number.
        QVERIFY(holding.tryAcquire(1, 20000));
        std::atomic<bool> secondDone = false;
        std::thread waiter([&] {
            WorkstationSession w(settings);
            // This create must block on the counter the first holds until release.release() below.
            secondGot = QuoteService(w.session).create(u"SEGUNDO"_qs, u"01"_qs);
            secondDone = true;
        });
        // The second is waiting for the counter the first holds.
        data::Db monitor(settings);
        // Polls until either the second has finished, meaning it did not wait, or the monitor
        // connection sees another statement waiting.
        QTRY_VERIFY_WITH_TIMEOUT(secondDone || anotherStatementWaits(monitor),
                                 20000);
        // Recorded before releasing the first. If the second had already finished, it never waited
        // and the check below fails.
        const bool secondWaited = !secondDone;
        release.release();
        holder.join();
        waiter.join();
        // Clears the static hook so no later create pauses.
        QuoteService::pauseAfterNumber = {};
        QVERIFY(secondWaited);
        QCOMPARE(firstGot, firstNumber);
        QCOMPARE(secondGot, secondNumber);
        data::Db db(settings);
        QCOMPARE(db.scalarInt(u"select orcam from codigos"_qs), counter);
        // When the first failed, only the second's header remains: one distinct number instead of
        // two.
        QCOMPARE(db.scalarInt(u"select count(distinct c_paciente) from pacorcam"_qs), firstFails ? 1 : 2);
    }

    // Each exam priced by the reception's own rule for the quote's plan, the same value
    // the reception stores when it orders the exam on that plan.
    void examsPricedAsTheReceptionDoes_data()
    {
        QTest::addColumn<QVariantMap>("pairs");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<double>("preco");
        // 0.5 × 20 = 10 added to a starting total of 100 gives 110.
        QTest::newRow("TAB1 matches: 0,5 x 20") << QVariantMap{} << u"GLI"_qs << QVariant(10.0) << 110.0;
        // TAB7 also names AMB92 with 70 units. The later pair wins: 0.5 × 70 = 35, and the total
        // becomes 135.
        QTest::newRow("a later matching pair wins")
            << QVariantMap{{u"TAB7"_qs, u"AMB92"_qs}, {u"CH7"_qs, 70.0}} << u"GLI"_qs << QVariant(35.0) << 135.0;
        // With no pair naming AMB92, VALOR is null and the total stays 100.
        QTest::newRow("no pair names the plan's table: empty, adds 0")
            << QVariantMap{{u"TAB1"_qs, u"CBHPM"_qs}} << u"GLI"_qs << QVariant() << 100.0;
        QTest::newRow("table names compared exactly: amb92 is not AMB92")
            << QVariantMap{{u"TAB1"_qs, u"amb92"_qs}} << u"GLI"_qs << QVariant() << 100.0;
        // Typing gli finds GLI and prices it the same.
        QTest::newRow("code typed in lower case finds the exam") << QVariantMap{} << u"gli"_qs << QVariant(10.0) << 110.0;
    }
    void examsPricedAsTheReceptionDoes()
    {
        QFETCH(QVariantMap, pairs);
        QFETCH(QString, typed);
        QFETCH(QVariant, valor);
        QFETCH(double, preco);
        QuoteFixture f;
        f.exam(u"GLI"_qs, pairs);
        const qint64 n = f.service.create(u"MARIA"_qs, u"01"_qs);
        // The total is set to 100 so the exam's value shows up as a rise from a known base.
        f.db().exec(u"update pacorcam set preco = 100 where c_paciente = :n"_qs, {{u"n"_qs, n}});
        f.service.addExam(n, typed);

        const data::Rows rows = f.service.exams(n);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.text(0, u"C_EXAME"_qs), u"GLI"_qs);
        QCOMPARE(rows.text(0, u"DESCRICAO"_qs), u"EXAME GLI"_qs);
        QCOMPARE(rows.text(0, u"NOME"_qs), u"MARIA"_qs);
        // Null is compared on its own, because a null VALOR and a VALOR of 0 both read back as
        // 0.0.
        QCOMPARE(rows.value(0, u"VALOR"_qs).isNull(), valor.isNull());
        QCOMPARE(rows.value(0, u"VALOR"_qs).toDouble(), valor.toDouble());
        QCOMPARE(f.head(n, u"preco"_qs).toDouble(), preco);

        // The reception, ordering the same exam on the same plan, stores the same value.
        const QString code = u"L01-0000000001"_qs;
        // A requisition on plan 01 dated today. The reception's ordering service then orders the
        // same exam on it.
        f.addRequisition(code, u"000100100001"_qs, QDate::currentDate(), {{u"C_CONV"_qs, u"01"_qs}});
        reception::OrderingService(f.session).addExam(code, u"GLI"_qs);
        const QVariant ordered = f.db().scalar(u"select valor from resultdia where codigo_int = :c"_qs, {{u"c"_qs, code}});
        QCOMPARE(ordered.isNull(), valor.isNull());
        // The value the reception stored must equal the quote line, including being null when no
        // pair matches.
        QCOMPARE(ordered.toDouble(), rows.value(0, u"VALOR"_qs).toDouble());
    }

    void unknownExamRefused()
    {
        QuoteFixture f;
        const qint64 n = f.service.create(u"MARIA"_qs, u"01"_qs);
        // An unknown code is refused and adds no line.
        QCOMPARE(ReceptionFixture::errorOf([&] { f.service.addExam(n, u"XYZ"_qs); }), QuoteService::unknownExam());
        QCOMPARE(f.service.exams(n).size(), 0);
    }

    // ENTREGA keeps the longest delivery time of the quote's exams.
    void deliveryIsTheLongest_data()
    {
        QTest::addColumn<QList<int>>("prazos");
        QTest::addColumn<double>("entrega");
        QTest::newRow("2, 5 and 3 days: 5") << QList<int>{2, 5, 3} << 5.0;
        QTest::newRow("longest last: 1, 2, 9") << QList<int>{1, 2, 9} << 9.0;
        // A PRAZO of 0 is stored as null below. The exam without a delivery time leaves the
        // longest at 4.
        QTest::newRow("an exam without a delivery time keeps 4") << QList<int>{4, 0} << 4.0;
    }
    void deliveryIsTheLongest()
    {
        QFETCH(QList<int>, prazos);
        QFETCH(double, entrega);
        QuoteFixture f;
        const qint64 n = f.service.create(u"MARIA"_qs, u"01"_qs);
        for (int i = 0; i < prazos.size(); ++i) {
            const QString code = u"E%1"_qs.arg(i);
            // Zero becomes a null PRAZO, so that exam has no delivery time at all.
            f.exam(code, {{u"PRAZO"_qs, prazos.at(i) ? QVariant(prazos.at(i)) : QVariant()}});
            f.service.addExam(n, code);
        }
        QCOMPARE(f.head(n, u"entrega"_qs).toDouble(), entrega);
    }

    // "Calcular": each press in turn, with what "Desconto" shows after the one before.
    void discount_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("presses"); // "V:10" by value, "P:10" by percentage
        QTest::addColumn<double>("desconto");
        QTest::addColumn<double>("saldo");
        QTest::addColumn<QString>("refusal");
        // 200 less a value discount of 10 leaves a balance of 190.
        QTest::newRow("by value: 200 less 10") << u"200,00"_qs << QStringList{u"V:10"_qs} << 10.0 << 190.0 << QString();
        QTest::newRow("10 percent of 200 is 20") << u"200,00"_qs << QStringList{u"P:10"_qs} << 20.0 << 180.0 << QString();
        // The first press shows 20,00. Pressing again with the field as it stands reads 20 as a
        // percentage: 20 % of 200 is 40, leaving 160.
        QTest::newRow("Calcular twice in percent: 20 read as 20 percent, 40")
            << u"200,00"_qs << QStringList{u"P:10"_qs, u"P:"_qs} << 40.0 << 160.0 << QString();
        QTest::newRow("Calcular twice by value keeps 10")
            << u"200,00"_qs << QStringList{u"V:10"_qs, u"V:"_qs} << 10.0 << 190.0 << QString();
        // 12,5 % of 80,00 is 10, leaving 70.
        QTest::newRow("percentage with decimals: 12,5 of 80,00 is 10")
            << u"80,00"_qs << QStringList{u"P:12,5"_qs} << 10.0 << 70.0 << QString();
        QTest::newRow("zero discount") << u"200,00"_qs << QStringList{u"V:0"_qs} << 0.0 << 200.0 << QString();
        // " " after the colon is not empty, so a blank is typed and refused. Desconto and saldo
        // stay 0.
        QTest::newRow("empty discount refused") << u"200,00"_qs << QStringList{u"V: "_qs} << 0.0 << 0.0
                                                << QuoteService::invalidDiscount();
        QTest::newRow("discount above the total refused") << u"50,00"_qs << QStringList{u"V:60"_qs} << 0.0 << 0.0
                                                          << u"O desconto não pode ser maior que o total."_qs;
        QTest::newRow("percentage above 100 refused") << u"50,00"_qs << QStringList{u"P:150"_qs} << 0.0 << 0.0
                                                      << u"O desconto percentual vai de 0 a 100."_qs;
        QTest::newRow("discount not a number refused") << u"50,00"_qs << QStringList{u"V:DEZ"_qs} << 0.0 << 0.0
                                                       << u"Desconto inválido"_qs;
    }
    void discount()
    {
        QFETCH(QString, total);
        QFETCH(QStringList, presses);
        QFETCH(double, desconto);
        QFETCH(double, saldo);
        QFETCH(QString, refusal);
        QuoteFixture f;
        const qint64 n = f.service.create(u"MARIA"_qs, u"01"_qs);
        QString shown; // the field "Desconto" after the last press
        QString error;
        for (const QString &press : presses) {
            // The letter before the colon chooses the kind. An empty part after it repeats what
            // the field showed.
            const DiscountKind kind = press.startsWith(u'P') ? DiscountKind::Percent : DiscountKind::Value;
            const QString typed = press.mid(2).isEmpty() ? shown : press.mid(2);
            error = ReceptionFixture::errorOf([&] {
                // The field shows the returned discount formatted as money, which is what the next
                // empty press types.
                shown = common::formatMoney(f.service.calculate(n, total, typed, kind).desconto);
            });
        }
        // Only the start of the message is compared, so a row may give just its opening words.
        QCOMPARE(error.left(refusal.size()), refusal);
        // A row expecting no refusal must get no error, and a refusal row must get one.
        QCOMPARE(error.isEmpty(), refusal.isEmpty());
        QCOMPARE(f.head(n, u"desconto"_qs).toDouble(), desconto);
        QCOMPARE(f.head(n, u"saldo"_qs).toDouble(), saldo);
    }

    // Removing an exam takes its value off the total, and the balance becomes the total:
    // the stored discount waits for the next "Calcular".
    void removingAnExam()
    {
        QuoteFixture f;
        f.exam(u"GLI"_qs);
        // HEM with 60 units is worth 30, so the two exams total 40. The discount of 5 then leaves
        // a balance of 35.
        f.exam(u"HEM"_qs, {{u"CH1"_qs, 60.0}});
        const qint64 n = f.service.create(u"MARIA"_qs, u"01"_qs);
        f.service.addExam(n, u"GLI"_qs);
        f.service.addExam(n, u"HEM"_qs);
        f.service.calculate(n, u"40,00"_qs, u"5"_qs, DiscountKind::Value);
        const data::Rows rows = f.service.exams(n);
        // Removes the second exam row. With 30 taken off, the total drops from 40 to 10.
        f.service.removeExam(n, rows.value(1, u"CODIGO"_qs).toLongLong());
        QCOMPARE(f.service.exams(n).size(), 1);
        QCOMPARE(f.head(n, u"preco"_qs).toDouble(), 10.0);
        // The balance equals the new total of 10. The stored discount of 5 is not applied until
        // the next Calcular.
        QCOMPARE(f.head(n, u"saldo"_qs).toDouble(), 10.0);
        QCOMPARE(f.head(n, u"desconto"_qs).toDouble(), 5.0);
    }

    // Deleting a quote removes its header and all its exam rows, or nothing when a step breaks.
    void deletion_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<qint64>("headers");
        QTest::addColumn<qint64>("rows");
        // The deleted quote takes its header and two rows with it, leaving the other quote's
        // header and single row.
        QTest::newRow("deleted whole; the other quote stays") << QString() << qint64(1) << qint64(1);
        // When deleting ORCAM rows fails, the whole removal is undone: 2 headers and 3 rows
        // remain.
        QTest::newRow("exam rows fail: the header stays too") << u"orcam"_qs << qint64(2) << qint64(3);
    }
    void deletion()
    {
        QFETCH(QString, broken);
        QFETCH(qint64, headers);
        QFETCH(qint64, rows);
        QuoteFixture f;
        f.exam(u"GLI"_qs);
        f.exam(u"HEM"_qs);
        const qint64 n = f.service.create(u"MARIA"_qs, u"01"_qs);
        const qint64 other = f.service.create(u"JOSÉ"_qs, u"01"_qs);
        f.service.addExam(n, u"GLI"_qs);
        f.service.addExam(n, u"HEM"_qs);
        f.service.addExam(other, u"GLI"_qs);
        if (!broken.isEmpty())
            f.breakTable(broken, u"delete"_qs);
        const QString error = ReceptionFixture::errorOf([&] { f.service.remove(n); });
        QCOMPARE(error.isEmpty(), broken.isEmpty());
        QCOMPARE(f.count(u"select count(*) from pacorcam"_qs), headers);
        QCOMPARE(f.count(u"select count(*) from orcam"_qs), rows);
        // The other quote's exam row survives in both cases.
        QCOMPARE(f.count(u"select count(*) from orcam where c_paciente = :n"_qs, {{u"n"_qs, other}}), qint64(1));
    }

    void numberlessHeadersDropped()
    {
        QuoteFixture f;
        // A header inserted without a number, next to a numbered one.
        f.db().exec(u"insert into pacorcam (nome) values ('SEM NÚMERO')"_qs);
        const qint64 n = f.service.create(u"MARIA"_qs, u"01"_qs);
        // Only the numberless header is dropped. MARIA's numbered header stays.
        f.service.dropNumberless();
        QCOMPARE(f.count(u"select count(*) from pacorcam"_qs), qint64(1));
        QCOMPARE(f.head(n, u"nome"_qs).toString(), u"MARIA"_qs);
    }

    void printingWithoutExamsRefused()
    {
        QuoteFixture f;
        const qint64 n = f.service.create(u"MARIA"_qs, u"01"_qs);
        // A quote with no exam lines is refused for printing.
        QCOMPARE(ReceptionFixture::errorOf([&] { f.service.printJob(n); }), QuoteService::nothingToPrint());
    }

    // frOrcam.fr3 from the demonstration laboratory as PDF: every exam with its price and
    // the totals after "Calcular". With KESTROVA_OFFICE_PDF_DIR set the PDF stays there.
    void printFromTheDemonstrationLaboratory()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        DemoLaboratory lab;
        QuoteService service(lab.session());
        // Uses the demonstration laboratory's first plan, so the test depends on no fixed plan
        // code.
        const data::Rows plans = service.plans();
        QVERIFY(plans.size() > 0);
        const QString conv = plans.text(0, u"C_CONV"_qs);
        // Takes the first three exams by code, using Firebird's first clause.
        const data::Rows exams = lab.db().query(u"select first 3 c_exame, nome from exame order by c_exame"_qs);
        QCOMPARE(exams.size(), 3);
        const qint64 n = service.create(u"MARIA DAS DORES"_qs, conv);
        for (int i = 0; i < exams.size(); ++i)
            service.addExam(n, exams.text(i, u"C_EXAME"_qs));
        const auto head = [&](const QString &column) {
            return lab.db().scalar(u"select %1 from pacorcam where c_paciente = :n"_qs.arg(column), {{u"n"_qs, n}});
        };
        const double preco = head(u"preco"_qs).toDouble();
        // Types the current total and 10 as a percentage, as the screen would.
        service.calculate(n, common::formatMoney(preco), u"10"_qs, DiscountKind::Percent);

        const reports::PrintJob job = service.printJob(n);
        QCOMPARE(job.templatePath, lab.templates.path() + u"/frOrcam.fr3"_qs);
        const QString keep = qEnvironmentVariable("KESTROVA_OFFICE_PDF_DIR");
        // By default the PDF goes into the laboratory's template folder. KESTROVA_OFFICE_PDF_DIR
        // keeps it instead.
        const QString pdf = keep.isEmpty() ? lab.templates.filePath(u"orcam.pdf"_qs) : QDir(keep).filePath(u"frOrcam.pdf"_qs);
        reports::PdfExport::write(reports::buildReport(job), pdf);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(u"MARIA DAS DORES"_qs), qPrintable(text));
        QVERIFY2(text.contains(u"Orçamento nº %1"_qs.arg(n)), qPrintable(text));
        const QString planName = plans.text(0, u"NOME"_qs).trimmed();
        QVERIFY2(text.contains(u"Convênio: %1 (%2)"_qs.arg(planName, conv)), qPrintable(text));
        const data::Rows lines = service.exams(n);
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY2(text.contains(lines.text(i, u"DESCRICAO"_qs)), qPrintable(text));
            // Prices are looked for in the grouped money format the report prints.
            QVERIFY2(text.contains(common::formatMoneyGrouped(lines.value(i, u"VALOR"_qs).toDouble())), qPrintable(text));
        }
        // Total, discount and balance are read back from the header after Calcular, not recomputed
        // here.
        QVERIFY2(text.contains(u"Total (R$): "_qs + common::formatMoneyGrouped(head(u"preco"_qs).toDouble())), qPrintable(text));
        QVERIFY2(text.contains(u"Desconto: "_qs + common::formatMoneyGrouped(head(u"desconto"_qs).toDouble())), qPrintable(text));
        QVERIFY2(text.contains(u"Saldo: "_qs + common::formatMoneyGrouped(head(u"saldo"_qs).toDouble())), qPrintable(text));
    }
};

// One test executable per file, with its own main.
QTEST_MAIN(TestQuotes)
#include "tst_quotes.moc"

/*
 * Tests stock keeping: withdrawals through WithdrawalEntry, which asks before a withdrawal goes
 * beyond what is on hand; receipts, with their checks and rollback; the period reports and their
 * PDFs; the product and supplier stores; and two workstations withdrawing at once. StockFixture
 * adds one category and the product LUVA (code 1) with nothing on hand. receive() records each
 * receipt on kDay as its own lot and returns the number StockMovements gives it, which the
 * withdrawal tests pass on as the lot. Scripted dialog answers stand in for the user's Sim and
 * Não. The server test and the PDF tests skip when their server or pdftotext is missing.
 */
#include "../reception/ReceptionFixture.h"

#include "office/ProductStore.h"
#include "office/StockMovements.h"
#include "office/StockPeriodReports.h"
#include "office/StockNumbers.h"
#include "office/SupplierStore.h"

#include "DemoLaboratory.h"
#include "PdfText.h"
#include "WorkstationSession.h"

#include "reports/ReportBuilder.h"
#include "reports/TemplateInstaller.h"
#include "reports/engine/PdfExport.h"

#include <QDir>
#include <QStandardPaths>

#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace office;

namespace {

// A fixed day, so the period tests can place their ends before, on and after the receipts.
const QDate kDay(2026, 12, 10);

// A stock with one product ("LUVA", code 1) and the receipts asked for, each its own lot.
struct StockFixture : ReceptionFixture
{
    StockFixture()
    {
        db().exec(u"insert into categoria (descricao) values ('DESCARTÁVEIS')"_qs);
        // Nothing on hand and a minimum of 5. Every quantity seen later comes from the test's own
        // receipts and withdrawals.
        db().exec(u"insert into estoque (cod_produto, produto, categoria, estoque, estoque_min) "
                  "values (1, 'LUVA', 'DESCARTÁVEIS', 0, 5)"_qs);
    }

    // Quantities and prices are typed text in the screen's format: comma decimals, with 2,50 as
    // the default price.
    int receive(const QString &lote, const QString &quant, const QString &preco = u"2,50"_qs)
    {
        Receipt r;
        r.data = kDay;
        r.codProduto = 1;
        r.produto = u"LUVA"_qs;
        r.lote = lote;
        r.quant = quant;
        r.precoUnit = preco;
        return StockMovements(session).receive(r);
    }

    // Only builds the withdrawal from lot loteId to COLETA. Saving is left to the caller.
    Withdrawal withdrawal(int loteId, const QString &quant) const
    {
        Withdrawal w;
        w.data = kDay;
        w.codProduto = 1;
        w.produto = u"LUVA"_qs;
        w.loteId = loteId;
        w.quant = quant;
        w.destino = u"COLETA"_qs;
        return w;
    }

    double onHand() { return db().scalar(u"select estoque from estoque where cod_produto = 1"_qs).toDouble(); }
    // ESTOQUE_ENTRADA.QUANT is read as what the lot still holds after withdrawals.
    double lotLeft(int id)
    {
        return db().scalar(u"select quant from estoque_entrada where id = :id"_qs, {{u"id"_qs, id}}).toDouble();
    }
};

} // namespace

class TestStock : public QObject
{
    Q_OBJECT
private slots:
    // What a withdrawal leaves on hand and in its lot, pressing "Gravar" (and "Novo")
    // as a user does, and what it asks first.
    void withdrawal_data()
    {
        QTest::addColumn<QStringList>("lots");        // quantities received, one lot each
        QTest::addColumn<QString>("quant");           // taken from the first lot
        QTest::addColumn<int>("presses");             // "Gravar" pressed this many times
        QTest::addColumn<bool>("novoBetween");        // "Novo" pressed between the presses
        QTest::addColumn<bool>("answer");             // to the question, if asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<double>("onHand");
        QTest::addColumn<double>("firstLot");
        QTest::addColumn<int>("rows");                // SAIDA_EST rows written
        // A second Gravar without Novo does not subtract again: 10 − 3 = 7, one row.
        QTest::newRow("Gravar twice subtracts once") << QStringList{u"10"_qs} << u"3"_qs << 2 << false << false
                                                     << false << 7.0 << 7.0 << 1;
        // With Novo between the presses, the same 3 is taken twice: 10 − 6 = 4, two rows.
        QTest::newRow("Novo between presses subtracts twice")
            << QStringList{u"10"_qs} << u"3"_qs << 2 << true << false << false << 4.0 << 4.0 << 2;
        QTest::newRow("all that is on hand, not asked")
            << QStringList{u"10"_qs} << u"10"_qs << 1 << false << false << false << 0.0 << 0.0 << 1;
        // 12,5 exceeds the 10 on hand. Answering Sim saves it anyway, leaving −2,5 both on hand
        // and in the lot.
        QTest::newRow("more than on hand, Sim saves it negative")
            << QStringList{u"10"_qs} << u"12,5"_qs << 1 << false << true << true << -2.5 << -2.5 << 1;
        // Answering Não saves nothing: 10 stays and no row is written.
        QTest::newRow("more than on hand, Não saves nothing")
            << QStringList{u"10"_qs} << u"12"_qs << 1 << false << false << true << 10.0 << 10.0 << 0;
        // The first lot holds 4 and 14 are on hand in total. Taking 6 from the first lot still
        // asks, and Não leaves everything as it was.
        QTest::newRow("more than the lot holds, less than on hand, asked")
            << QStringList{u"4"_qs, u"10"_qs} << u"6"_qs << 1 << false << false << true << 14.0 << 4.0 << 0;
        // The first press is answered Não, the second asks again and is answered Sim: 10 − 12 =
        // −2, one row.
        QTest::newRow("Não then Gravar again asks again and saves")
            << QStringList{u"10"_qs} << u"12"_qs << 2 << false << true << true << -2.0 << -2.0 << 1;
    }
    void withdrawal()
    {
        QFETCH(QStringList, lots);
        QFETCH(QString, quant);
        QFETCH(int, presses);
        QFETCH(bool, novoBetween);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(double, onHand);
        QFETCH(double, firstLot);
        QFETCH(int, rows);
        StockFixture f;
        QList<int> ids;
        for (int i = 0; i < lots.size(); ++i)
            ids << f.receive(u"L%1"_qs.arg(i + 1), lots.at(i));
        // The last row answers its first question "Não" and its second "Sim".
        if (QByteArray(QTest::currentDataTag()).startsWith("Não then"))
            f.dialogs.answer(false);
        // Two answers are queued, since at most two presses ask a question.
        f.dialogs.answer(answer);
        f.dialogs.answer(answer);
        StockMovements movements(f.session);
        WithdrawalEntry entry(movements);
        // Starts a new entry, as opening the screen does, before the first Gravar.
        entry.start();
        for (int i = 0; i < presses; ++i) {
            if (i > 0 && novoBetween)
                entry.start();
            // Each press withdraws the same quantity from the first lot.
            entry.save(f.withdrawal(ids.first(), quant));
        }
        QCOMPARE(f.onHand(), onHand);
        QCOMPARE(f.lotLeft(ids.first()), firstLot);
        QCOMPARE(f.count(u"select count(*) from saida_est"_qs), qint64(rows));
        bool wasAsked = false;
        // Asked means at least one message of kind "ask" was shown.
        for (const auto &m : f.dialogs.messages)
            wasAsked = wasAsked || m.kind == u"ask"_qs;
        QCOMPARE(wasAsked, asked);
        if (asked)
            QVERIFY2(f.dialogs.messages.first().text.contains(u"Em estoque: "_qs), qPrintable(f.dialogs.lastText()));
    }

    // A receipt raises the stock and sets the last price; one the screen left incomplete
    // or mistyped saves nothing and says what is missing.
    void receipt_data()
    {
        QTest::addColumn<bool>("withDate");
        QTest::addColumn<int>("product");
        QTest::addColumn<QString>("quant");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QString>("refusal");
        // 1.250 uses a dot as the thousands separator and means 1250. The price 3,75 uses a comma
        // decimal.
        QTest::newRow("complete") << true << 1 << u"1.250"_qs << u"3,75"_qs << QString();
        QTest::newRow("no date") << false << 1 << u"5"_qs << u"3,75"_qs << StockMovements::receiptIncomplete();
        QTest::newRow("no product") << true << 0 << u"5"_qs << u"3,75"_qs << StockMovements::receiptIncomplete();
        QTest::newRow("empty quantity") << true << 1 << QString() << u"3,75"_qs
                                        << u"Informe em \"Quantidade\" uma quantidade maior que zero."_qs;
        QTest::newRow("empty price") << true << 1 << u"5"_qs << QString() << u"Informe o \"Preço Unitário\"."_qs;
        // A dot in the price is refused. The "prefix:" marker makes the test check only the start
        // of the message.
        QTest::newRow("price with a dot") << true << 1 << u"5"_qs << u"3.75"_qs << u"prefix:\"Preço Unitário\""_qs;
    }
    void receipt()
    {
        QFETCH(bool, withDate);
        QFETCH(int, product);
        QFETCH(QString, quant);
        QFETCH(QString, preco);
        QFETCH(QString, refusal);
        StockFixture f;
        Receipt r;
        r.data = withDate ? kDay : QDate();
        r.codProduto = product;
        r.produto = u"LUVA"_qs;
        r.quant = quant;
        r.precoUnit = preco;
        // Runs the receipt and catches its refusal as text, empty on success.
        const QString error = f.errorOf([&] { StockMovements(f.session).receive(r); });
        if (refusal.startsWith(u"prefix:"_qs))
            QVERIFY2(error.startsWith(refusal.mid(7)), qPrintable(error));
        else
            QCOMPARE(error, refusal);
        const bool saved = refusal.isEmpty();
        // A refused receipt leaves no lot, nothing on hand and no last price. A saved one raises
        // the stock to 1250 and records 3.75.
        QCOMPARE(f.count(u"select count(*) from estoque_entrada"_qs), qint64(saved ? 1 : 0));
        QCOMPARE(f.onHand(), saved ? 1250.0 : 0.0);
        QCOMPARE(f.db().scalar(u"select ultimo_preco from estoque where cod_produto = 1"_qs).toDouble(),
                 saved ? 3.75 : 0.0);
    }

    // Receipts are numbered one by one; a failure after the stock was raised takes the
    // raise back with it.
    void receiptsNumberedAndAtomic()
    {
        StockFixture f;
        const int a = f.receive(u"A"_qs, u"1"_qs);
        const int b = f.receive(u"B"_qs, u"1"_qs);
        // Each returned number matches the CODIGO column in the order the lots were inserted, and
        // the two differ.
        const data::Rows codes = f.db().query(u"select codigo from estoque_entrada order by id"_qs);
        QCOMPARE(codes.value(0, 0).toInt(), a);
        QCOMPARE(codes.value(1, 0).toInt(), b);
        QVERIFY(a != b);
        // Makes writing to LOGS fail, so the third receipt fails after the stock was raised.
        f.breakTable(u"logs"_qs, u"insert"_qs);
        QVERIFY(!f.errorOf([&] { f.receive(u"C"_qs, u"5"_qs); }).isEmpty());
        // The 5 from the failed receipt was rolled back: 1 + 1 = 2 on hand, with two lots.
        QCOMPARE(f.onHand(), 2.0);
        QCOMPARE(f.count(u"select count(*) from estoque_entrada"_qs), qint64(2));
    }

    // The period reports: both ends count; a blank day or a reversed period is refused
    // instead of printing an empty page.
    void periodReport_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("receipts");
        QTest::addColumn<QString>("refusal");
        // Both ends are inclusive, so a period of just kDay finds its receipt.
        QTest::newRow("the one day") << kDay << kDay << 1 << QString();
        QTest::newRow("ending the day before") << kDay.addDays(-5) << kDay.addDays(-1) << 0 << QString();
        QTest::newRow("starting the day after") << kDay.addDays(1) << kDay.addDays(5) << 0 << QString();
        // A start after the end is refused, and so is a blank date at either end.
        QTest::newRow("start after end") << kDay.addDays(1) << kDay.addDays(-1) << 0 << ReportPeriod::reversed();
        QTest::newRow("blank start") << QDate() << kDay << 0 << ReportPeriod::invalid();
        QTest::newRow("blank end") << kDay << QDate() << 0 << ReportPeriod::invalid();
    }
    void periodReport()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, receipts);
        QFETCH(QString, refusal);
        StockFixture f;
        f.receive(u"A"_qs, u"1"_qs);
        reports::PrintJob job;
        // On refusal, job keeps its default value, so the dataset check below finds 0 rows.
        QCOMPARE(f.errorOf([&] { job = StockPeriodReports(f.session).receipts({from, to}); }), refusal);
        QCOMPARE(job.datasets.value(u"EstEntrada"_qs).size(), receipts);
        if (refusal.isEmpty()) {
            // The report receives the period ends as the variables idata and fdata.
            QCOMPARE(job.variables.value(u"idata"_qs).toDate(), from);
            QCOMPARE(job.variables.value(u"fdata"_qs).toDate(), to);
        }
    }

    // The two period prints as PDF: pdftotext finds the movements' count and total quantity
    // the database holds for the period. With KESTROVA_STOCK_PDF_DIR set the PDFs stay there.
    void periodPrints_data()
    {
        QTest::addColumn<bool>("receipts");
        QTest::addColumn<QString>("totals");
        QTest::newRow("frEstEntrada") << true << u"select count(*), sum(quant) from estoque_entrada"_qs;
        QTest::newRow("frEstSaida") << false << u"select count(*), sum(quant) from saida_est"_qs;
    }
    void periodPrints()
    {
        QFETCH(bool, receipts);
        QFETCH(QString, totals);
        if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        StockFixture f;
        QTemporaryDir folder;
        // Installs the report templates into a temporary folder and points the laboratory's
        // reports setting at it, with the trailing slash. The laboratory is then reloaded.
        reports::installTemplates({folder.path()});
        f.db().exec(u"update laborato set relatorios = :r"_qs, {{u"r"_qs, folder.path() + u'/'}});
        f.session.loadLaboratory();
        // Lots of 12,5 and 30 give receipts numbering 2 with a sum of 42,5. The two withdrawals
        // from lot A give 2 with a sum of 6,5.
        const int a = f.receive(u"A"_qs, u"12,5"_qs);
        f.receive(u"B"_qs, u"30"_qs);
        StockMovements(f.session).withdraw(f.withdrawal(a, u"2,5"_qs));
        StockMovements(f.session).withdraw(f.withdrawal(a, u"4"_qs));
        const StockPeriodReports reports(f.session);
        const reports::PrintJob job = receipts ? reports.receipts({kDay, kDay}) : reports.withdrawals({kDay, kDay});
        const QString keep = qEnvironmentVariable("KESTROVA_STOCK_PDF_DIR");
        // The PDF is named after the data tag, so the two rows write different files.
        const QString file = QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_qs;
        const QString pdf = keep.isEmpty() ? folder.filePath(file) : QDir(keep).filePath(file);
        reports::PdfExport::write(reports::buildReport(job), pdf);
        const QString text = pdfText(pdf);
        const data::Rows expected = f.db().query(totals);
        QVERIFY2(text.contains(u"Total de registros: %1"_qs.arg(expected.value(0, 0).toInt())), qPrintable(text));
        // The total quantity is looked for in the format StockNumbers::show gives it.
        QVERIFY2(text.contains(StockNumbers::show(expected.value(0, 1).toDouble())), qPrintable(text));
    }

    // The whole-stock page (printed from the main screen) lays each product on one line
    // under its titles. With KESTROVA_STOCK_PDF_DIR set the PDF stays there.
    void wholeStockPrint()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        StockFixture f;
        QTemporaryDir folder;
        reports::installTemplates({folder.path()});
        f.receive(u"A"_qs, u"12,5"_qs);
        reports::PrintJob job;
        // The Estoque dataset is filled here directly and the job points at frEstoque.fr3. The
        // print from the main screen is not run.
        job.datasets.insert(u"Estoque"_qs, f.db().query(u"select * from estoque order by produto"_qs));
        job.templatePath = folder.filePath(u"frEstoque.fr3"_qs);
        const QString keep = qEnvironmentVariable("KESTROVA_STOCK_PDF_DIR");
        const QString pdf = keep.isEmpty() ? folder.filePath(u"estoque.pdf"_qs) : QDir(keep).filePath(u"frEstoque.pdf"_qs);
        reports::PdfExport::write(reports::buildReport(job), pdf);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(u"LUVA"_qs), qPrintable(text));
        // One product, LUVA, gives one record.
        QVERIFY2(text.contains(u"Total de registros: 1"_qs), qPrintable(text));
    }

    // The demonstration laboratory can keep stock at once: it has categories to save a
    // product under and suppliers to receive from.
    void demonstrationStockUsable()
    {
        DemoLaboratory lab;
        // Gives ANA the FATURAMENTO right and reloads the rights before using the product store.
        lab.db().exec(u"update senhas set faturamento = 'S' where usuario = 'ANA'"_qs);
        lab.session().loadRights();
        ProductStore products(lab.session());
        const QStringList categories = products.categories();
        QVERIFY(categories.contains(u"DESCARTÁVEIS"_qs));
        Product p;
        p.codProduto = products.nextCode();
        p.produto = u"LUVA DE PROCEDIMENTO M"_qs;
        // The new product is saved under the first category the store lists.
        p.categoria = categories.first();
        p.estoque = u"0"_qs;
        p.estoqueMin = u"0"_qs;
        p.ultimoPreco = u"0"_qs;
        QCOMPARE(ReceptionFixture::errorOf([&] { products.save(p); }), QString());
        const data::Rows suppliers = SupplierStore(lab.session()).list();
        QCOMPARE(suppliers.size(), 2);
        // Checks that the two supplier codes add up to 3, which holds whichever row comes first.
        QCOMPARE(suppliers.value(0, u"COD_FORNECEDOR"_qs).toInt() + suppliers.value(1, u"COD_FORNECEDOR"_qs).toInt(), 3);
    }

    // "Novo Item" numbers after the highest code, not after the count of products.
    void nextCode_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("next");
        QTest::newRow("empty stock") << QList<int>{} << 1;
        // Codes 1, 7 and 3 give 8. Counting the products would give 4.
        QTest::newRow("after the highest, with a gap") << QList<int>{1, 7, 3} << 8;
    }
    void nextCode()
    {
        QFETCH(QList<int>, codes);
        QFETCH(int, next);
        ReceptionFixture f;
        for (int code : codes)
            f.db().exec(u"insert into estoque (cod_produto, produto) values (:c, 'X')"_qs, {{u"c"_qs, code}});
        QCOMPARE(ProductStore(f.session).nextCode(), next);
    }

    // Two workstations withdraw from one lot at once, the first holding its transaction
    // open after locking the product: both withdrawals count, and one that no longer fits
    // what is on hand when its turn comes is refused instead of leaving the stock negative
    // unasked.
    void twoWorkstationsWithdraw_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondError");
        QTest::addColumn<double>("onHand");
        // The first takes 3 and the second 4: 10 − 7 = 3 on hand.
        QTest::newRow("both fit: both count") << u"3"_qs << u"4"_qs << QString() << 3.0;
        // The first takes 8, leaving 2. The second's 5 no longer fits and is refused with the 2
        // then on hand, so the stock stays 2.
        QTest::newRow("the second no longer fits: refused")
            << u"8"_qs << u"5"_qs << StockMovements::changedMeanwhile(2) << 2.0;
    }
    void twoWorkstationsWithdraw()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, secondError);
        QFETCH(double, onHand);
        if (!TestDatabase::serverAvailable())
            QSKIP("KESTROVA_TEST_SERVER is not set (scripts/test.sh starts a server and sets it)");
        QTemporaryDir dir;
        const data::ConnectionSettings settings = TestDatabase::createOnServer(dir, u"estoque.fdb"_qs);
        int lot = 0;
        {
            data::Db db(settings);
            data::DatabaseSetup::prepare(db, data::InitialValues{});
            db.exec(u"insert into senhas (usuario, nome, faturamento) values ('ANA', 'ANA', 'S')"_qs);
            // Product and lot are inserted directly, each holding 10.
            db.exec(u"insert into estoque (cod_produto, produto, categoria, estoque) values (1, 'LUVA', 'X', 10)"_qs);
            lot = db.execReturning(u"insert into estoque_entrada (codigo, cod_produto, produto, lote, quant) "
                                   "values (1, 1, 'LUVA', 'L1', 10) returning id"_qs)
                      .value(0, 0)
                      .toInt();
        }
        const auto withdrawal = [&](const QString &quant) {
            Withdrawal w;
            w.data = kDay;
            w.codProduto = 1;
            w.produto = u"LUVA"_qs;
            w.loteId = lot;
            w.quant = quant;
            return w;
        };
        QSemaphore holding, release;
        QString firstGot, secondGot;
        std::thread::id holderThread;
        std::thread holder([&] {
            holderThread = std::this_thread::get_id();
            WorkstationSession w(settings);
            // The static hook is shared by both threads. It pauses only the holder, right after it
            // locks the product.
            StockMovements::pauseAfterLock = [&] {
                if (std::this_thread::get_id() != holderThread)
                    return;
                holding.release();
                release.acquire();
            };
            firstGot = ReceptionFixture::errorOf([&] { StockMovements(w.session).withdraw(withdrawal(first)); });
            // A second release covers a withdrawal that failed before the lock, so the main thread
            // does not wait the full 20 seconds.
            holding.release(); // in case it failed before the lock
        });
        QVERIFY(holding.tryAcquire(1, 20000));
        std::atomic<bool> secondDone = false;
        std::thread waiter([&] {
            WorkstationSession w(settings);
            secondGot = ReceptionFixture::errorOf([&] { StockMovements(w.session).withdraw(withdrawal(second)); });
            secondDone = true;
        });
        // The second workstation waits for the first (its statement runs in the monitor).
        data::Db monitor(settings);
        // Waits until the second has finished or the monitoring tables show an active statement on
        // a connection other than this one.
        QTRY_VERIFY_WITH_TIMEOUT(secondDone || monitor.scalarInt(u"select count(*) from mon$statements where mon$state = 1 "
                                                                 "and mon$attachment_id <> current_connection"_qs) > 0,
                                 20000);
        release.release();
        holder.join();
        waiter.join();
        // Clears the static hook so no later withdrawal pauses.
        StockMovements::pauseAfterLock = {};
        QCOMPARE(firstGot, QString());
        QCOMPARE(secondGot, secondError);
        data::Db db(settings);
        QCOMPARE(db.scalar(u"select estoque from estoque"_qs).toDouble(), onHand);
        // With a single lot, what the lot still holds must equal what is on hand.
        QCOMPARE(db.scalar(u"select quant from estoque_entrada"_qs).toDouble(), onHand);
    }

    // The product list opens in the order a Portuguese reader looks for names; a title
    // click orders by the column as stored.
    void productOrder_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("order");
        // The opening order places Á and Ç among the unaccented A and C names.
        QTest::newRow("opening: accents among their letters")
            << QString() << QStringList{u"AGULHA"_qs, u"ÁLCOOL 70%"_qs, u"ÇAPA"_qs, u"LUVA"_qs};
        // Ordering by PRODUTO as stored puts ÁLCOOL 70% and ÇAPA after LUVA.
        QTest::newRow("title click on PRODUTO: as stored")
            << u"PRODUTO"_qs << QStringList{u"AGULHA"_qs, u"LUVA"_qs, u"ÁLCOOL 70%"_qs, u"ÇAPA"_qs};
    }
    void productOrder()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, order);
        ReceptionFixture f;
        int code = 0;
        // Inserted in an order that matches neither expected list, so the order must come from the
        // query.
        for (const QString &name : {u"LUVA"_qs, u"ÇAPA"_qs, u"ÁLCOOL 70%"_qs, u"AGULHA"_qs})
            f.db().exec(u"insert into estoque (cod_produto, produto) values (:c, :p)"_qs, {{u"c"_qs, ++code}, {u"p"_qs, name}});
        const data::Rows rows = ProductStore(f.session).list(column);
        QStringList names;
        for (int r = 0; r < rows.size(); ++r)
            names << rows.text(r, u"PRODUTO"_qs);
        QCOMPARE(names, order);
    }

    // A product needs a name and a category; a supplier a name.
    void incompleteRecords()
    {
        StockFixture f;
        Product p;
        p.codProduto = 2;
        p.produto = u"SERINGA"_qs;
        // A product without a category is refused.
        QCOMPARE(f.errorOf([&] { ProductStore(f.session).save(p); }), ProductStore::incomplete());
        p.categoria = u"DESCARTÁVEIS"_qs;
        p.estoque = u"1,5"_qs;
        // Once it has a category, the product saves, with a comma-decimal stock of 1,5.
        QCOMPARE(f.errorOf([&] { ProductStore(f.session).save(p); }), QString());
        QCOMPARE(f.count(u"select count(*) from estoque where cod_produto = 2"_qs), qint64(1));
        // A supplier whose name is only a blank is refused.
        QCOMPARE(f.errorOf([&] { SupplierStore(f.session).save(0, {{u"NOME"_qs, u" "_qs}}); }),
                 SupplierStore::incomplete());
    }
};

QTEST_MAIN(TestStock)
#include "tst_stock.moc"

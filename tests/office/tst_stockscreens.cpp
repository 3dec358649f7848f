/*
 * A Qt Test suite that drives the office stock, billing and statistics screens over a seeded
 * database. For most tests it opens a screen through the registry by its menu name, after first
 * registering a whenModalOpens callback that fills fields, clicks buttons and closes the screen.
 * The callback copies what it sees into locals, and the test checks them once open returns,
 * together with the scripted dialog texts and the database rows. The plan billing test instead
 * builds its screen directly, so it can read the monthly chart values and the CSV written to a
 * temporary folder.
 */
#include "../reception/ReceptionFixture.h"
#include "ScreenTestHelpers.h"

#include "common/ui/DateField.h"
#include "office/BillingReports.h"
#include "office/ReportPeriod.h"
#include "office/StockMovements.h"
#include "office/ui/FrmFaturamentoConvenio.h"
#include "office/ui/OfficeScreens.h"
#include "session/ui/ScreenRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The menu names opensAndFitsSmallDisplay turns into one data row each; a screen left out of this
// list is not checked for size.
const QStringList kScreens{u"FrmEstoqueVisual"_qs, u"FrmEstEntrada"_qs, u"FrmEstSaida"_qs, u"MainForm"_qs,
                           u"FrmDataConv1"_qs,     u"MainForm1"_qs,     u"FrmDataConv2"_qs, u"FrmEstExame"_qs,
                           u"FrmEstExameConv"_qs,  u"FrmEstExameMed"_qs, u"FrmEstPac"_qs};

// Seeds one product, LUVA with code 1 and stock 10, and one receipt of it, lot L1 valid until
// 2027-05-01 with quantity 10; the withdrawal test expects both quantities to fall from 10 to 6.
struct ScreenFixture : ReceptionFixture
{
    session::ScreenRegistry screens;
    ScreenFixture()
    {
        // The registry is filled in the constructor body, after the base fixture has its logged-in
        // session ready.
        office::registerOfficeScreens(screens);
        db().exec(u"insert into estoque (cod_produto, produto, categoria, estoque) values (1, 'LUVA', 'X', 10)"_qs);
        db().exec(u"insert into estoque_entrada (codigo, cod_produto, produto, lote, validade, quant) "
                  "values (1, 1, 'LUVA', 'L1', '2027-05-01', 10)"_qs);
    }
};

// Counts the objects given to a widget while it is watched.
struct ChildCounter : QObject
{
    // Counts every object parented to the watched widget, not only windows, so any child the click
    // creates makes the test fail.
    int added = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded)
            ++added;
        // Returning false lets the event go on to the widget, so watching never changes what the
        // screen does.
        return false;
    }
};

} // namespace

class TestStockScreens : public QObject
{
    Q_OBJECT
private slots:
    // A refused entry is told at once and starts no reading: no progress window is made
    // (one left behind would show itself over the warning and never finish).
    void refusedEntryStartsNoWork_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("faturado");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus"); // the box the cursor goes to; empty: not looked at
        // The expected texts come from the same accessors the screens use, so the rows do not
        // depend on the exact wording.
        const QString invalid = office::ReportPeriod::invalid();
        const QString reversed = office::ReportPeriod::reversed();
        // Rows with a null faturado leave edFaturado untouched; the row with u""_qs is empty but
        // not null, so it really types a blank value.
        QTest::newRow("post billing, no post") << u"MainForm1"_qs << u"01/12/2026"_qs << u"31/12/2026"_qs << QString() << invalid << u"cbEscolha"_qs;
        QTest::newRow("plan statistics, end before start") << u"FrmDataConv2"_qs << u"31/12/2026"_qs << u"01/12/2026"_qs << QString() << reversed << QString();
        QTest::newRow("exams by plan, blank end") << u"FrmEstExameConv"_qs << u"01/12/2026"_qs << QString() << QString() << invalid << u"edDataFinal"_qs;
        QTest::newRow("patients by day, end before start") << u"FrmEstPac"_qs << u"31/12/2026"_qs << u"01/12/2026"_qs << QString() << reversed << QString();
        QTest::newRow("general billing, Faturado X") << u"FrmDataConv1"_qs << u"01/12/2026"_qs << u"31/12/2026"_qs << u"X"_qs
                                                     << office::BillingReports::invalidFaturado() << QString();
        QTest::newRow("plan statistics, Faturado blank") << u"FrmDataConv2"_qs << u"01/12/2026"_qs << u"31/12/2026"_qs << u""_qs
                                                         << office::BillingReports::invalidFaturado() << QString();
        QTest::newRow("stock receipts, blank start") << u"FrmEstEntrada"_qs << QString() << u"31/12/2026"_qs << QString() << invalid << u"edDataInicio"_qs;
    }
    void refusedEntryStartsNoWork()
    {
        QFETCH(QString, name);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, faturado);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScreenFixture f;
        // Starts at -1 so that a callback that never ran also fails the comparison with 0.
        int windowsMade = -1;
        QString focused;
        whenModalOpens([&](QWidget *modal) {
            child<DateField>(modal, "edDataInicio")->setText(from);
            child<DateField>(modal, "edDataFinal")->setText(to);
            if (!faturado.isNull())
                child<QLineEdit>(modal, "edFaturado")->setText(faturado);
            // The filter is installed only around the click, so children made while the screen was
            // being built are not counted.
            ChildCounter counter;
            modal->installEventFilter(&counter);
            child<QPushButton>(modal, "btnImprimir")->click();
            modal->removeEventFilter(&counter);
            windowsMade = counter.added;
            // Focus is read before close, while the screen still holds it.
            focused = modal->focusWidget() ? modal->focusWidget()->objectName() : QString();
            modal->close();
        });
        f.screens.open(name, f.session, nullptr);
        // Exactly one message, the refusal, must have been shown.
        QCOMPARE(f.dialogs.texts(), QStringList{message});
        QCOMPARE(windowsMade, 0);
        // No report preview may have been produced either.
        QVERIFY(f.dialogs.previews.isEmpty());
        if (!focus.isEmpty())
            QCOMPARE(focused, focus);
    }

    // Every stock, billing and statistics screen opens from its menu name and fits a
    // 1024 x 600 display.
    void opensAndFitsSmallDisplay_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : kScreens)
            QTest::newRow(qPrintable(name)) << name;
    }
    void opensAndFitsSmallDisplay()
    {
        QFETCH(QString, name);
        ScreenFixture f;
        QSize needed;
        whenModalOpens([&](QWidget *modal) {
            // Read once the screen is shown; an invalid size also fails the check below, whose
            // message prints the width and height.
            needed = modal->minimumSizeHint();
            modal->close();
        });
        // The callback closes the screen itself, so open must report Closed.
        QCOMPARE(f.screens.open(name, f.session, nullptr), session::ScreenRegistry::Result::Closed);
        QVERIFY2(needed.isValid() && needed.width() <= 1024 && needed.height() <= 600,
                 qPrintable(u"%1 x %2"_qs.arg(needed.width()).arg(needed.height())));
        // Opening alone must raise no message.
        QCOMPARE(f.dialogs.texts(), QStringList());
    }

    // "Saída", a product and its lot, then "Gravar" pressed twice: the stock goes down once
    // and the lot's validity came with the lot.
    void withdrawalPanelSavesOnce()
    {
        ScreenFixture f;
        QString validity;
        whenModalOpens([&](QWidget *screen) {
            // The withdrawal fields are looked up only after this click.
            child<QPushButton>(screen, "btnSaida")->click();
            auto *produto = child<QComboBox>(screen, "cbSaidaProduto");
            produto->setCurrentIndex(produto->findText(u"LUVA"_qs));
            // The test expects index 1 to be lot L1, which it checks through the validity read
            // below.
            child<QComboBox>(screen, "cbSaidaLote")->setCurrentIndex(1);
            validity = child<DateField>(screen, "edSaidaValidade")->text();
            child<QLineEdit>(screen, "edSaidaQuant")->setText(u"4"_qs);
            child<QPushButton>(screen, "btnSaidaGravar")->click();
            // The second click must not save again: with 4 taken once, 10 − 4 gives 6 in both
            // tables and only one saved message.
            child<QPushButton>(screen, "btnSaidaGravar")->click();
            screen->close();
        });
        f.screens.open(u"FrmEstoqueVisual"_qs, f.session, nullptr);
        // The stored 2027-05-01 is shown in day/month/year form.
        QCOMPARE(validity, u"01/05/2027"_qs);
        QCOMPARE(f.db().scalar(u"select estoque from estoque"_qs).toDouble(), 6.0);
        QCOMPARE(f.db().scalar(u"select quant from estoque_entrada"_qs).toDouble(), 6.0);
        QCOMPARE(f.dialogs.texts(), QStringList{office::StockMovements::withdrawalSaved()});
    }

    // "Entrada" with a supplier, the product, a lot, quantity and price, then "Gravar": the
    // receipt names the supplier by code and name, and the stock goes up.
    void receiptPanelSaves()
    {
        ScreenFixture f;
        // Supplier code 7 is what the receipt row must carry in cod_fornecedor.
        f.db().exec(u"insert into fornecedor (cod_fornecedor, nome) values (7, 'DISTRIBUIDORA')"_qs);
        whenModalOpens([&](QWidget *screen) {
            child<QPushButton>(screen, "btnEntrada")->click();
            auto *fornecedor = child<QComboBox>(screen, "cbEntradaFornecedor");
            fornecedor->setCurrentIndex(fornecedor->findText(u"DISTRIBUIDORA"_qs));
            auto *produto = child<QComboBox>(screen, "cbEntradaProduto");
            produto->setCurrentIndex(produto->findText(u"LUVA"_qs));
            child<QLineEdit>(screen, "edEntradaLote")->setText(u"L2"_qs);
            // Comma decimals: "2,5" is stored as 2.5, so stock goes 10 + 2.5 = 12.5, and "3,20"
            // becomes the last price 3.2.
            child<QLineEdit>(screen, "edEntradaQuant")->setText(u"2,5"_qs);
            child<QLineEdit>(screen, "edEntradaPreco")->setText(u"3,20"_qs);
            child<QPushButton>(screen, "btnEntradaGravar")->click();
            screen->close();
        });
        f.screens.open(u"FrmEstoqueVisual"_qs, f.session, nullptr);
        QCOMPARE(f.dialogs.texts(), QStringList{office::StockMovements::receiptSaved()});
        const data::Rows r = f.db().query(u"select cod_fornecedor, fornecedor, quant, preco_unit from estoque_entrada "
                                          "where lote = 'L2'"_qs);
        // Row values are looked up by upper-case column names.
        QCOMPARE(r.value(0, u"COD_FORNECEDOR"_qs).toInt(), 7);
        QCOMPARE(r.text(0, u"FORNECEDOR"_qs), u"DISTRIBUIDORA"_qs);
        QCOMPARE(r.value(0, u"QUANT"_qs).toDouble(), 2.5);
        QCOMPARE(f.db().scalar(u"select estoque from estoque"_qs).toDouble(), 12.5);
        QCOMPARE(f.db().scalar(u"select ultimo_preco from estoque"_qs).toDouble(), 3.2);
    }

    // The plan billing screen: choosing the plan draws its last twelve months, and
    // "Salvar CSV" writes the period's detail lines where the user chose.
    void planBillingChartAndCsv()
    {
        ScreenFixture f;
        f.db().exec(u"insert into convenio (c_conv, nome) values ('01', 'UNIMED')"_qs);
        f.db().exec(u"insert into exame (c_exame, nome) values ('GLI', 'GLICOSE')"_qs);
        // Two December 2026 visits sum to 30.5, October adds 7.25, and the December 2025 visit
        // falls outside the twelve months ending December 2026.
        const QList<QPair<QDate, double>> visits{{QDate(2026, 12, 3), 10.5}, {QDate(2026, 12, 9), 20.0},
                                                 {QDate(2026, 10, 1), 7.25}, {QDate(2025, 12, 31), 99.0}};
        int n = 0;
        for (const auto &[day, valor] : visits) {
            // Zero-pads the counter to ten digits: the first visit gets 001-0000000001.
            const QString code = u"001-%1"_qs.arg(++n, 10, 10, QChar(u'0'));
            // The name holds a semicolon and double quotes, to check how the CSV quotes a field.
            f.db().exec(u"insert into paciente (codigo_int, nome, d_cadastro, c_conv, d_conv, lab) "
                        "values (:c, 'JOSÉ; \"ZÉ\"', :d, '01', 'UNIMED', '001')"_qs,
                        {{u"c"_qs, code}, {u"d"_qs, day}});
            f.db().exec(u"insert into resultdia (codigo_int, c_exame, descricao, valor, data) values (:c, 'GLI', 'GLICOSE', :v, :d)"_qs,
                        {{u"c"_qs, code}, {u"v"_qs, valor}, {u"d"_qs, day}});
        }
        QTemporaryDir dir;
        const QString csv = dir.filePath(u"fatura.csv"_qs);
        // The file choice is scripted before the button asks for it.
        f.dialogs.chooseFile(csv);
        // Built directly rather than through the registry, so months() can be read.
        office::FrmFaturamentoConvenio screen(f.session);
        child<DateField>(&screen, "edDataInicio")->setText(u"01/12/2026"_qs);
        child<DateField>(&screen, "edDataFinal")->setText(u"31/12/2026"_qs);
        auto *plan = child<QComboBox>(&screen, "cbEscolha");
        plan->setCurrentIndex(plan->findText(u"UNIMED"_qs));
        // January to December 2026: index 11 holds December's 10.5 + 20.0 = 30.5 and index 9 holds
        // October's 7.25.
        QCOMPARE(screen.months().size(), 12);
        QCOMPARE(screen.months().first().first, QDate(2026, 1, 1));
        QCOMPARE(screen.months().last().second, 30.5);
        QCOMPARE(screen.months().at(9).second, 7.25);
        child<QPushButton>(&screen, "btnCsv")->click();
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Drops the first three bytes the file begins with, then splits on CRLF with empty pieces
        // removed.
        const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split(u"\r\n"_qs, Qt::SkipEmptyParts);
        // Three lines: the two December detail lines plus one more, which is why the first detail
        // sits at index 1.
        QCOMPARE(lines.size(), 3);
        // The semicolon-bearing name is wrapped in quotes with its inner quotes doubled, and 10.5
        // is written as 10,50.
        QCOMPARE(lines.at(1), u"03/12/2026;001-0000000001;\"JOSÉ; \"\"ZÉ\"\"\";;GLICOSE;;;10,50"_qs);
        // The confirmation shows the path with native separators.
        QCOMPARE(f.dialogs.lastText(), u"Arquivo salvo: "_qs + QDir::toNativeSeparators(csv));
    }
};

QTEST_MAIN(TestStockScreens)
#include "tst_stockscreens.moc"

/*
 * Drives the cash book screen FrmCaixa through its named child widgets, over a fresh test database
 * per test with ScriptedDialogs recording messages, answers and print previews. Each test builds a
 * Fixture, opens the screen, types into fields found by object name and clicks buttons. It then
 * compares the listed documents, the recorded dialog texts and previews, and row counts in table
 * caixa. Each data-driven test takes its rows from the _data function of the same name. The
 * expected message texts come from CashBookService's static accessors rather than copied strings.
 */
#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "common/ui/DateField.h"
#include "common/ui/ListScreen.h"
#include "office/CashBookService.h"
#include "office/ui/FrmCaixa.h"
#include "office/ui/OfficeScreens.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"
#include "shell/AppSettings.h"
#include "shell/ui/FrmPrinc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using office::CashBookService;
using office::FrmCaixa;

namespace {

// A laboratory whose cashier holds CAIXA and, as given, EXCLUIR_CAIXA; movements on the
// 10th to the 12th of December.
struct Fixture
{
    // database and dialogs are declared before session, so both are built before session is
    // constructed from them; reordering these members would hand session unbuilt objects.
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};

    // excluir goes straight into column excluir_caixa, so tests can try values other than 'S' or
    // 'N'.
    explicit Fixture(const QString &excluir = u"S"_qs)
    {
        db().exec(u"insert into senhas (usuario, senha, nome, caixa, excluir_caixa) values ('TESTE', 'X', 'TESTE', 'S', :e)"_qs,
                  {{u"e"_qs, excluir}});
        // The user row is inserted first, so loadRights reads rights from a row that already
        // exists.
        session.setUser(u"TESTE"_qs, u"TESTE"_qs);
        session.loadLaboratory();
        session.loadRights();
        // Three credit movements of 10 each, on 10, 11 and 12 December 2026, with documents
        // 001-0000000001 to 001-0000000003 in day order.
        const QList<std::tuple<int, QString, QString>> movements = {
            {10, u"001-0000000001"_qs, u"MARIA DA SILVA"_qs}, {11, u"001-0000000002"_qs, u"JOSÉ DOS SANTOS"_qs},
            {12, u"001-0000000003"_qs, u"ANA LIMA"_qs}};
        for (const auto &[day, doc, who] : movements)
            db().exec(u"insert into caixa (data, doc, historico, credito, debito, forma, faturado) "
                      "values (:d, :doc, :h, 10, 0, 'DI', 'N')"_qs,
                      {{u"d"_qs, QDate(2026, 12, day)}, {u"doc"_qs, doc}, {u"h"_qs, who}});
    }
    data::Db &db() { return database.db(); }
    qint64 count(const QString &sql) { return db().scalarInt(sql); }
};

// Writes raw text into both date fields, so a blank string leaves a field blank for the
// invalid-period cases.
void setPeriod(FrmCaixa &screen, const QString &from, const QString &to)
{
    child<DateField>(&screen, "edDataInicial")->setText(from);
    child<DateField>(&screen, "edDataFinal")->setText(to);
}

// Reads column DOC of every row the screen currently lists, in list order; an unlisted screen
// gives an empty list.
QStringList listedDocs(const FrmCaixa &screen)
{
    QStringList docs;
    for (int i = 0; i < screen.list().rows().size(); ++i)
        docs << screen.list().rows().text(i, u"DOC"_qs);
    return docs;
}

} // namespace

class TestCashBookScreen : public QObject
{
    Q_OBJECT
private slots:
    // The menu's "Caixa" opens the cash book, not the reception's payment box.
    void menuOpensTheCashBook_data()
    {
        // Both places are exercised because one may be a button and the other a plain label,
        // handled differently below.
        QTest::addColumn<QString>("place");
        QTest::newRow("icon") << u"icoCaixa"_qs;
        QTest::newRow("caption") << u"lblCaixa"_qs;
    }
    void menuOpensTheCashBook()
    {
        QFETCH(QString, place);
        Fixture f;
        QTemporaryDir root;
        const QString ini = root.filePath(u"kestrova.ini"_qs);
        // The temporary QSettings writes the root folder into the ini file when it is destroyed at
        // the end of this statement, before AppSettings reads the file.
        QSettings(ini, QSettings::IniFormat).setValue(u"config/pasta_raiz"_qs, root.path());
        shell::AppSettings settings(ini);
        session::ScreenRegistry screens;
        office::registerOfficeScreens(screens);
        shell::FrmPrinc main(f.session, screens, settings);
        main.beginSession(u"TESTE"_qs, u"TESTE"_qs);
        main.resize(1366, 768);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QString opened;
        // Every modal is closed so the test can go on after the click; only a FrmCaixa has its
        // title recorded, so another box leaves opened empty.
        whenModalOpens([&](QWidget *modal) {
            if (qobject_cast<FrmCaixa *>(modal))
                opened = modal->windowTitle();
            modal->close();
        });
        QWidget *target = main.findChild<QWidget *>(place);
        QVERIFY(target);
        // A button is clicked directly; any other widget, such as a label, gets a simulated left
        // mouse click.
        if (auto *button = qobject_cast<QAbstractButton *>(target))
            button->click();
        else
            QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(opened, u"C A I X A"_qs);
        // Opening the screen from the menu must raise no message.
        QCOMPARE(f.dialogs.texts(), QStringList());
    }

    void deleteShownOnlyWithTheRight_data()
    {
        QTest::addColumn<QString>("excluir");
        QTest::addColumn<bool>("shown");
        // Only an upper-case 'S' grants the right: 'N' and lower-case 's' both hide the button.
        QTest::newRow("S shows it") << u"S"_qs << true;
        QTest::newRow("N hides it") << u"N"_qs << false;
        QTest::newRow("lower-case s hides it") << u"s"_qs << false;
    }
    void deleteShownOnlyWithTheRight()
    {
        QFETCH(QString, excluir);
        QFETCH(bool, shown);
        Fixture f(excluir);
        FrmCaixa screen(f.session);
        screen.show();
        // isVisible is only true once the window is shown, hence the wait before checking the
        // button.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(child<QPushButton>(&screen, "btnExcluir")->isVisible(), shown);
    }

    // "Verificar Caixa" and both prints from the screen.
    void periodFromTheScreen_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("previewed"); // template file, empty: none
        const QStringList none;
        // 11 to 12 December lists the second and third movements; a blank start or end lists
        // nothing and shows invalidPeriod, while a start after the end lists nothing and shows no
        // message.
        QTest::newRow("listing two days") << u"11/12/2026"_qs << u"12/12/2026"_qs << u"btnVerificar"_qs
                                          << QStringList{u"001-0000000002"_qs, u"001-0000000003"_qs} << none << QString();
        QTest::newRow("listing a blank start") << u""_qs << u"12/12/2026"_qs << u"btnVerificar"_qs << none
                                               << QStringList{CashBookService::invalidPeriod()} << QString();
        QTest::newRow("listing a blank end") << u"10/12/2026"_qs << u""_qs << u"btnVerificar"_qs << none
                                             << QStringList{CashBookService::invalidPeriod()} << QString();
        QTest::newRow("listing start after end") << u"12/12/2026"_qs << u"10/12/2026"_qs << u"btnVerificar"_qs << none << none
                                                 << QString();
        // Both prints cover all three seeded days and open a preview of the named template; a
        // blank date gives invalidPrintPeriod and a start after the end gives nothingToPrint, with
        // no preview.
        QTest::newRow("summary print") << u"10/12/2026"_qs << u"12/12/2026"_qs << u"btnImprimir"_qs << none << none
                                       << u"frCaixa_res.fr3"_qs;
        QTest::newRow("detailed print") << u"10/12/2026"_qs << u"12/12/2026"_qs << u"btnImprimirDetalhado"_qs << none << none
                                        << u"frCaixa.fr3"_qs;
        QTest::newRow("print with a blank date") << u""_qs << u"12/12/2026"_qs << u"btnImprimirDetalhado"_qs << none
                                                 << QStringList{CashBookService::invalidPrintPeriod()} << QString();
        QTest::newRow("print with start after end") << u"12/12/2026"_qs << u"10/12/2026"_qs << u"btnImprimir"_qs << none
                                                    << QStringList{CashBookService::nothingToPrint()} << QString();
    }
    void periodFromTheScreen()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, button);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, messages);
        QFETCH(QString, previewed);
        Fixture f;
        FrmCaixa screen(f.session);
        screen.show();
        QCOMPARE(listedDocs(screen), QStringList()); // opens empty
        setPeriod(screen, from, to);
        // child takes a C string, so the button name from the data row goes through qPrintable.
        child<QPushButton>(&screen, qPrintable(button))->click();
        QCOMPARE(listedDocs(screen), listed);
        QCOMPARE(f.dialogs.texts(), messages);
        // At most one preview is expected, and none when previewed is empty.
        QCOMPARE(f.dialogs.previews.size(), previewed.isEmpty() ? 0 : 1);
        if (!previewed.isEmpty()) {
            QVERIFY(f.dialogs.previews.first().templatePath.endsWith(previewed));
            // The dataset frxCaixa must carry the three movements of 10 to 12 December.
            QCOMPARE(f.dialogs.previews.first().datasets.value(u"frxCaixa"_qs).size(), 3);
        }
    }

    // "Excluir Item" on the listed period.
    void deleteFromTheList_data()
    {
        QTest::addColumn<int>("row"); // -1: none chosen
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("listed");
        const QStringList all{u"001-0000000001"_qs, u"001-0000000002"_qs, u"001-0000000003"_qs};
        // Row 1 is the second listed movement, so the question names its history, JOSÉ DOS SANTOS;
        // after "Sim" documents 1 and 3 remain.
        QTest::newRow("Sim deletes the chosen one") << 1 << true
                                                    << QStringList{CashBookService::deleteQuestion(u"JOSÉ DOS SANTOS"_qs)}
                                                    << QStringList{u"001-0000000001"_qs, u"001-0000000003"_qs};
        QTest::newRow("Não keeps it") << 1 << false << QStringList{CashBookService::deleteQuestion(u"JOSÉ DOS SANTOS"_qs)}
                                      << all;
        // With row -1 the period is never listed, so the button finds no movement and shows
        // nothingToDelete.
        QTest::newRow("an empty list has nothing to delete")
            << -1 << true << QStringList{CashBookService::nothingToDelete()} << QStringList();
    }
    void deleteFromTheList()
    {
        QFETCH(int, row);
        QFETCH(bool, answer);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, listed);
        Fixture f;
        FrmCaixa screen(f.session);
        screen.show();
        // The period is listed first so the grid has rows to choose from.
        if (row >= 0) {
            setPeriod(screen, u"10/12/2026"_qs, u"12/12/2026"_qs);
            child<QPushButton>(&screen, "btnVerificar")->click();
            auto *grid = child<QTableView>(&screen, "gridCaixa");
            grid->setCurrentIndex(grid->model()->index(row, 0));
        }
        // The answer is queued before the click because the question is asked during it.
        f.dialogs.answer(answer);
        child<QPushButton>(&screen, "btnExcluir")->click();
        QCOMPARE(f.dialogs.texts(), messages);
        // The list stays on its period, read again.
        QCOMPARE(listedDocs(screen), listed);
        // After a listing, the table keeps as many rows as stay listed (2 after Sim, 3 after Não);
        // without one nothing is deleted and all 3 remain.
        QCOMPARE(f.count(u"select count(*) from caixa"_qs), qint64(row >= 0 ? listed.size() : 3));
    }

    // "Salvar" of the box "L A N Ç A M E N T O S".
    void manualMovementFromTheBox_data()
    {
        QTest::addColumn<int>("type"); // index in "Lançamento Tipo", -1 none
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<bool>("cleared");
        // Type index 1 with a valid date and value stores one movement, shows posted() and clears
        // the box.
        QTest::newRow("debit of 50,00") << 1 << u"12/12/2026"_qs << u"50,00"_qs << QStringList{CashBookService::posted()}
                                        << qint64(1) << true;
        // A blank date stores nothing and raises no message, and the typed fields stay as they
        // were.
        QTest::newRow("a blank date does nothing") << 1 << u""_qs << u"50,00"_qs << QStringList() << qint64(0) << false;
        QTest::newRow("a value that is not a number")
            << 0 << u"12/12/2026"_qs << u"cinquenta"_qs
            << QStringList{u"Valor R$ inválido: \"cinquenta\" não é um número válido: use a vírgula para os decimais (12,34) "
                           "e o ponto só para separar os milhares (1.500)."_qs}
            << qint64(0) << false;
        // 31/02/2026 is no real date and is refused with the same invalidPeriod text as the
        // listing.
        QTest::newRow("an impossible date") << 0 << u"31/02/2026"_qs << u"10,00"_qs
                                            << QStringList{CashBookService::invalidPeriod()} << qint64(0) << false;
    }
    void manualMovementFromTheBox()
    {
        QFETCH(int, type);
        QFETCH(QString, date);
        QFETCH(QString, valor);
        QFETCH(QStringList, messages);
        QFETCH(qint64, stored);
        QFETCH(bool, cleared);
        Fixture f;
        FrmCaixa screen(f.session);
        screen.show();
        setPeriod(screen, u"10/12/2026"_qs, u"12/12/2026"_qs);
        child<QPushButton>(&screen, "btnVerificar")->click();
        auto *box = child<QGroupBox>(&screen, "pnlLancamento");
        // The entry box stays hidden until btnLancamento opens it.
        QVERIFY(!box->isVisible());
        child<QPushButton>(&screen, "btnLancamento")->click();
        QVERIFY(box->isVisible());
        child<QComboBox>(&screen, "cbTipo")->setCurrentIndex(type);
        child<DateField>(&screen, "edDataLancamento")->setText(date);
        // The document is typed in lower case, while the count below looks for 'SANGRIA', so the
        // test expects it stored in upper case.
        QTest::keyClicks(child<QLineEdit>(&screen, "edDocumento"), u"sangria"_qs);
        child<QLineEdit>(&screen, "edValor")->setText(valor);
        child<QPlainTextEdit>(&screen, "memoHistorico")->setPlainText(u"RETIRADA PARA O BANCO"_qs);
        child<QPushButton>(&screen, "btnSalvar")->click();
        QCOMPARE(f.dialogs.texts(), messages);
        QCOMPARE(f.count(u"select count(*) from caixa where doc = 'SANGRIA'"_qs), stored);
        // The box stays open, cleared only after a movement was stored; the list is not read again.
        QVERIFY(box->isVisible());
        QCOMPARE(child<QLineEdit>(&screen, "edValor")->text().isEmpty(), cleared);
        QCOMPARE(child<QPlainTextEdit>(&screen, "memoHistorico")->toPlainText().isEmpty(), cleared);
        // Clearing also leaves "Lançamento Tipo" with no choice, index -1.
        QCOMPARE(child<QComboBox>(&screen, "cbTipo")->currentIndex(), cleared ? -1 : type);
        // The debit dated 12/12 lies inside the listed 10 to 12 December, so a fresh read would
        // show 4 rows; 3 proves the list was left as it was.
        QCOMPARE(listedDocs(screen).size(), 3);
        child<QToolButton>(&screen, "btnFecharLancamento")->click();
        QVERIFY(!box->isVisible());
    }

    // Every control within the window, the box open, on a small and a large display.
    void fitsTheDisplay_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x600") << QSize(1024, 600);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void fitsTheDisplay()
    {
        QFETCH(QSize, size);
        Fixture f;
        FrmCaixa screen(f.session);
        // The minimum size must fit 1024 wide and 560 high, 600 less 40 pixels for the title and
        // task bars.
        QVERIFY(screen.minimumSizeHint().width() <= 1024);
        QVERIFY(screen.minimumSizeHint().height() <= 600 - 40); // the title bar and the task bar
        // Bounded to the same width and 40 pixels less height, for example 1024x560 or 1920x1040.
        screen.resize(size.boundedTo(QSize(size.width(), size.height() - 40)));
        screen.show();
        child<QPushButton>(&screen, "btnLancamento")->click();
        // Lets the layout settle after the box opens, before widget positions are read.
        QApplication::processEvents();
        for (QWidget *w : screen.findChildren<QWidget *>()) {
            if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"_qs))
                continue;
            // The widget's rectangle in window coordinates must lie wholly inside the window.
            const QRect inWindow(w->mapTo(&screen, QPoint(0, 0)), w->size());
            QVERIFY2(screen.rect().contains(inWindow), qPrintable(w->objectName()));
            // Tables and multi-line text scroll, so they may be narrower than their size hint;
            // every other named widget may not.
            QVERIFY2(w->width() >= w->minimumSizeHint().width() || qobject_cast<QTableView *>(w) || qobject_cast<QPlainTextEdit *>(w),
                     qPrintable(w->objectName()));
        }
    }
};

// QTEST_MAIN supplies main, creating the application and running each private slot; the moc
// include is needed because the Q_OBJECT class sits in this source file.
QTEST_MAIN(TestCashBookScreen)
#include "tst_cashbookscreen.moc"

/*
 * Drives common::ListScreen over the logs table through a real dialog, in both of its modes:
 * reading every row at once through readAll, or reading pages through pageQuery and a page size.
 * Each test function starts from a fresh TestDatabase holding four rows and builds a ListDialog.
 * It then acts through typed keys, header clicks, activation events, the delete button and
 * scroll-bar moves. ScriptedDialogs answers the screen's questions and records their texts, so the
 * tests check both what was asked and what the list then holds.
 */
#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "common/ui/ListScreen.h"

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using common::ListScreen;
using namespace Qt::StringLiterals;

// A list screen over the activity log: "ATIVIDADE" is the name, "USUARIO" the code.
class ListDialog : public QDialog
{
public:
    // ownOrder: the list's order before any title is clicked.
    ListDialog(data::Db &db, Dialogs &dialogs, bool paged, int pageSize = 200,
               QList<data::PageQuery::Order> ownOrder = {{u"ATIVIDADE"_s, false}})
    {
        auto *layout = new QVBoxLayout(this);
        search = new QLineEdit(this);
        byCode = new QCheckBox(u"Código"_s, this);
        grid = new QTableView(this);
        excluir = new QPushButton(u"Excluir"_s, this);
        for (QWidget *w : std::initializer_list<QWidget *>{search, byCode, grid, excluir})
            layout->addWidget(w);
        resize(600, 300);

        ListScreen::Config config;
        config.columns = {{u"ATIVIDADE"_s, u"Atividade"_s}, {u"USUARIO"_s, u"Usuário"_s}, {u"PACIENTE"_s, u"Paciente"_s}};
        config.nameColumn = u"ATIVIDADE"_s;
        config.codeColumn = u"USUARIO"_s;
        // Paged mode gives the screen a query builder and an executor and lets it read pageSize
        // rows at a time. Whole mode instead hands it a function that reads every row in a given
        // order.
        if (paged) {
            config.pageQuery = [ownOrder] {
                data::PageQuery q(u"logs"_s);
                q.setOrder(ownOrder);
                return q;
            };
            // db is captured by reference, so the database must outlive the dialog. Each test's
            // dialog is local and is destroyed before cleanup resets the fixture.
            config.database = [&db]() -> data::Executor & { return db; };
            config.pageSize = pageSize;
        } else {
            config.readAll = [&db](const QString &column, bool descending) {
                // An empty column means no title has been clicked, so the default ATIVIDADE order
                // applies. The trailing id keeps rows with equal values in one fixed order between
                // reads.
                const QString order = column.isEmpty() ? u"atividade"_s : column + (descending ? u" desc"_s : u""_s);
                return db.query(u"select * from logs order by "_s + order + u", id"_s);
            };
        }
        // list is read only when the button fires, after the constructor has assigned it. The
        // screen's row index is mapped to that row's ID before deleting.
        config.excluir = [&db, this](int row) {
            db.exec(u"delete from logs where id = :vid"_s, {{u"vid"_s, list->rows().value(row, u"ID"_s)}});
        };
        config.deleteQuestion = [](const data::Rows &rows, int row) {
            return u"Deseja excluir "_s + rows.text(row, u"ATIVIDADE"_s) + u" ?"_s;
        };
        list = new ListScreen(dialogs, std::move(config),
                              {.grid = grid, .search = search, .byCode = byCode, .excluir = excluir}, this);
    }

    QString current() const
    {
        const int row = list->currentRow();
        // A current row below zero means nothing is selected, which reads as an empty name.
        return row < 0 ? QString() : list->rows().text(row, u"ATIVIDADE"_s);
    }

    QLineEdit *search;
    QCheckBox *byCode;
    QTableView *grid;
    QPushButton *excluir;
    ListScreen *list;
};

class TestListScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;
    data::Db &db() { return m_fixture->db(); }

    // Date and time default to now and paciente to NULL, so rows added without them share a date
    // and leave PACIENTE null.
    void add(const QString &atividade, const QString &usuario, const QVariant &paciente = {},
             const QDate &data = QDate::currentDate(), const QVariant &hora = QTime::currentTime())
    {
        db().exec(u"insert into logs (data, hora, atividade, usuario, paciente) values (:d, :h, :a, :u, :p)"_s,
                  {{u"d"_s, data}, {u"h"_s, hora}, {u"a"_s, atividade}, {u"u"_s, usuario}, {u"p"_s, paciente}});
    }

    // The whole list as a paged grid shows it after scrolling to the very bottom.
    static QStringList scrollToEnd(ListDialog &dialog, const QString &column)
    {
        QScrollBar *bar = dialog.grid->verticalScrollBar();
        // Each pass lets pending events run so the grid takes in the rows just read, then moves
        // the bar to the bottom to ask for the next page. A pass that adds no rows means the end
        // is reached, and the guard caps the loop at 100 passes.
        for (int guard = 0; guard < 100; ++guard) {
            const int before = dialog.list->rows().size();
            QCoreApplication::processEvents();
            bar->setValue(bar->maximum());
            if (dialog.list->rows().size() == before)
                break;
        }
        QStringList out;
        for (int i = 0; i < dialog.list->rows().size(); ++i)
            out << dialog.list->rows().text(i, column);
        return out;
    }

private slots:
    // init runs before every test function and every data row. Each therefore starts with MARIA
    // U3, JOSE U1, MARCOS U2 and ANA U4, which in ATIVIDADE order read ANA, JOSE, MARCOS, MARIA.
    void init()
    {
        m_fixture = std::make_unique<TestDatabase>();
        add(u"MARIA"_s, u"U3"_s);
        add(u"JOSE"_s, u"U1"_s);
        add(u"MARCOS"_s, u"U2"_s);
        add(u"ANA"_s, u"U4"_s);
    }
    void cleanup() { m_fixture.reset(); }

    void search_data()
    {
        QTest::addColumn<bool>("paged");
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("lands"); // ATIVIDADE of the current row: the first one until a search moves it
        for (const bool paged : {false, true}) {
            const QString kind = paged ? u"paged: "_s : u"whole: "_s;
            // MARCOS comes before MARIA in that order, so the prefix lands on it even though MARIA
            // was inserted first.
            QTest::newRow(qPrintable(kind + u"first of two names with the prefix"_s)) << paged << false << u"MAR"_s << u"MARCOS"_s;
            QTest::newRow(qPrintable(kind + u"typed in lower case, found in upper case"_s))
                << paged << false << u"mar"_s << u"MARCOS"_s;
            // An apostrophe is a quote character in SQL text; this row covers a search whose typed
            // text contains one.
            QTest::newRow(qPrintable(kind + u"apostrophe typed as it is"_s)) << paged << false << u"d'a"_s
                                                                             << u"D'ÁVILA"_s;
            // With the box checked the search runs on USUARIO, so U3 lands on MARIA.
            QTest::newRow(qPrintable(kind + u"by code"_s)) << paged << true << u"U3"_s << u"MARIA"_s;
            // A prefix that matches nothing leaves the first row, ANA, current.
            QTest::newRow(qPrintable(kind + u"no match moves nothing"_s)) << paged << false << u"Z"_s << u"ANA"_s;
        }
    }
    void search()
    {
        QFETCH(bool, paged);
        QFETCH(bool, byCode);
        QFETCH(QString, typed);
        QFETCH(QString, lands);
        add(u"D'ÁVILA"_s, u"U5"_s);
        ScriptedDialogs dialogs;
        // A page of two rows: with paging, MARIA and MARCOS lie beyond the first page.
        ListDialog dialog(db(), dialogs, paged, 2);
        dialog.show();
        dialog.byCode->setChecked(byCode);
        QTest::keyClicks(dialog.search, typed);
        QCOMPARE(dialog.current(), lands);
        // No message may be shown while searching, not even for a failed match.
        QCOMPARE(dialogs.texts(), QStringList());
    }

    void titleClickSortsAscendingThenTurnsOver()
    {
        ScriptedDialogs dialogs;
        ListDialog dialog(db(), dialogs, false);
        dialog.show();
        QHeaderView *header = dialog.grid->horizontalHeader();
        QStringList firsts;
        for (int click = 0; click < 3; ++click) {
            // Section 1 is USUARIO. The signal is emitted directly, as the header would emit it on
            // a mouse click.
            emit header->sectionClicked(1);
            firsts << dialog.list->rows().text(0, u"USUARIO"_s);
        }
        // The first click sorts ascending, so U1 (JOSE) comes first. The second turns the order
        // over, so U4 (ANA) comes first. The third goes back to ascending.
        QCOMPARE(firsts, (QStringList{u"U1"_s, u"U4"_s, u"U1"_s}));
    }

    void activationReadsAgainKeepingTheRow()
    {
        ScriptedDialogs dialogs;
        ListDialog dialog(db(), dialogs, false);
        dialog.show();
        QTest::keyClicks(dialog.search, u"JO"_s);
        add(u"AAA NOVO"_s, u"U9"_s); // another workstation
        // Adding a row does not by itself change the list; it still holds the four rows read
        // before.
        QCOMPARE(dialog.list->rows().size(), 4);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&dialog, &activate);
        // WindowActivate makes the screen read again. AAA NOVO now sorts first and pushes JOSE
        // from index 1 to 2, yet JOSE stays current, so the selection is kept by row rather than
        // by index.
        QCOMPARE(dialog.list->rows().size(), 5);
        QCOMPARE(dialog.current(), u"JOSE"_s);
    }

    void deleteAsksNamingTheRow_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("left");
        QTest::newRow("Não keeps it") << false << 4;
        QTest::newRow("Sim deletes it") << true << 3;
    }
    void deleteAsksNamingTheRow()
    {
        QFETCH(bool, yes);
        QFETCH(int, left);
        ScriptedDialogs dialogs;
        // The answer is scripted before the question: true plays Sim, false Não.
        dialogs.answer(yes);
        ListDialog dialog(db(), dialogs, false);
        dialog.show();
        QTest::keyClicks(dialog.search, u"MARC"_s);
        dialog.excluir->click();
        QCOMPARE(dialogs.texts(), QStringList{u"Deseja excluir MARCOS ?"_s});
        // Checked both in the table and on screen, so a delete must also update the list.
        QCOMPARE(db().scalarInt(u"select count(*) from logs"_s), qint64(left));
        QCOMPARE(dialog.list->rows().size(), left);
    }

    // Pages read by key, in either direction and with NULLs in the ordered column, show
    // every row exactly once and in the order one query gives.
    void pagesShowEveryRowOnce_data()
    {
        QTest::addColumn<QString>("own"); // the list's own order: "COLUMN [desc], ..."
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("order");
        QTest::newRow("own order") << u"ATIVIDADE"_s << -1 << 0 << u"atividade asc nulls first, id asc"_s;
        QTest::newRow("by a column with NULLs, ascending") << u"ATIVIDADE"_s << 2 << 1 << u"paciente asc nulls first, id asc"_s;
        QTest::newRow("by a column with NULLs, descending") << u"ATIVIDADE"_s << 2 << 2 << u"paciente desc nulls last, id desc"_s;
        QTest::newRow("ties broken by key, descending") << u"ATIVIDADE"_s << 1 << 2 << u"usuario desc nulls last, id desc"_s;
        // The log screen's own order: within a day, the rows without a time come last.
        QTest::newRow("newest first by date and time, some times empty")
            << u"DATA desc, HORA desc"_s << -1 << 0 << u"data desc nulls last, hora desc nulls last, id desc"_s;
        QTest::newRow("oldest first by date and time, some times empty")
            << u"DATA, HORA"_s << -1 << 0 << u"data asc nulls first, hora asc nulls first, id asc"_s;
    }
    void pagesShowEveryRowOnce()
    {
        QFETCH(QString, own);
        QFETCH(int, column);
        QFETCH(int, clicks);
        QFETCH(QString, order);
        // Three days; on each, a few hours and rows without a time.
        for (int i = 0; i < 37; ++i)
            add(u"A%1"_s.arg(i % 7), u"U%1"_s.arg(i % 3), i % 4 == 0 ? QVariant() : QVariant(u"P%1"_s.arg(i % 5)),
                QDate(2026, 3, 1 + i % 3), i % 4 == 1 ? QVariant() : QVariant(QTime(8 + i % 5, 0)));
        QList<data::PageQuery::Order> ownOrder;
        // "DATA desc" splits at the first space into the column and a descending flag. A bare
        // "ATIVIDADE" has an empty second section and so orders ascending.
        for (const QString &part : own.split(u", "_s))
            ownOrder.append({part.section(u' ', 0, 0), part.section(u' ', 1) == u"desc"_s});
        ScriptedDialogs dialogs;
        // 37 added rows plus the four from init make 41, which with pages of 4 is eleven pages.
        // The four init rows also have a NULL PACIENTE, so NULL groups straddle page borders.
        ListDialog dialog(db(), dialogs, true, 4, ownOrder);
        dialog.show();
        // Column -1 with zero clicks keeps the list's own order. One click orders ascending by
        // that column, and two clicks order descending.
        for (int i = 0; i < clicks; ++i)
            emit dialog.grid->horizontalHeader()->sectionClicked(column);
        const QStringList shown = scrollToEnd(dialog, u"ID"_s);
        // In the expected order, ascending puts NULLs first and descending puts them last, and id
        // breaks ties in the same direction. Every row thus has exactly one place, and the next
        // page must resume right after the last row read.
        const data::Rows all = db().query(u"select id from logs order by "_s + order);
        QStringList expected;
        for (int i = 0; i < all.size(); ++i)
            expected << all.text(i, u"ID"_s);
        QCOMPARE(shown, expected);
    }

    // After a search lands beyond the pages read, scrolling up reads the rows above it.
    void scrollingUpAfterASearchReadsTheRowsAbove()
    {
        for (int i = 0; i < 30; ++i)
            add(u"B%1"_s.arg(i, 2, 10, QLatin1Char('0')), u"U"_s);
        ScriptedDialogs dialogs;
        ListDialog dialog(db(), dialogs, true, 5);
        dialog.show();
        // In the order ANA, B00 to B29, JOSE, MARCOS, MARIA, MARIA is row 34 of 34, on the seventh
        // page of five rows.
        QTest::keyClicks(dialog.search, u"MARI"_s);
        QCOMPARE(dialog.current(), u"MARIA"_s);
        QScrollBar *bar = dialog.grid->verticalScrollBar();
        // This is the same stepping as scrollToEnd, but toward the top, stopping once moving to
        // the minimum reads nothing more.
        for (int guard = 0; guard < 50; ++guard) {
            const int before = dialog.list->rows().size();
            QCoreApplication::processEvents();
            bar->setValue(bar->minimum());
            if (dialog.list->rows().size() == before)
                break;
        }
        // ANA is first again and MARIA stays current, so pages read above the selection do not
        // move it.
        QCOMPARE(dialog.list->rows().text(0, u"ATIVIDADE"_s), u"ANA"_s);
        QCOMPARE(dialog.current(), u"MARIA"_s);
    }
};

// The dialog needs a QApplication.
QTEST_MAIN(TestListScreen)
#include "tst_listscreen.moc"

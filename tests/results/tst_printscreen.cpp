#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "results/ui/FrmResultdia.h"

#include "common/ui/DateField.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

using namespace results;

namespace {

const QDate kDay(2026, 3, 2);
const QString kReq = u"001-0000000001"_qs;

// One released and paid requisition of kDay with two released exams.
struct Desk
{
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};

    // libResultado sets the user's lib_resultado right, which decides whether "Liberar Requisição"
    // is allowed.
    explicit Desk(bool libResultado = true)
    {
        data::Db &db = database.db();
        db.exec(u"insert into senhas (usuario, nome, resultado, lib_resultado) values ('ANA', 'ANA', 'S', :r)"_qs,
                {{u"r"_qs, libResultado ? u"S"_qs : u"N"_qs}});
        db.exec(u"update laborato set ordem = 'CADASTRO', usar_assinatura = '.'"_qs);
        session.setUser(u"ANA"_qs, u"ANA"_qs);
        session.loadLaboratory();
        session.loadRights();
        // The emission date is set to an old fixed value so the menu test can show that releasing
        // leaves it unchanged.
        db.exec(u"insert into paciente (codigo_int, nome, d_cadastro, liberado, pago, lancado, data_emissao) "
                u"values (:c, 'MARIA', :d, 'S', 'SIM', 'X', '2020-01-01')"_qs,
                {{u"c"_qs, kReq}, {u"d"_qs, kDay}});
        for (const char *exam : {"GLI", "TSH"}) {
            db.exec(u"insert into resultdia (codigo_int, c_exame, descricao, data, dep) values (:c, :e, :e, :d, 'X')"_qs,
                    {{u"c"_qs, kReq}, {u"e"_qs, QString::fromLatin1(exam)}, {u"d"_qs, kDay}});
            db.exec(u"insert into result (codigo_int, c_exame, controle, resultado) values (:c, :e, 1, '90')"_qs,
                    {{u"c"_qs, kReq}, {u"e"_qs, QString::fromLatin1(exam)}});
        }
    }
    // Reads one paciente column of the requisition as text. An unset column compares equal to an
    // empty QString.
    QString req(const char *column)
    {
        return data::Rows::textOf(database.db().scalar(
            u"select %1 from paciente where codigo_int = :c"_qs.arg(QString::fromLatin1(column)), {{u"c"_qs, kReq}}));
    }
};

// The screen is shown before the search, and the date field must be set before search() for the
// day to load.
void searchDay(FrmResultdia &screen)
{
    screen.show();
    child<DateField>(&screen, "edData")->setDate(kDay);
    screen.search();
}

} // namespace

// The workbench's prints and the print screen, driven as the staff would.
class TestPrintScreen : public QObject
{
    Q_OBJECT
private slots:
    // Enter and a double click on the list open result entry on the workbench; on the print
    // screen they do nothing at all.
    void enterOnTheList_data()
    {
        QTest::addColumn<int>("desk");
        QTest::addColumn<QStringList>("messages");
        // On the workbench, Enter and the double click each try to open result entry, so the same
        // not-yet-built message appears twice.
        QTest::newRow("workbench opens the entry (not registered here)")
            << int(PrintDesk::Workbench) << QStringList{u"Em construção: FrmResultado"_qs, u"Em construção: FrmResultado"_qs};
        QTest::newRow("print screen: nothing") << int(PrintDesk::PrintScreen) << QStringList{};
    }
    void enterOnTheList()
    {
        QFETCH(int, desk);
        QFETCH(QStringList, messages);
        Desk lab;
        FrmResultdia screen(lab.session, nullptr, PrintDesk(desk));
        searchDay(screen);
        auto *grid = child<QTableView>(&screen, "grid");
        // The window must be active and the grid focused, or the Return key click would not reach
        // the grid.
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        grid->setFocus();
        QVERIFY(grid->hasFocus());
        grid->selectRow(0);
        QTest::keyClick(grid, Qt::Key_Return);
        emit grid->doubleClicked(grid->model()->index(0, 0));
        QVERIFY(screen.isVisible());
        QCOMPARE(lab.dialogs.texts(), messages);
        QCOMPARE(lab.dialogs.previews.size(), 0);
    }

    // The print screen's menu: its four entries; a release for one print checks the right
    // and leaves the emission date alone; unmarking all asks nothing.
    void printScreenMenu_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Liberar Requisição without the right") << u"Liberar Requisição"_qs << false << u"LIBERADO"_qs << u"N"_qs << u"N"_qs
                                                              << QStringList{u"Usuário não autorizado para liberar requisição!"_qs};
        QTest::newRow("Liberar Requisição with the right") << u"Liberar Requisição"_qs << true << u"LIBERADO"_qs << u"N"_qs << u"S"_qs << QStringList{};
        QTest::newRow("Bloquear Requisição") << u"Bloquear Requisição"_qs << true << u"LIBERADO"_qs << u"S"_qs << u"N"_qs << QStringList{};
        QTest::newRow("Desmarcar todos impressos asks nothing") << u"Desmarcar todos impressos"_qs << false << u"IMPRESSO"_qs << u"S"_qs << QString() << QStringList{};
    }
    void printScreenMenu()
    {
        QFETCH(QString, action);
        QFETCH(bool, right);
        QFETCH(QString, column);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, messages);
        Desk lab(right);
        // The column under test is set to its starting value before the screen opens, so the
        // search shows that state.
        lab.database.db().exec(u"update paciente set %1 = :v"_qs.arg(column), {{u"v"_qs, before}});
        FrmResultdia screen(lab.session, nullptr, PrintDesk::PrintScreen);
        QCOMPARE(screen.windowTitle(), u"IMPRESSÃO DE LAUDOS"_qs);
        searchDay(screen);
        QStringList order;
        QAction *chosen = nullptr;
        // Collects the menu's entries in order and picks the one named by the row.
        for (QAction *a : screen.requisitionMenu()->actions()) {
            order << a->text();
            if (a->text() == action)
                chosen = a;
        }
        QCOMPARE(order, (QStringList{u"Desmarcar todos impressos"_qs, u"Desmarcar Impressão"_qs, u"Liberar Requisição"_qs,
                                     u"Bloquear Requisição"_qs}));
        chosen->trigger();
        QCOMPARE(lab.dialogs.texts(), messages);
        QCOMPARE(lab.req(column.toLatin1().constData()), after);
        // No menu action, release included, may change the emission date set by the fixture.
        QCOMPARE(lab.database.db().scalar(u"select data_emissao from paciente"_qs).toDate(), QDate(2020, 1, 1));
    }

    // "Imprimir" answered No: the exam choice; on the print screen a double click marks an
    // exam, its "Imprimir" prints the marked ones and "Fechar" blocks the requisition again.
    void examChoice()
    {
        Desk lab;
        // Answering No to "Imprimir" opens the exam-choice box instead of printing the
        // requisition.
        lab.dialogs.answer(false);
        FrmResultdia screen(lab.session, nullptr, PrintDesk::PrintScreen);
        searchDay(screen);
        screen.print();
        auto *box = child<QGroupBox>(&screen, "boxImpressao");
        QVERIFY(box->isVisible());
        auto *exams = child<QTableView>(&screen, "gridImpressao");
        QCOMPARE(exams->model()->rowCount(), 2);
        // Column 3 holds each exam's print mark as a check state. Row 1 (TSH) starts unticked.
        QCOMPARE(exams->model()->headerData(3, Qt::Horizontal).toString(), u"IMPRIMIR"_qs);
        QCOMPARE(exams->model()->index(1, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        exams->selectRow(1);
        // A double click on a row ticks its mark, and "Imprimir" then prints only the ticked exam,
        // TSH, and marks the requisition printed.
        emit exams->doubleClicked(exams->model()->index(1, 0));
        QCOMPARE(exams->model()->index(1, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        child<QPushButton>(&screen, "btnImprimirSelecionados")->click();
        QCOMPARE(lab.dialogs.previews.size(), 1);
        QCOMPARE(lab.dialogs.previews.first().datasets.value(u"resultado3"_qs).text(0, u"C_EXAME"_qs), u"TSH"_qs);
        QCOMPARE(lab.req("IMPRESSO"), u"S"_qs);
        // The requisition is released again first, so the check after "Fechar" shows that closing
        // blocks it ('N').
        lab.database.db().exec(u"update paciente set liberado = 'S'"_qs);
        child<QPushButton>(&screen, "btnFecharImpressao")->click();
        QVERIFY(!box->isVisible());
        QCOMPARE(lab.req("LIBERADO"), u"N"_qs);
    }

    // The "IMPRIMIR" box turns an exam's mark over on both desks, with the mouse or with
    // Space, and an exam unticked there stays out of the print.
    void markBoxLeavesAnExamOut_data()
    {
        QTest::addColumn<int>("desk");
        QTest::newRow("workbench") << int(PrintDesk::Workbench);
        QTest::newRow("print screen") << int(PrintDesk::PrintScreen);
    }

    void markBoxLeavesAnExamOut()
    {
        QFETCH(int, desk);
        Desk lab;
        // Both exams marked, as "Liberar Resultado" leaves them.
        lab.database.db().exec(u"update resultdia set net = 'X'"_qs);
        lab.database.db().exec(u"update result set net = 'X'"_qs);
        lab.dialogs.answer(false);
        FrmResultdia screen(lab.session, nullptr, PrintDesk(desk));
        searchDay(screen);
        screen.print();
        auto *exams = child<QTableView>(&screen, "gridImpressao");
        // The grid must be on screen before its cells have real rectangles for the click below.
        QVERIFY(QTest::qWaitForWindowExposed(exams));
        const auto mark = [&](int row) { return exams->model()->index(row, 3).data(Qt::CheckStateRole).toInt(); };
        QCOMPARE(mark(0), int(Qt::Checked));
        QCOMPARE(mark(1), int(Qt::Checked));

        // GLI unticked with a click on its box.
        QStyleOptionViewItem box;
        box.initFrom(exams);
        box.rect = exams->visualRect(exams->model()->index(0, 3));
        box.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect indicator = exams->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, exams);
        QTest::mouseClick(exams->viewport(), Qt::LeftButton, {}, indicator.center());
        QCOMPARE(mark(0), int(Qt::Unchecked));
        // Unticking also clears the exam's net column in result, which is what keeps GLI out of
        // the print.
        QCOMPARE(data::Rows::textOf(lab.database.db().scalar(u"select net from result where c_exame = 'GLI'"_qs)), QString());

        // TSH unticked and ticked again with Space on its box.
        exams->setCurrentIndex(exams->model()->index(1, 3));
        // Space on the current mark cell toggles it, so two presses leave TSH ticked again.
        QTest::keyClick(exams, Qt::Key_Space);
        QCOMPARE(mark(1), int(Qt::Unchecked));
        exams->setCurrentIndex(exams->model()->index(1, 3));
        QTest::keyClick(exams, Qt::Key_Space);
        QCOMPARE(mark(1), int(Qt::Checked));

        child<QPushButton>(&screen, "btnImprimirSelecionados")->click();
        QCOMPARE(lab.dialogs.previews.size(), 1);
        const data::Rows printed = lab.dialogs.previews.first().datasets.value(u"resultado3"_qs);
        // Only TSH remains in the printed dataset, one row.
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.text(0, u"C_EXAME"_qs), u"TSH"_qs);
    }

    // "Imprimir" before any day was searched, and "Imprimir Todos" printing the day.
    void printButtons()
    {
        Desk lab;
        // Opened with only the session, and shown without any date, so "Imprimir" has no day to
        // work on.
        FrmResultdia screen(lab.session);
        screen.show();
        screen.print();
        QCOMPARE(lab.dialogs.texts(), QStringList{u"Selecione uma data válida!"_qs});
        lab.dialogs.clear();
        child<DateField>(&screen, "edData")->setDate(kDay);
        screen.search();
        lab.dialogs.answer(true);
        child<QPushButton>(&screen, "btnImprimirTodos")->click();
        QCOMPARE(lab.dialogs.texts(), QStringList{u"Imprimir todos pacientes do dia 02/03/2026 ?"_qs});
        QCOMPARE(lab.dialogs.previews.size(), 1);
        QCOMPARE(lab.req("IMPRESSO"), u"S"_qs);
    }
};

QTEST_MAIN(TestPrintScreen)
#include "tst_printscreen.moc"

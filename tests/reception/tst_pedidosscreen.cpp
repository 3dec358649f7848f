/*
 * Drives the ordering screen FrmPedidos with simulated keys and clicks against a fixture database,
 * then checks the exam grid, the dialog texts the fixture recorded, and the rows in resultdia and
 * paciente. Each test builds a fresh ReceptionFixture, adds requisition kReq, shows one screen
 * variant chosen by its object name, and waits for the window to be active before sending keys,
 * because press() targets whichever widget holds focus. Each slot pairs a _data table of inputs
 * and expected outcomes with a body that fetches them, so one body covers entry by code, group
 * entry, deletion, reopening, leaving and opening by name.
 */
#include "ReceptionFixture.h"
#include "ScreenTestHelpers.h"

#include "reception/OrderingService.h"
#include "reception/RegistrationService.h"
#include "reception/ui/FrmCadastro.h"
#include "reception/ui/FrmPedidos.h"
#include "reception/ui/ReceptionScreens.h"

#include "catalog/ui/CatalogScreens.h"
#include "session/ui/ScreenRegistry.h"

#include "catalog/DemoCatalog.h"
#include "common/Formats.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace reception;

namespace {
// Requisition every test creates and opens; the price check sums resultdia values filtered on this
// code.
const QString kReq = u"001-0000000007"_qs;

// Sends the key to the focused widget rather than to the screen, so function keys are tested from
// wherever the focus sits, as a user's key press would be; Qt::Key(key) lets callers pass plain
// enum values.
void press(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }
} // namespace

// The ordering screen driven from the keyboard over the demonstration catalog.
class TestPedidosScreen : public QObject
{
    Q_OBJECT
private slots:
    // Each row types its codes in turn and may then pick a group; rows is the grid size expected
    // afterwards and messages the dialog texts in order.
    void keyboard_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("messages");
        // The thyroid group added after three unrelated codes brings the grid to five rows with no
        // message.
        QTest::newRow("three exams by code and the thyroid group")
            << QStringList{u"GLI"_qs, u"URE"_qs, u"CRE"_qs} << u"TIREOIDE"_qs << 5 << QStringList();
        // After the three typed exams the check-up group brings the grid to eight rows; its three
        // repeats are each refused with one message.
        QTest::newRow("check-up group after three of its exams: one message for each")
            << QStringList{u"GLI"_qs, u"URE"_qs, u"CRE"_qs} << u"CHECK-UP BÁSICO"_qs << 8
            << QStringList{u"O exame GLICOSE já foi cadastrada nesta requisição!"_qs,
                           u"O exame UREIA já foi cadastrada nesta requisição!"_qs,
                           u"O exame CREATININA já foi cadastrada nesta requisição!"_qs};
        // XYZ is refused as unknown, so only the two known codes reach the grid.
        QTest::newRow("unknown code refused, the others added")
            << QStringList{u"GLI"_qs, u"XYZ"_qs, u"URE"_qs} << QString() << 2
            << QStringList{u"Código do Exame não cadastrado. Confira o código digitado!"_qs};
        // A repeated code gets the same duplicate message the group entry gives.
        QTest::newRow("the same code twice: refused the second time")
            << QStringList{u"GLI"_qs, u"GLI"_qs} << QString() << 1
            << QStringList{u"O exame GLICOSE já foi cadastrada nesta requisição!"_qs};
    }
    void keyboard()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, group);
        QFETCH(int, rows);
        QFETCH(QStringList, messages);
        ReceptionFixture f;
        catalog::DemoCatalog::load(f.db());
        // The plan code and a stored discount of 5.0 are set here, yet the check on edDESCONTO
        // below expects 0,00 after the entry.
        f.addRequisition(kReq, u"000100100007"_qs, QDate(2026, 3, 2), {{u"C_CONV"_qs, u"002"_qs}, {u"DESCONTO"_qs, 5.0}});

        FrmPedidos screen(f.session, u"FrmPedidos"_qs, kReq);
        screen.show();
        // press() depends on focus, so no key is sent before the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto *code = child<QLineEdit>(&screen, "edCodigo");
        // F5 starts an entry and must move focus to the code box before typing; codes are typed in
        // lower case to cover that. The first code is confirmed with F6 and the later ones with
        // Return, so both keys are exercised. F7 is pressed only while the code box is still
        // enabled after confirming.
        for (const QString &c : codes) {
            press(Qt::Key_F5);
            QTRY_COMPARE(QApplication::focusWidget(), code);
            QTest::keyClicks(code, c.toLower());
            press(c == codes.first() ? Qt::Key_F6 : Qt::Key_Return);
            if (code->isEnabled())
                press(Qt::Key_F7);
        }
        // Typing the first three letters selects the full group name by prefix; Tab must land on
        // btnPorGrupo and Space presses it. After the group is added the combo is expected back at
        // no selection, index -1.
        if (!group.isEmpty()) {
            auto *groups = child<QComboBox>(&screen, "cbGrupo");
            groups->setFocus();
            QTest::keyClicks(groups, group.left(3));
            QCOMPARE(groups->currentText(), group);
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), child<QPushButton>(&screen, "btnPorGrupo"));
            press(Qt::Key_Space);
            QCOMPARE(groups->currentIndex(), -1);
        }

        // Grid rows and messages come from the data row.
        QCOMPARE(child<QTableView>(&screen, "gridExames")->model()->rowCount(), rows);
        QCOMPARE(f.dialogs.texts(), messages);
        // The price box must show the money-formatted sum of resultdia values for kReq, so it
        // follows whatever rows the entry added.
        const double preco = f.db().scalar(u"select sum(valor) from resultdia where codigo_int = :c"_qs, {{u"c"_qs, kReq}}).toDouble();
        QCOMPARE(child<QLineEdit>(&screen, "edPRECO")->text(), common::formatMoney(preco));
        QCOMPARE(child<QLineEdit>(&screen, "edDESCONTO")->text(), u"0,00"_qs);
        // The patient's t_exame is expected to equal the grid's row count; exactly one paciente
        // row must hold that value.
        QCOMPARE(f.count(u"select count(*) from paciente where t_exame = :n"_qs, {{u"n"_qs, rows}}), 1);
        // After the loop the entry is closed: code box disabled and Novo visible again.
        QCOMPARE(code->isEnabled(), false);
        QCOMPARE(child<QPushButton>(&screen, "btnNovo")->isVisible(), true);
    }

    // The function keys press only buttons that could be pressed by hand; F4 leaves without
    // turning "X" marks back into "P", the close icon turns them.
    void keysAndLeaving_data()
    {
        // byF4 picks the way of leaving; dep is the resultdia mark expected afterwards.
        QTest::addColumn<bool>("byF4");
        QTest::addColumn<QString>("dep");
        QTest::newRow("F4: marks kept") << true << u"X"_qs;
        QTest::newRow("Sair: X back to P") << false << u"P"_qs;
    }
    void keysAndLeaving()
    {
        QFETCH(bool, byF4);
        QFETCH(QString, dep);
        ReceptionFixture f;
        f.addRequisition(kReq, u"000100100007"_qs, QDate(2026, 3, 2));
        f.addExam(kReq, u"GLI"_qs, 1);
        // The reception screens are registered and attached to the session before the screen is
        // built.
        session::ScreenRegistry screens;
        reception::registerReceptionScreens(screens);
        f.session.setScreens(&screens);
        FrmPedidos screen(f.session, u"FrmPedidosEditar"_qs, kReq);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // The constructor takes the variant's object name from the name it is given.
        QCOMPARE(screen.objectName(), u"FrmPedidosEditar"_qs);
        // F5 opens an entry, so the F3 that follows must be ignored; the empty dialog list shows
        // no question was asked.
        press(Qt::Key_F5);
        press(Qt::Key_F3); // "Caixa" is disabled during an entry
        QCOMPARE(f.dialogs.texts(), QStringList());
        // F7 closes the entry; the queued answer "no" then declines the question the next F3
        // raises.
        press(Qt::Key_F7);
        f.dialogs.answer(false);
        press(Qt::Key_F3); // "Caixa" of this requisition, on this screen
        QCOMPARE(f.dialogs.texts(), QStringList{u"Deseja lançar o Caixa?"_qs});
        // The question box may have taken activation, so the screen is activated again and awaited
        // before the leaving key goes to its focused widget.
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        if (byF4)
            press(Qt::Key_F4);
        else
            child<QPushButton>(&screen, "btnSair")->click();
        // QTRY polls until the screen is hidden; dep then shows whether the X marks were turned
        // back into P.
        QTRY_COMPARE(screen.isVisible(), false);
        QCOMPARE(f.db().scalar(u"select dep from resultdia"_qs).toString(), dep);
    }


    // The screen's other actions, answered Sim or Não.
    void actions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("exams");
        QTest::addColumn<QString>("pago");
        QTest::addColumn<bool>("entry");
        // Question texts shared by several rows.
        const QString remove = u"Deseja excluir o exame GLICOSE da requisição?"_qs;
        const QString reopen = u"Requisição finalizada, deseja reabrir a requisição?"_qs;
        // pago is the payment flag expected in both the table and the screen afterwards, empty
        // when cleared; entry is whether the code box is left enabled.
        QTest::newRow("Excluir, Não: the exam stays") << u"excluir"_qs << false << QStringList{remove} << 2 << u"SIM"_qs << false;
        QTest::newRow("Excluir, Sim: the exam goes, payment cleared") << u"excluir"_qs << true << QStringList{remove} << 1 << QString() << false;
        QTest::newRow("Novo on a paid requisition, Não: stays closed") << u"novo"_qs << false << QStringList{reopen} << 2 << u"SIM"_qs << false;
        QTest::newRow("Novo on a paid requisition, Sim: reopened, Novo pressed again")
            << u"novo"_qs << true << QStringList{reopen} << 2 << QString() << false;
        QTest::newRow("unknown code left with Tab, then F6: told once, entry kept")
            << u"tab"_qs << true << QStringList{u"Código do Exame não cadastrado. Confira o código digitado!"_qs} << 2
            << QString() << true;
        // EAS is made a support-laboratory urine exam in the body, so entering it opens the
        // extra-data box and the grid reaches three rows.
        QTest::newRow("urine exam for a support laboratory asks for its data")
            << u"urina"_qs << true << QStringList() << 3 << QString() << false;
    }
    void actions()
    {
        QFETCH(QString, action);
        QFETCH(bool, yes);
        QFETCH(QStringList, messages);
        QFETCH(int, exams);
        QFETCH(QString, pago);
        QFETCH(bool, entry);
        ReceptionFixture f;
        catalog::DemoCatalog::load(f.db());
        // Marks EAS with alvaro SIM and tube URI; the urina row relies on this to show
        // boxAdicionais.
        f.db().exec(u"update exame set alvaro = 'SIM', tubo = 'URI' where c_exame = 'EAS'"_qs);
        f.addRequisition(kReq, u"000100100007"_qs, QDate(2026, 3, 2), {{u"C_CONV"_qs, u"002"_qs}});
        // Two exams are ordered through the service before the screen opens, so the grid starts
        // with two rows and GLI, ordered first, is row 0.
        OrderingService(f.session).addExam(kReq, u"GLI"_qs);
        OrderingService(f.session).addExam(kReq, u"URE"_qs);
        // Only the delete and Novo rows start from a paid requisition.
        if (action == u"excluir"_qs || action == u"novo"_qs)
            f.db().exec(u"update paciente set pago = 'SIM'"_qs);
        FrmPedidos screen(f.session, u"FrmPedidosIncluir"_qs, kReq);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // The answer is queued before any action, so the first question in each row receives it.
        f.dialogs.answer(yes);
        auto *code = child<QLineEdit>(&screen, "edCodigo");
        if (action == u"excluir"_qs) {
            // Row 0 is GLI, whose name the delete question carries.
            child<QTableView>(&screen, "gridExames")->selectRow(0);
            press(Qt::Key_F8);
        } else if (action == u"novo"_qs) {
            press(Qt::Key_F5);
        } else if (action == u"tab"_qs) {
            press(Qt::Key_F5);
            QTest::keyClicks(code, u"XYZ"_qs);
            press(Qt::Key_Tab);
            // Tab off an unknown code moves focus to btnPegaExame and reports once; the F6 that
            // follows must not repeat the message, and the entry stays open.
            QTRY_COMPARE(QApplication::focusWidget(), child<QPushButton>(&screen, "btnPegaExame"));
            QCOMPARE(f.dialogs.texts(), messages); // told on leaving the box
            press(Qt::Key_F6);
        } else {
            press(Qt::Key_F5);
            QTest::keyClicks(code, u"EAS"_qs);
            press(Qt::Key_F6);
            // Saving the extra data stores the typed volume on the EAS row and hides the box; the
            // doubleClicked signal for GLI's row is then emitted directly and must not reopen it.
            auto *box = child<QWidget>(&screen, "boxAdicionais");
            QCOMPARE(box->isVisible(), true);
            QTest::keyClicks(child<QLineEdit>(&screen, "edVOLUME"), u"1500"_qs);
            child<QPushButton>(&screen, "btnGravarAdicionais")->click();
            QCOMPARE(box->isVisible(), false);
            QCOMPARE(f.db().scalar(u"select volume from resultdia where c_exame = 'EAS'"_qs).toString(), u"1500"_qs);
            child<QTableView>(&screen, "gridExames")->doubleClicked(child<QTableView>(&screen, "gridExames")->model()->index(0, 0));
            QCOMPARE(box->isVisible(), false); // GLI goes to no support laboratory
        }
        QCOMPARE(f.dialogs.texts(), messages);
        QCOMPARE(child<QTableView>(&screen, "gridExames")->model()->rowCount(), exams);
        // The payment flag is compared in the table and in edPAGO so both agree.
        QCOMPARE(f.db().scalar(u"select pago from paciente"_qs).toString(), pago);
        QCOMPARE(child<QLineEdit>(&screen, "edPAGO")->text(), pago);
        QCOMPARE(code->isEnabled(), entry);
    }

    // Clearing a pending-material mark launches the requisition again except on FrmPedidosIncluir.
    void materialMarkByVariant_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("lancado");
        QTest::newRow("FrmPedidos") << u"FrmPedidos"_qs << u"P"_qs;
        QTest::newRow("FrmPedidosEditar") << u"FrmPedidosEditar"_qs << u"P"_qs;
        QTest::newRow("FrmPedidosIncluir: only cleared") << u"FrmPedidosIncluir"_qs << u"X"_qs;
    }
    void materialMarkByVariant()
    {
        QFETCH(QString, variant);
        QFETCH(QString, lancado);
        ReceptionFixture f;
        // LANCADO starts at X and the exam's dep at P; toggling GLI's mark clears dep, and only
        // the Incluir variant leaves LANCADO at X.
        f.addRequisition(kReq, u"000100100007"_qs, QDate(2026, 3, 2), {{u"LANCADO"_qs, u"X"_qs}});
        f.addExam(kReq, u"GLI"_qs, 1);
        f.db().exec(u"update resultdia set dep = 'P'"_qs);
        // The screen is not shown; toggleMaterialMark is called directly.
        FrmPedidos screen(f.session, variant, kReq);
        screen.toggleMaterialMark(u"GLI"_qs);
        QCOMPARE(f.db().scalar(u"select dep from resultdia"_qs).toString(), QString());
        QCOMPARE(f.db().scalar(u"select lancado from paciente"_qs).toString(), lancado);
    }

    // Opened by name: the registration screen names its requisition, the picker hands
    // back its exam; without a requisition the screen does not open.
    void openedByName_data()
    {
        QTest::addColumn<bool>("fromRegistration");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("from the registration, GLI picked with Enter") << true << u"GLI"_qs << QStringList();
        QTest::newRow("without a requisition: refused in Portuguese")
            << false << QString() << QStringList{u"Grave a requisição antes de incluir os exames."_qs};
    }
    void openedByName()
    {
        QFETCH(bool, fromRegistration);
        QFETCH(QString, picked);
        QFETCH(QStringList, messages);
        ReceptionFixture f;
        catalog::DemoCatalog::load(f.db());
        f.addRequisition(kReq, u"000100100007"_qs, QDate(2026, 3, 2), {{u"C_CONV"_qs, u"002"_qs}});
        session::ScreenRegistry screens;
        reception::registerReceptionScreens(screens);
        catalog::registerCatalogScreens(screens);
        f.session.setScreens(&screens);
        // An Editar registration of kReq provides btnExames, which opens the ordering screen
        // modally.
        FrmCadastro registration(f.session, RegistrationKind::Editar, RegistrationService(f.session).read(kReq));
        // Parent that names no requisition, for the refused case.
        QWidget nobody;

        QString opened, code, typed;
        // Runs when the ordering screen comes up modally: records its name and requisition box,
        // queues the picker script, then clicks Novo and Pega Exame. The zero-delay timer fires
        // inside the event loop that runs while the picker is up, so the script can drive it;
        // after the picker closes, the chosen code is read and the ordering screen is rejected.
        const auto orderingScreen = [&](QWidget *modal) {
            opened = modal->objectName();
            code = child<QLineEdit>(modal, "edCODIGO_INT")->text();
            // The picker is the modal over this one once it is up.
            QTimer::singleShot(0, [] {
                // Waits for the picker to be the active modal and for its grid to fill; if either
                // wait times out the script gives up, and the empty typed value then fails the
                // check.
                if (!QTest::qWaitFor([] { return QApplication::activeModalWidget()->objectName() == u"FrmPegaExameEditar"_qs; }))
                    return;
                QWidget *picker = QApplication::activeModalWidget();
                auto *grid = child<QTableView>(picker, "gridExames");
                auto *search = child<QLineEdit>(picker, "edPesquisa");
                if (!QTest::qWaitFor([grid] { return grid->model()->rowCount() > 0; }))
                    return;
                // GLIC is searched with Return in the search box, then Return in the grid chooses
                // the found row.
                QTest::keyClicks(search, u"GLIC"_qs);
                QTest::keyClick(search, Qt::Key_Return);
                QTest::keyClick(grid, Qt::Key_Return);
            });
            child<QPushButton>(modal, "btnNovo")->click();
            child<QPushButton>(modal, "btnPegaExame")->click();
            typed = child<QLineEdit>(modal, "edCodigo")->text();
            // Rejecting ends the ordering screen's modal run, so the click on btnExames returns
            // and the checks below can run.
            static_cast<QDialog *>(modal)->reject();
        };
        if (fromRegistration) {
            whenModalOpens(orderingScreen);
            child<QPushButton>(&registration, "btnExames")->click();
        } else {
            // Opening FrmPedidos by name with a parent that names no requisition must report
            // Closed and show the Portuguese refusal.
            QCOMPARE(screens.open(u"FrmPedidos"_qs, f.session, &nobody), session::ScreenRegistry::Result::Closed);
        }
        QCOMPARE(opened, fromRegistration ? u"FrmPedidosEditar"_qs : QString());
        QCOMPARE(code, fromRegistration ? kReq : QString());
        QCOMPARE(typed, picked);
        QCOMPARE(f.dialogs.texts(), messages);
    }
};

QTEST_MAIN(TestPedidosScreen)
#include "tst_pedidosscreen.moc"

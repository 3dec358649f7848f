/*
 * Drives one whole reception through the GUI with simulated key presses alone. A registration
 * screen is filled in and saved, and the ordering, billing and promissory-note screens that then
 * open one inside another are each handled by a callback. Each callback is queued with
 * whenScreenOpens before the key that opens its screen. Because each screen opens from inside the
 * one before it, the callbacks are nested, and the last one sets a flag that the outer test waits
 * for. Afterwards the stored rows, the dialog texts and the text of the exported protocol PDF are
 * checked.
 */
#include "ReceptionFixture.h"
#include "ScreenTestHelpers.h"

#include "reception/RegistrationService.h"
#include "reception/ui/FrmCadastro.h"
#include "reception/ui/ReceptionScreens.h"

#include "catalog/DemoCatalog.h"
#include "common/Formats.h"
#include "catalog/ui/CatalogScreens.h"
#include "reports/ReportBuilder.h"
#include "reports/TemplateInstaller.h"
#include "reports/engine/PdfExport.h"
#include "session/ui/ScreenRegistry.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace reception;

namespace {

// Key events are sent to the application's focus widget, so every keystroke lands wherever focus
// is at that moment.
QWidget *focused() { return QApplication::focusWidget(); }

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), Qt::Key(key), modifiers);
}

// Types text key by key, letters outside ASCII too.
void type(const QString &text)
{
    // Each character goes as the event's text with Key_unknown, so a letter such as "é" reaches
    // the widget without needing a matching key code.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Moves on with Tab until the box is reached; false when the tab order never gets there.
bool tabTo(const QWidget *target)
{
    // At most 40 presses; processEvents lets each focus change take effect before the next
    // comparison.
    for (int i = 0; i < 40 && focused() != target; ++i) {
        press(Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return focused() == target;
}

// Runs act on the modal screen of that name once it is the active one. The screens here
// open from buttons whose shortcuts click a moment later, so the next modal is awaited
// rather than expected at the next turn of the event loop.
void whenScreenOpens(const QString &name, std::function<void(QWidget *)> act)
{
    // The timer has no parent and deletes itself with deleteLater once it gives up or acts. It
    // checks every 10 ms for at most 2000 ticks, about 20 seconds.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, name, act, left = 2000]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        const bool up = modal && modal->objectName() == name && modal->isVisible();
        // The keys go to the active window, which the modal becomes a moment after it shows.
        if (up && QApplication::activeWindow() != modal)
            modal->activateWindow();
        const bool active = up && QApplication::activeWindow() == modal;
        // left counts down only while the screen is not yet active; at zero the poll stops and the
        // cleanup below runs.
        if (!active && --left > 0)
            return;
        // Stopping before act matters: act presses keys that open further screens and waits in
        // nested event loops, where this timer would otherwise fire again.
        poll->stop();
        poll->deleteLater();
        if (active)
            act(modal);
        // A failed step leaves its screens open: close them so that the test ends.
        if (!active || QTest::currentTestFailed())
            for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i)
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    dialog->reject();
    });
    poll->start();
}

// What the patient still owes, as stored.
double saldoOf(ReceptionFixture &f)
{
    // The test creates a single patient, so the first row is that patient's.
    return f.db().scalar(u"select first 1 saldo from paciente"_qs).toDouble();
}

QString pdfText(const QString &pdf)
{
    // The "-" argument makes pdftotext write to standard output. simplified() folds line breaks
    // and runs of spaces, so a phrase split over lines still matches.
    QProcess p;
    p.start(u"pdftotext"_qs, {pdf, u"-"_qs});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

// One reception from the registration to the printed protocol, with the keyboard alone.
class TestFullReception : public QObject
{
    Q_OBJECT
private slots:
    // exams is the number of grid rows expected once the three codes and the group are added.
    // messages lists the dialog texts in the order they must appear.
    void byKeyboard_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("exams");
        QTest::addColumn<QStringList>("messages");
        const QStringList closing{u"Deseja lançar o Caixa?"_qs, u"Faturamento executado com sucesso!"_qs,
                                  u"Deseja imprimir o Protocolo?"_qs,
                                  u"Caso tenha marcado Nota Promissoria, não esqueça da impressão!"_qs,
                                  u"Deseja imprimir a Nota Promissória?"_qs};
        QTest::newRow("three exams and the thyroid group, a discount, a sign and a promissory note")
            << QStringList{u"GLI"_qs, u"URE"_qs, u"CRE"_qs} << u"TIREOIDE"_qs << 5 << closing;
    }
    void byKeyboard()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, group);
        QFETCH(int, exams);
        QFETCH(QStringList, messages);
        ReceptionFixture f;
        QTemporaryDir folder;
        // The templates go into a temporary folder, and the laboratory's relatorios column is
        // pointed at it before loadLaboratory, so the session reads the new path.
        reports::installTemplates({folder.path()});
        f.db().exec(u"update laborato set relatorios = :r"_qs, {{u"r"_qs, folder.path() + u'/'}});
        f.session.loadLaboratory();
        catalog::DemoCatalog::load(f.db());
        // Both screen sets are registered and the registry is handed to the session before any
        // screen opens.
        session::ScreenRegistry screens;
        registerReceptionScreens(screens);
        catalog::registerCatalogScreens(screens);
        f.session.setScreens(&screens);
        // These three yes answers are meant for the three questions among the expected messages,
        // as their comments show.
        f.dialogs.answer(true); // "Deseja lançar o Caixa?"
        f.dialogs.answer(true); // "Deseja imprimir o Protocolo?"
        f.dialogs.answer(true); // "Deseja imprimir a Nota Promissória?"

        FrmCadastro registration(f.session, RegistrationKind::Incluir,
                                 RegistrationService(f.session).prepareNewPerson(false));
        QCOMPARE(registration.objectName(), u"FrmCadastroIncluir"_qs);
        registration.show();
        QVERIFY(QTest::qWaitForWindowActive(&registration));
        // QTRY waits because focus settles only after the window is shown.
        QTRY_COMPARE(focused(), child<QComboBox>(&registration, "cbLAB"));
        // Down changes the laboratory combo's selection before the name is typed.
        press(Qt::Key_Down);
        press(Qt::Key_Tab);
        QTRY_COMPARE(focused(), child<QLineEdit>(&registration, "edNOME"));
        type(u"maria josé"_qs);
        press(Qt::Key_Tab);
        QTRY_COMPARE(focused(), child<QLineEdit>(&registration, "edSEXO"));
        type(u"f"_qs);
        press(Qt::Key_Tab);
        QTRY_COMPARE(focused(), child<QLineEdit>(&registration, "edDATA_NASC"));
        type(u"15061980"_qs);
        // tabTo is used where the fields in between are not listed here, so the exact number of
        // Tabs does not matter.
        QVERIFY(tabTo(child<QLineEdit>(&registration, "edCRM")));
        type(u"52341"_qs);
        QVERIFY(tabTo(child<QLineEdit>(&registration, "edC_CONV")));
        type(u"001"_qs);
        // The generated code is checked against a fixed value and kept to find the saved rows
        // later.
        const QString code = child<QLineEdit>(&registration, "edCODIGO_INT")->text();
        QCOMPARE(code, u"001-0000000001"_qs);

        // Saving opens the ordering screen, which opens the payment, which opens the billing box.
        bool finished = false;
        // Registered before the Ctrl+S at the end of the test, so the poll is already running when
        // saving opens the ordering screen.
        whenScreenOpens(u"FrmPedidosIncluir"_qs, [&](QWidget *ordering) {
            auto *entry = child<QLineEdit>(ordering, "edCodigo");
            for (const QString &c : codes) {
                // F5 must bring focus back to the code entry before each code is typed; F7 is
                // pressed only when the entry stays enabled after Return.
                press(Qt::Key_F5);
                QTRY_COMPARE(focused(), entry);
                type(c.toLower());
                press(Qt::Key_Return);
                if (entry->isEnabled())
                    press(Qt::Key_F7);
            }
            auto *groups = child<QComboBox>(ordering, "cbGrupo");
            QVERIFY(tabTo(groups));
            // The first three letters pick the group through the combo's keyboard search; the
            // comparison proves the whole name was reached.
            type(group.left(3));
            QCOMPARE(groups->currentText(), group);
            press(Qt::Key_Tab);
            QCOMPARE(focused(), child<QPushButton>(ordering, "btnPorGrupo"));
            // Space clicks the button that has focus.
            press(Qt::Key_Space);
            QCOMPARE(child<QTableView>(ordering, "gridExames")->model()->rowCount(), exams);

            // The payment on the ordering screen: a discount and the amount received typed
            // there, then "Caixa" and its billing box.
            QVERIFY(tabTo(child<QLineEdit>(ordering, "edDESCONTO")));
            type(u"5,00"_qs);
            QVERIFY(tabTo(child<QLineEdit>(ordering, "edSINAL")));
            type(u"20,00"_qs);
            // Queued before the F3 below that leads to the billing box.
            whenScreenOpens(u"FrmCaixaFaturamento"_qs, [&](QWidget *billing) {
                // The requisition is still unpaid here, and PAGO is stored with the same "NÃO" at
                // the end.
                QCOMPARE(child<QLabel>(billing, "lblPAGO")->text(), u"NÃO"_qs);
                QVERIFY(tabTo(child<QComboBox>(billing, "cbFORMA")));
                type(u"NP"_qs);
                QCOMPARE(child<QComboBox>(billing, "cbFORMA")->currentText(), u"NP"_qs);
                QVERIFY(tabTo(child<QPlainTextEdit>(billing, "edOBS")));
                type(u"TRAZER URINA NA SEGUNDA"_qs);
                QVERIFY(tabTo(child<QPushButton>(billing, "btnGravar")));
                press(Qt::Key_Space);
                // Back on the ordering screen once the protocol went to the preview: the
                // balance goes into a promissory note.
                whenScreenOpens(u"FrmPedidosIncluir"_qs, [&](QWidget *orderingAgain) {
                    // One preview means the protocol was sent to print.
                    QTRY_COMPARE(f.dialogs.previews.size(), 1);
                    // Queued before the promissory-note button is pressed further down.
                    whenScreenOpens(u"FrmPromissoria"_qs, [&](QWidget *note) {
                        QVERIFY(tabTo(child<QLineEdit>(note, "edVENCIMENTO")));
                        type(u"05032026"_qs);
                        QVERIFY(tabTo(child<QLineEdit>(note, "edVALOR")));
                        // The amount is the stored balance, formatted like the later checks, so
                        // the note's VALOR matches SALDO.
                        type(u"%1"_qs.arg(common::formatMoney(saldoOf(f))));
                        QVERIFY(tabTo(child<QLineEdit>(note, "edCIDADEUF")));
                        type(u"campinas - sp"_qs);
                        QVERIFY(tabTo(child<QPushButton>(note, "btnGravar")));
                        press(Qt::Key_Space);
                        // The second preview follows the first print; Escape follows, and the
                        // ordering screen is awaited once more for the final F4.
                        QTRY_COMPARE(f.dialogs.previews.size(), 2);
                        press(Qt::Key_Escape);
                        whenScreenOpens(u"FrmPedidosIncluir"_qs, [&](QWidget *) {
                            press(Qt::Key_F4);
                            finished = true;
                        });
                    });
                    QVERIFY(tabTo(child<QPushButton>(orderingAgain, "btnNotaPromissoria")));
                    press(Qt::Key_Space);
                });
            });
            press(Qt::Key_F3);
        });
        press(Qt::Key_S, Qt::ControlModifier);
        // The nested chain takes several seconds, so the wait is raised to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(finished, 30000);
        // A failed step closes its screens in whenScreenOpens; this checks that none stayed open.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(f.dialogs.texts(), messages);

        const data::Rows requisition = f.db().query(u"select * from paciente"_qs);
        QCOMPARE(requisition.size(), 1);
        QCOMPARE(requisition.text(0, u"CODIGO_INT"_qs), code);
        // The name typed in lower case is stored in capitals, with the accent kept.
        QCOMPARE(requisition.text(0, u"NOME"_qs), u"MARIA JOSÉ"_qs);
        QCOMPARE(requisition.text(0, u"CRM"_qs), u"52341"_qs);
        QCOMPARE(requisition.text(0, u"C_CONV"_qs), u"001"_qs);
        QCOMPARE(requisition.text(0, u"PAGO"_qs), u"NÃO"_qs);
        QCOMPARE(requisition.text(0, u"OBS"_qs), u"TRAZER URINA NA SEGUNDA"_qs);
        const data::Rows ordered =
            f.db().query(u"select c_exame, descricao from resultdia where codigo_int = :c order by c_exame"_qs,
                         {{u"c"_qs, code}});
        QCOMPARE(ordered.size(), exams);
        const double preco = requisition.value(0, u"PRECO"_qs).toDouble();
        // Discount 5 plus sign 20 make 25, so a price above 25 leaves a positive balance; a price
        // of 40 gives a SALDO and note of 15. Money is compared as formatted text.
        QVERIFY(preco > 25);
        QCOMPARE(requisition.value(0, u"DESCONTO"_qs).toDouble(), 5.0);
        QCOMPARE(requisition.value(0, u"SINAL"_qs).toDouble(), 20.0);
        QCOMPARE(common::formatMoney(requisition.value(0, u"SALDO"_qs).toDouble()), common::formatMoney(preco - 25));
        const data::Rows cash = f.db().query(u"select forma, credito from caixa where doc = :c"_qs, {{u"c"_qs, code}});
        QCOMPARE(cash.size(), 1);
        QCOMPARE(cash.text(0, u"FORMA"_qs), u"NP"_qs);
        // The cash row carries the sign, 20, not the discount.
        QCOMPARE(cash.value(0, u"CREDITO"_qs).toDouble(), 20.0);
        const data::Rows notes = f.db().query(u"select codigoint, valor, cidadeuf from promissoria"_qs);
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.text(0, u"CODIGOINT"_qs), code);
        QCOMPARE(notes.text(0, u"VALOR"_qs), common::formatMoney(preco - 25));
        QCOMPARE(notes.text(0, u"CIDADEUF"_qs), u"CAMPINAS - SP"_qs);

        // The protocol is built from the first preview and exported before the skip, so the export
        // itself runs even where pdftotext is absent.
        const QString pdf = folder.filePath(u"protocolo.pdf"_qs);
        reports::PdfExport::write(reports::buildReport(f.dialogs.previews.first()), pdf);
        if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
            QSKIP("pdftotext missing");
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(u"MARIA JOSÉ"_qs), qPrintable(text));
        QVERIFY2(text.contains(u"Obs: TRAZER URINA NA SEGUNDA"_qs), qPrintable(text));
        // Every ordered exam's description must appear in the printed protocol.
        for (int i = 0; i < ordered.size(); ++i)
            QVERIFY2(text.contains(ordered.text(i, u"DESCRICAO"_qs)), qPrintable(ordered.text(i, u"DESCRICAO"_qs) + u" not in: "_qs + text));
    }
};

QTEST_MAIN(TestFullReception)
#include "tst_fullreception.moc"

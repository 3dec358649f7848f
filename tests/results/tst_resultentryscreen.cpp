/*
 * Drives the FrmResultado entry screen and FrmIncAbrev through real widgets, keys and clicks. It
 * compares what the result and resultdia tables store with what the screen shows. Desk builds a
 * requisition with a hemogram and a lipid profile whose calculated lines hold formulas over the
 * variable names of measured lines. Small helpers return the focused widget, type values line by
 * line, and read back the shown lines and the stored ones in controle order. ScriptedDialogs
 * receives questions and messages: answers are queued before the action that asks, and texts and
 * previews are checked afterwards.
 */
#include "EntryLab.h"
#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "PdfText.h"
#include "results/ReportPrinting.h"
#include "results/WorkbenchService.h"
#include "results/ui/FrmResultado.h"
#include "results/ui/FrmIncAbrev.h"
#include "results/ui/ResultsScreens.h"

#include "data/Db.h"
#include "reports/ReportBuilder.h"
#include "reports/TemplateInstaller.h"
#include "reports/engine/PdfExport.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace results;
using namespace entrylab;

namespace {

using L = Line;

// MARIA's requisition with a hemogram (a heading, three measured lines, three
// calculated, the white cells) and a lipid profile (three measured, two calculated), all blank.
struct Desk
{
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};

    Desk()
    {
        data::Db &db = database.db();
        addUser(db);
        session.setUser(u"ANA"_qs, u"ANA SOUZA"_qs);
        session.loadLaboratory();
        session.loadRights();
        addRequisition(db, kReq, kMariaCode, kToday);
        const QString none;
        // Measured lines give a unit, a reference text and a variable name. Calculated lines leave
        // the variable blank and give a formula over others' variables with type "C", for example
        // VCM as ht/he*10. The heading line ends in 0.
        addExam(db, kReq, kMariaCode, kToday, u"HC"_qs, u"HEMOGRAMA"_qs,
                {L{u"ERITROGRAMA"_qs, none, none, none, none, none, none, 0},
                 L{u"HEMACIAS"_qs, none, u"milhoes"_qs, u"4,0 a 5,2"_qs, u"he"_qs},
                 L{u"HEMOGLOBINA"_qs, none, u"g/dL"_qs, u"12 a 16"_qs, u"hb"_qs},
                 L{u"HEMATOCRITO"_qs, none, u"%"_qs, u"36 a 46"_qs, u"ht"_qs},
                 L{u"VCM"_qs, none, u"fL"_qs, u"80 a 100"_qs, none, u"ht/he*10"_qs, u"C"_qs},
                 L{u"HCM"_qs, none, u"pg"_qs, u"26 a 34"_qs, none, u"hb/he*10"_qs, u"C"_qs},
                 L{u"CHCM"_qs, none, u"%"_qs, u"31 a 36"_qs, none, u"hb/ht*100"_qs, u"C"_qs},
                 L{u"LEUCOCITOS"_qs, none, u"/mm3"_qs, u"4.000 a 11.000"_qs}});
        addExam(db, kReq, kMariaCode, kToday, u"LIP"_qs, u"PERFIL LIPIDICO"_qs,
                {L{u"COLESTEROL TOTAL"_qs, none, u"mg/dL"_qs, u"ate 190"_qs, u"ct"_qs},
                 L{u"HDL"_qs, none, u"mg/dL"_qs, u"acima de 40"_qs, u"hdl"_qs},
                 L{u"TRIGLICERIDES"_qs, none, u"mg/dL"_qs, u"ate 150"_qs, u"tg"_qs},
                 L{u"VLDL"_qs, none, u"mg/dL"_qs, none, none, u"tg/5"_qs, u"C"_qs},
                 L{u"LDL"_qs, none, u"mg/dL"_qs, u"ate 130"_qs, none, u"ct-hdl-tg/5"_qs, u"C"_qs}});
    }
    data::Db &db() { return database.db(); }
    // Counts the log rows for this requisition and patient whose activity is the entry text
    // followed by the given exam code.
    qint64 logs(const QString &exam)
    {
        return db().scalarInt(u"select count(*) from logs where atividade = :a and codint = :c and paciente = :n"_qs,
                              {{u"a"_qs, u"Lançou resultado do exame: "_qs + exam}, {u"c"_qs, kReq}, {u"n"_qs, kMaria}});
    }
};

// Keys go to whatever widget holds focus at that moment, so the tests follow focus as Enter moves
// it.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// Types each value into the focused line and presses Enter; an empty value only Enter.
void typeLines(const QStringList &values)
{
    // focused() is read again for every value, so after Enter moves focus the next value lands in
    // the next line.
    for (const QString &value : values) {
        if (!value.isEmpty())
            QTest::keyClicks(focused(), value);
        QTest::keyClick(focused(), Qt::Key_Return);
    }
}

// Reads every line edit in order, the heading at index 0 included, so it lines up with
// storedLines.
QStringList shownLines(const FrmResultado &screen)
{
    QStringList shown;
    for (int i = 0; i < screen.lineCount(); ++i)
        shown << screen.lineEdit(i)->text();
    return shown;
}

// Ordered by controle, so index i matches line edit i; a line never typed reads as empty.
QStringList storedLines(data::Db &db, const QString &exam)
{
    QStringList stored;
    const data::Rows rows = db.query(u"select resultado from result where codigo_int = :c and c_exame = :e order by controle"_qs,
                                     {{u"c"_qs, kReq}, {u"e"_qs, exam}});
    for (int r = 0; r < rows.size(); ++r)
        stored << rows.text(r, u"RESULTADO"_qs);
    return stored;
}

} // namespace

Q_DECLARE_METATYPE(results::EntryScreen)

class TestResultEntryScreen : public QObject
{
    Q_OBJECT
private slots:
    // A hemogram and a lipid profile typed with the keyboard alone on the requisition's
    // screen: each exam chosen in the selector, the values typed line by line with Enter,
    // the formulas run (Alt+F), the exam released (Alt+L) and the screen left (Esc).
    void keyboardOnly()
    {
        Desk desk;
        FrmResultado screen(desk.session, EntryScreen::Requisition, kReq, QString());
        screen.show();
        // The window must be active before key clicks, since they are sent to the focus widget.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto *selector = child<QComboBox>(&screen, "cbExames");
        QCOMPARE(focused(), selector);
        QCOMPARE(screen.lineCount(), 0); // no exam until one is chosen

        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(screen.exam(), u"HC"_qs);
        QTest::keyClick(selector, Qt::Key_Return);
        QCOMPARE(focused(), screen.lineEdit(1)); // past the heading
        // The calculated lines are passed over with Enter alone.
        typeLines({u"4,50"_qs, u"13,5"_qs, u"40,5"_qs, QString(), QString(), QString(), u"7.200"_qs});
        // Each Enter has already stored its line; the calculated lines are still empty here.
        QCOMPARE(storedLines(desk.db(), u"HC"_qs),
                 (QStringList{QString(), u"4,50"_qs, u"13,5"_qs, u"40,5"_qs, QString(), QString(), QString(), u"7.200"_qs}));
        // A button's letter presses it as a click would, a moment later.
        QTest::keyClick(focused(), Qt::Key_F, Qt::AltModifier);
        // Worked values: VCM = 40,5 / 4,50 * 10 = 90, HCM = 13,5 / 4,50 * 10 = 30, CHCM = 13,5 /
        // 40,5 * 100 = 33,3.
        const QStringList hemogram{QString(), u"4,50"_qs, u"13,5"_qs, u"40,5"_qs, u"90"_qs, u"30"_qs, u"33,3"_qs, u"7.200"_qs};
        // QTRY polls because the Alt+F press acts a moment later.
        QTRY_COMPARE(storedLines(desk.db(), u"HC"_qs), hemogram);
        QCOMPARE(shownLines(screen), hemogram);
        // The answer is queued before Alt+L asks for it; the release then leaves two texts, the
        // question and the release message.
        desk.dialogs.answer(false); // without the earlier results
        QTest::keyClick(focused(), Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(desk.dialogs.messages.size(), 2);

        // Alt+E returns focus to the selector, so the next exam is chosen as the first one was.
        QTest::keyClick(focused(), Qt::Key_E, Qt::AltModifier);
        QCOMPARE(focused(), selector);
        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(screen.exam(), u"LIP"_qs);
        QTest::keyClick(selector, Qt::Key_Return);
        typeLines({u"200"_qs, u"50"_qs, u"150"_qs});
        QTest::keyClick(focused(), Qt::Key_F, Qt::AltModifier);
        // Worked values: VLDL = 150 / 5 = 30, and LDL = 200 - 50 - 150 / 5 = 120, with division
        // before subtraction.
        const QStringList lipids{u"200"_qs, u"50"_qs, u"150"_qs, u"30"_qs, u"120"_qs};
        QTRY_COMPARE(storedLines(desk.db(), u"LIP"_qs), lipids);
        QCOMPARE(shownLines(screen), lipids);
        desk.dialogs.answer(true); // with the earlier results: there are none
        QTest::keyClick(focused(), Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(desk.dialogs.messages.size(), 4);
        // Leaving with Esc hides the screen and adds the fifth text, the reminder to check that
        // every exam was released.
        QTest::keyClick(focused(), Qt::Key_Escape);
        QVERIFY(!screen.isVisible());

        const QString question = u"Deseja incluir os lançamentos anteriores do mesmo exame?"_qs;
        QCOMPARE(desk.dialogs.texts(),
                 (QStringList{question, u"O exame \"HEMOGRAMA\" foi liberado."_qs, question,
                              u"O exame \"PERFIL LIPIDICO\" foi liberado."_qs,
                              u"Verifique se todos os exames foram liberados!"_qs}));
        // Both exams are released with the session user's signature, and each was logged exactly
        // once.
        for (const char *exam : {"HC", "LIP"}) {
            const data::Rows row = desk.db().query(u"select dep, obs from resultdia where codigo_int = :c and c_exame = :e"_qs,
                                                   {{u"c"_qs, kReq}, {u"e"_qs, QString::fromLatin1(exam)}});
            QCOMPARE(row.text(0, u"DEP"_qs), u"X"_qs);
            QCOMPARE(row.text(0, u"OBS"_qs), u"Conferido e liberado por ANA SOUZA"_qs);
            QCOMPARE(desk.logs(QString::fromLatin1(exam)), 1);
        }

        // Released on the workbench, paid, and printed: every value typed or calculated is
        // one of the report's words.
        desk.db().exec(u"update paciente set pago = 'SIM' where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
        desk.db().exec(u"update senhas set lib_resultado = 'S'"_qs);
        desk.session.loadRights();
        // Templates go into the folder the laboratory row names, and none may fail to install.
        const QString templates = desk.db().query(u"select relatorios from laborato"_qs).text(0, u"RELATORIOS"_qs);
        QVERIFY(reports::installTemplates({templates}).failed.isEmpty());
        WorkbenchService(desk.session).setReleased(kReq, true);
        desk.dialogs.clear();
        desk.dialogs.answer(true); // the whole report
        // The list state is a loaded list dated by entry, with one row on kReq.
        ReportPrinting::ListState list;
        list.loaded = list.dateEntered = true;
        list.rows = 1;
        list.code = kReq;
        QCOMPARE(ReportPrinting(desk.session).printRequisition(list), ReportPrinting::Outcome::Printed);
        // Printing produced one preview. It is built and exported to a PDF whose text is split on
        // whitespace into words.
        QCOMPARE(desk.dialogs.previews.size(), 1);
        QTemporaryDir temp;
        const QString pdf = temp.filePath(u"laudo.pdf"_qs);
        reports::PdfExport::write(reports::buildReport(desk.dialogs.previews.first()), pdf);
        const QStringList words = pdfText(pdf).split(QRegularExpression(u"\\s+"_qs), Qt::SkipEmptyParts);
        // Blank values, such as the heading line, are skipped; every typed or calculated value
        // must appear as a whole word.
        for (const QString &value : hemogram + lipids)
            if (!value.isEmpty())
                QVERIFY2(words.contains(value), qPrintable(value));
    }

    // Scrolling through the selector with the arrows shows each exam, but the activity
    // log records the exam the user settled on, once.
    void examChosenLoggedOnce()
    {
        Desk desk;
        FrmResultado screen(desk.session, EntryScreen::Requisition, kReq, QString());
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto *selector = child<QComboBox>(&screen, "cbExames");
        // Down, Down, Up, Down ends on LIP after showing HC on the way. Only Return logs, so HC
        // gets no log row.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down})
            QTest::keyClick(selector, key);
        QCOMPARE(child<QLabel>(&screen, "lblDescricao")->text(), u"PERFIL LIPIDICO"_qs);
        QTest::keyClick(selector, Qt::Key_Return);
        QCOMPARE(desk.logs(u"LIP"_qs), 1);
        QCOMPARE(desk.logs(u"HC"_qs), 0);
    }

    // The calculation from each screen: the requisition's screen turns an empty variable
    // into "0" and computes on; the two by-exam screens leave it empty and stop.
    void formulasWithAnEmptyVariable_data()
    {
        QTest::addColumn<EntryScreen>("screen");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("stopped"); // a message says the run stopped
        // With hemoglobin taken as 0: VCM = 40,5 / 4,50 * 10 = 90, HCM = 0 / 4,50 * 10 = 0, CHCM =
        // 0 / 40,5 * 100 = 0. The by-exam rows compute VCM, stop at HCM and leave the rest empty.
        QTest::newRow("FrmResultado: the empty hemoglobin becomes 0")
            << EntryScreen::Requisition
            << QStringList{QString(), u"4,50"_qs, u"0"_qs, u"40,5"_qs, u"90"_qs, u"0"_qs, u"0"_qs, QString()} << false;
        QTest::newRow("FrmResultadoEx: left empty, the run stops at HCM")
            << EntryScreen::Exam << QStringList{QString(), u"4,50"_qs, QString(), u"40,5"_qs, u"90"_qs, QString(), QString(), QString()}
            << true;
        QTest::newRow("FrmResultadoEx2: the same")
            << EntryScreen::WorkbenchExam
            << QStringList{QString(), u"4,50"_qs, QString(), u"40,5"_qs, u"90"_qs, QString(), QString(), QString()} << true;
    }
    void formulasWithAnEmptyVariable()
    {
        QFETCH(EntryScreen, screen);
        QFETCH(QStringList, stored);
        QFETCH(bool, stopped);
        Desk desk;
        // The CASE has no ELSE, so every other line becomes null: only HEMACIAS (controle 2) and
        // HEMATOCRITO (controle 4) hold values, and hemoglobin is empty.
        desk.db().exec(u"update result set resultado = case controle when 2 then '4,50' when 4 then '40,5' end "
                       "where codigo_int = :c and c_exame = 'HC'"_qs,
                       {{u"c"_qs, kReq}});
        FrmResultado form(desk.session, screen, kReq, u"HC"_qs);
        form.show();
        // showExam loads the HC lines before the formulas button is clicked.
        form.showExam(u"HC"_qs);
        child<QPushButton>(&form, "btnFormulas")->click();
        QCOMPARE(storedLines(desk.db(), u"HC"_qs), stored);
        QCOMPARE(shownLines(form), stored);
        QCOMPARE(!desk.dialogs.messages.isEmpty(), stopped);
    }

    // The fixed texts of the function keys, stored at once; other combinations write nothing.
    void functionKeys_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("stored");
        // Each combination's text is checked in the database right after the key, with no Enter
        // pressed.
        QTest::newRow("Ctrl+F3") << int(Qt::ControlModifier) << int(Qt::Key_F3) << u"LÍMPIDO"_qs;
        QTest::newRow("Ctrl+F4") << int(Qt::ControlModifier) << int(Qt::Key_F4) << u"NORMAL"_qs;
        QTest::newRow("Ctrl+F7") << int(Qt::ControlModifier) << int(Qt::Key_F7) << u"AUSENTE"_qs;
        QTest::newRow("Ctrl+F9") << int(Qt::ControlModifier) << int(Qt::Key_F9) << u"POSITIVO"_qs;
        QTest::newRow("Alt+F3") << int(Qt::AltModifier) << int(Qt::Key_F3) << u"SENSíVEL"_qs;
        QTest::newRow("Alt+F5") << int(Qt::AltModifier) << int(Qt::Key_F5) << u"RESISTENTE"_qs;
        QTest::newRow("Alt+F6") << int(Qt::AltModifier) << int(Qt::Key_F6) << u"NÃO TESTADO"_qs;
        // A combination without a text leaves the preset 4,50 both stored and shown.
        QTest::newRow("Alt+F7 writes nothing") << int(Qt::AltModifier) << int(Qt::Key_F7) << u"4,50"_qs;
        QTest::newRow("Ctrl+Shift+F5 writes nothing")
            << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_F5) << u"4,50"_qs;
    }
    void functionKeys()
    {
        QFETCH(int, modifiers);
        QFETCH(int, key);
        QFETCH(QString, stored);
        Desk desk;
        desk.db().exec(u"update result set resultado = '4,50' where codigo_int = :c and c_exame = 'HC' and controle = 2"_qs,
                       {{u"c"_qs, kReq}});
        FrmResultado form(desk.session, EntryScreen::Exam, kReq, u"HC"_qs);
        form.show();
        QTest::keyClick(form.lineEdit(1), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(resultOf(desk.db(), kReq, u"HC"_qs, 2), stored);
        QCOMPARE(form.lineEdit(1)->text(), stored);
    }

    // The abbreviation picker opened from FrmResultadoEx2 (F2) writes into that screen's
    // current line and stores it.
    void abbreviationIntoTheCurrentLine()
    {
        Desk desk;
        for (const char *text : {"REAGENTE", "NAO REAGENTE"})
            desk.db().exec(u"insert into abrev (c_exame, c_abrev, descricao) values ('LIP', 'X', :d)"_qs,
                           {{u"d"_qs, QString::fromLatin1(text)}});
        FrmResultado form(desk.session, EntryScreen::WorkbenchExam, kReq, u"LIP"_qs);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(focused(), Qt::Key_Down);
        QCOMPARE(focused(), form.lineEdit(1));
        QString title;
        // The handler runs when the picker opens modally, before the F2 click returns; the
        // picker's title is the exam code.
        whenModalOpens([&](QWidget *picker) {
            title = picker->windowTitle();
            auto *grid = child<QTableView>(picker, "grid");
            QTest::keyClick(grid, Qt::Key_Down); // "NAO REAGENTE" comes first by text
            QTest::keyClick(grid, Qt::Key_Return);
        });
        QTest::keyClick(focused(), Qt::Key_F2);
        QCOMPARE(title, u"LIP"_qs);
        QCOMPARE(form.lineEdit(1)->text(), u"REAGENTE"_qs);
        QCOMPARE(storedLines(desk.db(), u"LIP"_qs).value(1), u"REAGENTE"_qs);
        QCOMPARE(form.focusWidget(), form.lineEdit(1)); // back on the line, once the screen is active again
    }

    // Each name opens the one screen in its variant, on what its opener works on.
    void openedByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("exam");
        QTest::addColumn<bool>("selector");
        QTest::newRow("FrmResultado") << u"FrmResultado"_qs << u"RESULTADOS"_qs << QString() << true;
        QTest::newRow("FrmResultadoEx") << u"FrmResultadoEx"_qs << u"RESULTADOS - EXAME"_qs << u"LIP"_qs << false;
        QTest::newRow("FrmResultadoEx2") << u"FrmResultadoEx2"_qs << u"RESULTADOS - EXAME"_qs << u"LIP"_qs << false;
    }
    void openedByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, exam);
        QFETCH(bool, selector);
        Desk desk;
        // The registry is filled with the results screens and set on the session, so openScreen
        // can find each name.
        session::ScreenRegistry registry;
        registerResultsScreens(registry);
        desk.session.setScreens(&registry);
        QWidget opener;
        // The opener's properties name the requisition and exam; the requisition variant expects
        // no exam and keeps its selector.
        opener.setProperty("CODIGO_INT", kReq);
        opener.setProperty("C_EXAME", u"LIP"_qs);
        QString seen;
        whenModalOpens([&](QWidget *modal) {
            auto *screen = qobject_cast<FrmResultado *>(modal);
            if (!screen)
                qFatal("not the entry screen");
            seen = screen->objectName() + u'|' + screen->windowTitle() + u'|' + screen->exam() + u'|'
                   + child<QLineEdit>(screen, "edCODIGO_INT")->text() + u'|'
                   + (screen->findChild<QComboBox *>(u"cbExames"_qs) ? u"selector"_qs : QString());
            // Rejecting the modal ends it, so openScreen returns and the test goes on.
            screen->done(QDialog::Rejected);
        });
        QVERIFY(session::openScreen(desk.session, name, &opener));
        // The seen string joins object name, title, exam, requisition code and the selector mark
        // with '|'.
        QCOMPARE(seen, name + u'|' + title + u'|' + exam + u'|' + kReq + u'|' + (selector ? u"selector"_qs : QString()));
    }

    // The register: a blank exam code or abbreviation is refused; a complete one is stored.
    void abbreviationRegister_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("stored");
        const QStringList blank{u"Não posso gravar um registro em branco!"_qs};
        QTest::newRow("complete") << u"LIP"_qs << u"R"_qs << QStringList{} << 1;
        QTest::newRow("no exam code") << QString() << u"R"_qs << blank << 0;
        // An abbreviation of two spaces counts as blank and is refused with the same message.
        QTest::newRow("no abbreviation") << u"LIP"_qs << u"  "_qs << blank << 0;
    }
    void abbreviationRegister()
    {
        QFETCH(QString, exam);
        QFETCH(QString, abbreviation);
        QFETCH(QStringList, messages);
        QFETCH(int, stored);
        Desk desk;
        FrmIncAbrev form(desk.session);
        form.show();
        child<QPushButton>(&form, "btnNovo")->click();
        // A new record has nothing to delete, so the delete button stays disabled until a record
        // is stored.
        QVERIFY(!child<QPushButton>(&form, "btnExcluir")->isEnabled());
        QTest::keyClicks(child<QLineEdit>(&form, "edExame"), exam);
        QTest::keyClicks(child<QLineEdit>(&form, "edAbreviatura"), abbreviation);
        QTest::keyClicks(child<QLineEdit>(&form, "edDescricao"), u"reagente"_qs);
        child<QPushButton>(&form, "btnGravar")->click();
        QCOMPARE(desk.dialogs.texts(), messages);
        // The description typed in lower case is counted as 'REAGENTE', so it is stored in upper
        // case.
        QCOMPARE(desk.db().scalarInt(u"select count(*) from abrev where descricao = 'REAGENTE'"_qs), stored);
        QCOMPARE(child<QPushButton>(&form, "btnExcluir")->isEnabled(), stored == 1);
    }
};

QTEST_MAIN(TestResultEntryScreen)
#include "tst_resultentryscreen.moc"

#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "catalog/ExamService.h"
#include "catalog/GroupStore.h"
#include "catalog/ReportLineStore.h"
#include "catalog/ui/FrmExames.h"
#include "catalog/ui/FrmExamesGrupoVisual.h"
#include "catalog/ui/FrmExamesVisual.h"
#include "catalog/ui/FrmPegaExame.h"
#include "catalog/ui/Frmlaudos.h"
#include "common/ui/AppStyle.h"
#include "data/Db.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The offscreen platform does not give a window back its activation when a modal
// dialog over it closes: keys then have no focus to go to.
void activate(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
}

// Presses Tab until the widget of that name has the focus; false when it never comes.
bool tabTo(const char *name)
{
    for (int step = 0; step < 80; ++step) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return false;
        if (focus->objectName() == QLatin1String(name))
            return true;
        QTest::keyClick(focus, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return false;
}

// Each key goes where the focus is at that moment, as typing does (the first key into a
// grid cell opens its editor, which takes the rest).
void type(const char *text)
{
    for (const QChar c : QString::fromUtf8(text)) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QCoreApplication::processEvents();
    }
}

// A key, and what it posts (the grid closes a cell's editor after Return this way) done
// before the next key, as between a user's keystrokes.
void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
    QCoreApplication::processEvents();
}

// Like whenModalOpens, and the modal closes even when a check in act fails.
void driveModal(std::function<void(QWidget *modal)> act)
{
    whenModalOpens([act](QWidget *modal) {
        // Keys go where the focus is: the modal must have it first.
        activate(modal);
        if (QTest::qWaitForWindowActive(modal))
            act(modal);
        if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
}

QString currentCode(QTableView *grid)
{
    const QModelIndex index = grid->currentIndex();
    return index.isValid() ? grid->model()->index(index.row(), 0).data().toString() : QString();
}

} // namespace

// The exam screens driven as a user would, offscreen.
class TestExamScreens : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<session::Session> m_session;
    data::Db &db() { return m_fixture->db(); }

    void exam(const QString &code, const QString &name)
    {
        catalog::ExamService(db(), u"0001"_s, u"ADM"_s).create({{u"C_EXAME"_s, code}, {u"NOME"_s, name}});
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<TestDatabase>();
        m_session = std::make_unique<session::Session>(db(), m_dialogs);
        m_session->loadLaboratory();
        m_session->setUser(u"ADM"_s, u"ADMINISTRADOR"_s);
        db().exec(u"insert into tabpreco (c_tab, descricao) values ('AMB92', 'TABELA AMB 92')"_s);
        db().exec(u"insert into tabpreco (c_tab, descricao) values ('PROPRIA', 'PROPRIA')"_s);
        db().exec(u"insert into secao (c_secao, descricao) values ('BIO', 'BIOQUIMICA')"_s);
        db().exec(u"insert into tubos (codigo, descricao) values ('SORO', 'TUBO AMARELO')"_s);
        m_dialogs.clear();
    }
    void cleanup()
    {
        m_session.reset();
        m_fixture.reset();
    }

    // A new exam with two report lines and a price, typed without the mouse, then found
    // in the list by its code and by its name.
    void newExamByKeyboard()
    {
        exam(u"AAA"_s, u"AAA PRIMEIRO"_s);
        catalog::FrmExamesVisual list(*m_session);
        list.show();
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        auto *grid = child<QTableView>(&list, "gridExames");
        QTRY_COMPARE(grid->model()->rowCount(), 1);
        child<QLineEdit>(&list, "edPesquisa")->setFocus();

        bool formDone = false, linesDone = false;
        // Tab first: the keys let waiting events run, and the form must not be awaited before.
        QVERIFY(tabTo("btnNovo"));
        driveModal([&](QWidget *form) {
            QCOMPARE(form->objectName(), u"FrmExames"_s);
            QVERIFY(!child<QAbstractButton>(form, "btnConfigurarLaudo")->isEnabled());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(child<QLineEdit>(form, "edCodigo")));
            type("zz1");
            QVERIFY(tabTo("edDescricao"));
            type("exame de teste");
            QVERIFY(tabTo("cbTubo"));
            type("SORO");
            QVERIFY(tabTo("cbSecao"));
            type("BIO");
            QVERIFY(tabTo("cbSexo"));
            type("A");
            QVERIFY(tabTo("cbTab1"));
            type("AMB92");
            QVERIFY(tabTo("edCh1"));
            type("12,5");
            QVERIFY(tabTo("btnGravar"));
            press(Qt::Key_Space);
            QCOMPARE(m_dialogs.texts(), QStringList());
            QVERIFY(child<QAbstractButton>(form, "btnConfigurarLaudo")->isEnabled());

            QVERIFY(tabTo("btnConfigurarLaudo"));
            driveModal([&](QWidget *laudos) {
                QCOMPARE(laudos->objectName(), u"Frmlaudos"_s);
                auto *lines = child<QTableView>(laudos, "gridLinhas");
                QTRY_COMPARE(lines->model()->rowCount(), 1);
                lines->setFocus();
                lines->setCurrentIndex(lines->model()->index(0, 4)); // TEXTO
                type("Glicose");
                press(Qt::Key_Return);
                QVERIFY(tabTo("btnIncluirLinha"));
                press(Qt::Key_Space);
                QCOMPARE(lines->model()->rowCount(), 2);
                QCOMPARE(lines->currentIndex().row(), 1);
                type("Ureia");
                press(Qt::Key_Return);
                // Leaving the line saves it.
                QCOMPARE(catalog::ReportLineStore(db()).lines(u"ZZ1"_s).text(1, u"TEXTO"_s), QString());
                press(Qt::Key_Up);
                QCOMPARE(catalog::ReportLineStore(db()).lines(u"ZZ1"_s).text(1, u"TEXTO"_s), u"Ureia"_s);
                // A line changed and not left is saved by "Sair".
                type("Glicemia");
                press(Qt::Key_Return);
                QVERIFY(tabTo("btnSair"));
                press(Qt::Key_Space);
                linesDone = true;
            });
            press(Qt::Key_Space);
            activate(form);
            QVERIFY(QTest::qWaitForWindowActive(form));
            QTest::keyClick(form, Qt::Key_Escape);
            QVERIFY(!form->isVisible());
            formDone = true;
        });
        press(Qt::Key_Space);
        QVERIFY(formDone);
        QVERIFY(linesDone);
        activate(&list);
        QVERIFY(QTest::qWaitForWindowActive(&list));

        const data::Rows stored = db().query(u"select nome, tab1, ch1, c_secao, tubo, sexo from exame where c_exame = 'ZZ1'"_s);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.text(0, u"NOME"_s), u"EXAME DE TESTE"_s);
        QCOMPARE(stored.text(0, u"TAB1"_s), u"AMB92"_s);
        QCOMPARE(stored.value(0, u"CH1"_s).toDouble(), 12.5);
        const data::Rows lines = catalog::ReportLineStore(db()).lines(u"ZZ1"_s);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.text(0, u"TEXTO"_s), u"Glicemia"_s);
        QCOMPARE(lines.text(1, u"TEXTO"_s), u"Ureia"_s);

        // Coming back to the list reads it again.
        QTRY_COMPARE(grid->model()->rowCount(), 2);
        // The two choices are one radio group: the arrow keys move between them.
        QVERIFY(tabTo("cbNome"));
        press(Qt::Key_Right);
        QVERIFY(child<QAbstractButton>(&list, "cbCodigo")->isChecked());
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"edPesquisa"_s);
        type("ZZ");
        QCOMPARE(currentCode(grid), u"ZZ1"_s);
        QVERIFY(tabTo("cbCodigo"));
        press(Qt::Key_Left);
        QVERIFY(child<QAbstractButton>(&list, "cbNome")->isChecked());
        QCOMPARE(child<QLineEdit>(&list, "edPesquisa")->text(), QString());
        press(Qt::Key_Backtab);
        type("EXAME DE");
        QCOMPARE(currentCode(grid), u"ZZ1"_s);
    }

    // Leaving the code box of a new exam looks the code up.
    void codeCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("left");
        QTest::newRow("code in use is refused and emptied") << u"GLI"_s << QStringList{u"Este Código já está em Uso!"_s} << QString();
        QTest::newRow("free code stays") << u"GLX"_s << QStringList{} << u"GLX"_s;
    }
    void codeCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(QString, left);
        exam(u"GLI"_s, u"GLICOSE"_s);
        catalog::FrmExames form(*m_session, QString());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *code = child<QLineEdit>(&form, "edCodigo");
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(code));
        QTest::keyClicks(code, typed);
        press(Qt::Key_Tab);
        QCOMPARE(m_dialogs.texts(), messages);
        QCOMPARE(code->text(), left);
    }

    // "Gravar" of a new exam: the reminders never stop it; only a missing code does.
    void saveReminders_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<qint64>("saved");
        const QStringList reminders{u"Selecione o tubo para amostra!"_s, u"Selecione uma tabela de preço!"_s,
                                    u"Inclua o valor do exame!"_s, u"Selecione a seção do Exame!"_s,
                                    u"Selecione o Sexo para amostra!"_s};
        QTest::newRow("only a code: reminders, then saved") << u"ZZ9"_s << reminders << 1LL;
        QTest::newRow("no code: reminders, then refused")
            << QString() << (QStringList(reminders) << u"Não posso gravar um exame incompleto!"_s) << 0LL;
    }
    void saveReminders()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, messages);
        QFETCH(qint64, saved);
        catalog::FrmExames form(*m_session, QString());
        form.show();
        auto *description = child<QLineEdit>(&form, "edDescricao");
        QTest::keyClicks(description, u"ALGO"_s);
        child<QLineEdit>(&form, "edCodigo")->setText(code);
        child<QAbstractButton>(&form, "btnGravar")->click();
        QCOMPARE(m_dialogs.texts(), messages);
        QCOMPARE(db().scalarInt(u"select count(*) from exame"_s), saved);
        QCOMPARE(db().scalarInt(u"select count(*) from define"_s), saved);
    }

    // Typing in the picker moves to the first name that begins with the text, typed in
    // upper case as the names are stored; a title click shows the inactive exams too.
    void picker_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("rows");
        QTest::newRow("GLI finds GLICOSE") << u"GLI"_s << false << u"GLI"_s << 2;
        QTest::newRow("ure typed as URE finds UREIA") << u"ure"_s << false << u"URE"_s << 2;
        QTest::newRow("XYZ finds nothing: the first row stays") << u"XYZ"_s << false << u"GLI"_s << 2;
        QTest::newRow("a title click shows the inactive exam") << u"HEM"_s << true << u"HEM"_s << 3;
    }
    void picker()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sorted);
        QFETCH(QString, current);
        QFETCH(int, rows);
        exam(u"URE"_s, u"UREIA"_s);
        exam(u"GLI"_s, u"GLICOSE"_s);
        exam(u"HEM"_s, u"HEMOGRAMA"_s);
        db().exec(u"update exame set ativo = 'N' where c_exame = 'HEM'"_s);
        QString chosen;
        catalog::FrmPegaExame picker(*m_session, u"FrmPegaExame2"_s,
                                     [&](const data::Rows &exams, int row) { chosen = exams.text(row, u"NOME"_s); });
        QCOMPARE(picker.objectName(), u"FrmPegaExame2"_s);
        picker.show();
        auto *grid = child<QTableView>(&picker, "gridExames");
        QTRY_COMPARE(grid->model()->rowCount(), 2);
        if (sorted)
            grid->horizontalHeader()->sectionClicked(1);
        QCOMPARE(grid->model()->rowCount(), rows);
        QTest::keyClicks(child<QLineEdit>(&picker, "edPesquisa"), typed);
        QCOMPARE(currentCode(grid), current);
        if (typed != typed.toUpper())
            return;
        QTest::keyClick(child<QLineEdit>(&picker, "edPesquisa"), Qt::Key_Return);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.chosenCode(), current);
        QVERIFY(!chosen.isEmpty());
    }

    // The report lines' grid sizes its columns once shown, in the program's style: no
    // cell is cut, whatever the longest text or number of a column.
    void reportLinesFitTheirColumns()
    {
        qApp->setStyleSheet(common::style::applicationStyleSheet());
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        exam(u"AUR"_s, u"ÁCIDO ÚRICO"_s);
        db().exec(u"insert into define (c_exame, controle, texto, define, unidade, normal, lim, lsm, aparece) values "
                  "('AUR', 1, 'Ácido úrico sérico', 'ÁCIDO ÚRICO', 'mg/dL', 'Homens: 3,4 a 7,0 mg/dL', "
                  "2.5, 1234567.25, 1)"_s);
        catalog::Frmlaudos laudos(*m_session, u"Frmlaudos"_s, u"AUR"_s);
        laudos.show();
        QVERIFY(QTest::qWaitForWindowExposed(&laudos));
        auto *grid = child<QTableView>(&laudos, "gridLinhas");
        QVERIFY(grid->model()->rowCount() >= 1);
        QList<int> shown;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            shown << grid->columnWidth(c);
        grid->resizeColumnsToContents(); // what each column needs to show its cells whole
        for (int c = 0; c < grid->model()->columnCount() - 1; ++c)
            QVERIFY2(shown.at(c) >= grid->columnWidth(c),
                     qPrintable(grid->model()->headerData(c, Qt::Horizontal).toString()));
    }

    // The exam picker by keyboard alone, as the plan and professional pickers: Enter in
    // the search box chooses, the arrows move from there through the list, and Tab goes
    // to the list before the buttons.
    void pickerByKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys"); // pressed in turn after typing GL
        QTest::addColumn<QString>("chosen");
        QTest::newRow("Enter in the search box") << QList<int>{Qt::Key_Return} << u"GLI"_s;
        QTest::newRow("Down from the search box") << QList<int>{Qt::Key_Down, Qt::Key_Enter} << u"HDL"_s;
        QTest::newRow("Down twice, Up once") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}
                                             << u"HDL"_s;
        QTest::newRow("Tab to the list, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return} << u"HDL"_s;
    }
    void pickerByKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, chosen);
        exam(u"GLI"_s, u"GLICOSE"_s);
        exam(u"HDL"_s, u"COLESTEROL HDL"_s);
        exam(u"URE"_s, u"UREIA"_s);
        catalog::FrmPegaExame picker(*m_session, u"FrmPegaExame"_s, {});
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        auto *grid = child<QTableView>(&picker, "gridExames");
        auto *search = child<QLineEdit>(&picker, "edPesquisa");
        QTRY_COMPARE(grid->model()->rowCount(), 3);
        search->setFocus();
        QTest::keyClicks(search, u"gl"_s);
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.chosenCode(), chosen);
    }

    // The "Grupo Novo" panel.
    void newGroupPanel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("panelOpen");
        QTest::newRow("new group") << u"lipidios"_s << QStringList{} << false;
        QTest::newRow("empty name") << QString() << QStringList{u"Dados incompletos"_s} << true;
        QTest::newRow("name in use") << u"rotina"_s << QStringList{u"Já existe um grupo com este nome!"_s} << true;
    }
    void newGroupPanel()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, messages);
        QFETCH(bool, panelOpen);
        catalog::GroupStore(db()).create(u"ROTINA"_s, u"ROTINA GERAL"_s, u"0001"_s);
        catalog::FrmExamesGrupoVisual list(*m_session);
        list.show();
        auto *grid = child<QTableView>(&list, "gridGrupos");
        QTRY_COMPARE(grid->model()->rowCount(), 1);
        child<QAbstractButton>(&list, "btnNovoGrupo")->click();
        QVERIFY(child<QWidget>(&list, "pnlGrupoNovo")->isVisible());
        QTest::keyClicks(child<QLineEdit>(&list, "edGrupo"), name);
        QTest::keyClicks(child<QLineEdit>(&list, "edDescricaoGrupo"), u"perfil"_s);
        child<QAbstractButton>(&list, "btnGravarGrupo")->click();
        QCOMPARE(m_dialogs.texts(), messages);
        QCOMPARE(child<QWidget>(&list, "pnlGrupoNovo")->isVisible(), panelOpen);
        QCOMPARE(grid->model()->rowCount(), messages.isEmpty() ? 2 : 1);
        if (messages.isEmpty())
            QCOMPARE(db().scalarInt(u"select count(*) from grupos where grupo = 'LIPIDIOS' and descricao = 'PERFIL'"_s), 1);
    }
};

QTEST_MAIN(TestExamScreens)
#include "tst_examscreens.moc"

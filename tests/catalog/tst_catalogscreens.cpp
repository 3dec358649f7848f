/*
 * Drives the catalog's dialogs through their buttons, edits and grids as a user would, then checks
 * what they stored and what they said. Before every test function init builds a fresh
 * TestDatabase, a ScriptedDialogs whose recorded texts and scripted yes/no answers the tests read
 * and set, and a Session over both; cleanup tears them down in reverse order. Data-driven tests
 * carry a Factory per row, so each screen is built in the test body against that run's session. A
 * typical test seeds rows with SQL, opens a screen, acts on widgets found by object name, compares
 * the recorded message texts and queries the tables for what was written.
 */
#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "catalog/ui/FrmConv.h"
#include "catalog/ui/FrmConvenioVisual.h"
#include "catalog/ui/FrmEmpresaVisual.h"
#include "catalog/ui/FrmEmpresas.h"
#include "catalog/ui/FrmExamesApoio.h"
#include "catalog/ui/FrmExamesPrecos.h"
#include "catalog/ui/FrmMedicoVisual.h"
#include "catalog/ui/FrmMedicos.h"
#include "catalog/ui/FrmTabelas.h"
#include "catalog/ui/FrmTubo.h"
#include "session/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

using Factory = std::function<QDialog *(session::Session &)>;
// Registers the factory type with the meta-type system so QTest data columns can hold it; a row
// then carries how to build its screen, and the screen is built in the test body against the
// session that init made.
Q_DECLARE_METATYPE(Factory)

// The catalog's screens driven by their buttons, with scripted answers.
class TestCatalogScreens : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<session::Session> m_session;
    data::Db &db() { return m_fixture->db(); }
    ScriptedDialogs &dialogs() { return *m_dialogs; }
    session::Session &session() { return *m_session; }

    // Fails with the button's object name as the message when the button is disabled, since a
    // mouse click on a disabled button does nothing and the test would go on without noticing.
    static void click(const QWidget *screen, const char *button)
    {
        QPushButton *b = child<QPushButton>(screen, button);
        QVERIFY2(b->isEnabled(), button);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Key clicks go in one character at a time at the edit's cursor, so any per-key handling in
    // the edit runs as it would for a user.
    static void type(const QWidget *screen, const char *edit, const QString &text)
    {
        QTest::keyClicks(child<QLineEdit>(screen, edit), text);
    }
    // Types into the grid's cell as a user does and moves to the next row.
    static void typeInCell(QTableView *grid, int row, int column, const QString &text)
    {
        const QModelIndex index = grid->model()->index(row, column);
        grid->setCurrentIndex(index);
        // Opening the editor on the current cell puts a line edit inside the viewport; finding it
        // there is how the helper reaches the delegate's editor.
        grid->edit(index);
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        // Clearing the old value first means an empty text leaves the cell empty, which is how the
        // CH1 row ends up storing NULL.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        // Moving the current index to the next row is the user's leaving the row, the step after
        // which the tests expect the value to be stored.
        grid->setCurrentIndex(grid->model()->index(row + 1, column));
    }
    // Finds a column by its header text so the tests do not depend on column positions; returns -1
    // when no header matches.
    int gridColumn(QTableView *grid, const QString &title)
    {
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
                return c;
        return -1;
    }

private slots:
    // Runs before every test function and every data row, so each starts from its own database, a
    // new ScriptedDialogs and a new session.
    void init()
    {
        m_fixture = std::make_unique<TestDatabase>();
        // Sets the laboratory code to L138 before the session loads the laboratory; the expected
        // rows below (codnet 'L138', company codes L138000 and L138005) are built from it.
        db().exec(u"update laborato set codnet = 'L138'"_s);
        m_dialogs = std::make_unique<ScriptedDialogs>();
        // The session is built on the database and the dialogs, so both are created first.
        m_session = std::make_unique<session::Session>(db(), dialogs());
        session().loadLaboratory();
    }
    void cleanup()
    {
        // Torn down in reverse order of creation, session first, since it was built on the dialogs
        // and the database.
        m_session.reset();
        m_dialogs.reset();
        m_fixture.reset();
    }

    // Each form refuses a record without what it requires, with its own message, and stores
    // nothing; with the rest typed it stores the record.
    void incompleteRecordsRefused_data()
    {
        QTest::addColumn<Factory>("screen");
        QTest::addColumn<QString>("novo");     // button for a new record, none for a form opened new
        QTest::addColumn<QStringList>("typed"); // "edit=text" before the first Gravar
        QTest::addColumn<QStringList>("completed"); // typed afterwards
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("count");
        const QString convIncomplete = u"Não posso gravar registro incompleto!"_s;
        // FrmConv opened with id 0 and a code is already a new record, so no novo button is
        // clicked; the razão social alone is refused and the name completes it.
        QTest::newRow("plan without name")
            << Factory([](session::Session &s) { return new catalog::FrmConv(s, 0, u"001"_s); }) << QString()
            << QStringList{u"edRAZAO=PLANO SA"_s} << QStringList{u"edNOME=UNIMED"_s} << convIncomplete
            << u"select count(*) from convenio where c_conv = '001' and nome = 'UNIMED'"_s;
        QTest::newRow("price table without description")
            << Factory([](session::Session &s) { return new catalog::FrmTabelas(s); }) << u"btnNovo"_s
            << QStringList{u"edC_TAB=AMB92"_s} << QStringList{u"edDESCRICAO=AMB 92"_s}
            << u"Não posso gravar um registro em branco!"_s
            << u"select count(*) from tabpreco where c_tab = 'AMB92' and codnet = 'L138'"_s;
        QTest::newRow("professional without code")
            << Factory([](session::Session &s) { return new catalog::FrmMedicos(s, 0); }) << QString()
            << QStringList{u"edNOME=ANA"_s} << QStringList{u"edC_MEDI=12345"_s}
            << u"Não posso gravar um cadastro incompleto!"_s
            << u"select count(*) from medico where c_medi = '12345' and nome = 'ANA' and codnet = 'L138'"_s;
        // A new company gets the code L138000, the laboratory code followed by three digits, which
        // the count query looks for.
        QTest::newRow("company without name")
            << Factory([](session::Session &s) { return new catalog::FrmEmpresas(s, 0); }) << QString()
            << QStringList{u"edTELEFONE=3333"_s} << QStringList{u"edNOME=ACME"_s}
            << u"Não posso gravar um registro incompleto!"_s
            << u"select count(*) from empresa where codigo = 'L138000' and nome = 'ACME'"_s;
        QTest::newRow("tube without code")
            << Factory([](session::Session &s) { return new catalog::FrmTubo(s); }) << u"btnNovo"_s
            << QStringList{u"edDESCRICAO=ROXO"_s} << QStringList{u"edCODIGO=EDTA"_s}
            << u"Não posso gravar um registro em branco!"_s
            << u"select count(*) from tubos where codigo = 'EDTA' and codnr = 1"_s;
    }
    void incompleteRecordsRefused()
    {
        QFETCH(Factory, screen);
        QFETCH(QString, novo);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, completed);
        QFETCH(QString, message);
        QFETCH(QString, count);
        // The dialog is owned here and deleted when the test function returns, on success or on a
        // failed check.
        std::unique_ptr<QDialog> dialog(screen(session()));
        dialog->show();
        // Screens not opened on a new record need their novo button clicked first; the name
        // travels as a QString and is converted to the char pointer that click takes.
        if (!novo.isEmpty())
            click(dialog.get(), novo.toLatin1().constData());
        for (const QString &t : typed)
            type(dialog.get(), t.section(u'=', 0, 0).toLatin1().constData(), t.section(u'=', 1));
        click(dialog.get(), "btnGravar");
        QCOMPARE(dialogs().texts(), QStringList{message});
        // The count query looks for the finished record, which must not exist yet after the
        // refusal.
        QCOMPARE(db().scalarInt(count), 0);
        for (const QString &t : completed)
            type(dialog.get(), t.section(u'=', 0, 0).toLatin1().constData(), t.section(u'=', 1));
        click(dialog.get(), "btnGravar");
        // Still a single message: the second, successful Gravar adds none of its own.
        QCOMPARE(dialogs().texts(), QStringList{message});
        QCOMPARE(db().scalarInt(count), 1);
    }

    // "Novo convênio" proposes the code after the last; past 999 it says why and opens nothing.
    void newPlanFromTheList_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("error");
        // Codes keep three digits with leading zeros, so 007 proposes 008 and 099 proposes 100;
        // 999 has no successor within three characters.
        QTest::newRow("after 007") << u"007"_s << u"008"_s << QString();
        QTest::newRow("after 099") << u"099"_s << u"100"_s << QString();
        QTest::newRow("after 999") << u"999"_s << QString()
                                   << u"O último código de convênio é 999 e o código tem no máximo 3 caracteres: "
                                      "não há código livre para um novo convênio."_s;
    }
    void newPlanFromTheList()
    {
        QFETCH(QString, last);
        QFETCH(QString, proposed);
        QFETCH(QString, error);
        // The seeded plan is named PARTICULAR so the search text PAR typed below matches it; its
        // code is the row's last code.
        db().exec(u"insert into convenio (c_conv, nome) values (:c, 'PARTICULAR')"_s, {{u"c"_s, last}});
        // The CBHPM table carries the TISS code 06, which the new plan is expected to take into
        // TABELATISS when CBHPM is chosen as its table.
        db().exec(u"insert into tabpreco (c_tab, descricao, tabtiss) values ('CBHPM', 'CBHPM 5', '06')"_s);
        catalog::FrmConvenioVisual list(session());
        list.show();
        QCOMPARE(list.objectName(), u"FrmConvenioVisual"_s);
        child<QLineEdit>(&list, "edBusca")->setText(u"PAR"_s);
        QString shown;
        // The callback is registered only when a form is expected: it reads the proposed code,
        // fills the name and table, saves, then cancels to close the form. For the 999 row no form
        // opens and shown stays empty, which equals that row's empty proposed code.
        if (error.isEmpty())
            whenModalOpens([&shown](QWidget *form) {
                shown = child<QLineEdit>(form, "edC_CONV")->text();
                QTest::keyClicks(child<QLineEdit>(form, "edNOME"), u"unimed"_s);
                child<QComboBox>(form, "cbC_TAB")->setCurrentText(u"CBHPM"_s);
                QTest::mouseClick(child<QPushButton>(form, "btnGravar"), Qt::LeftButton);
                QTest::mouseClick(child<QPushButton>(form, "btnCancelar"), Qt::LeftButton);
            });
        click(&list, "btnNovo");
        QCOMPARE(shown, proposed);
        // The 999 row expects exactly the explanation; the other rows expect no message at all,
        // not even on saving.
        QCOMPARE(dialogs().texts(), error.isEmpty() ? QStringList() : QStringList{error});
        const data::Rows saved = db().query(u"select nome, tabelatiss, codnet from convenio where c_conv = :c"_s,
                                            {{u"c"_s, proposed}});
        // For the 999 row the lookup is by the empty code and must find nothing.
        QCOMPARE(saved.size(), error.isEmpty() ? 1 : 0);
        if (error.isEmpty()) {
            // The name typed as unimed is stored upper-cased.
            QCOMPARE(saved.text(0, u"NOME"_s), u"UNIMED"_s);
            QCOMPARE(saved.text(0, u"TABELATISS"_s), u"06"_s);
            // Two rows, the seeded plan and the new one, although PAR was in the search box
            // before: the list was read again with the search emptied.
            QCOMPARE(list.list()->rows().size(), 2); // read again when the form closed
            QCOMPARE(child<QLineEdit>(&list, "edBusca")->text(), QString());
        }
    }

    // Deleting from a list or a form asks first, naming how many still use the record.
    void deletingAsks_data()
    {
        QTest::addColumn<Factory>("screen");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("closesOnNo"); // the form closes whatever the answer
        // The two paciente rows seeded with plan 001 are the 2 requisições the question counts.
        QTest::newRow("plan list, plan in use")
            << Factory([](session::Session &s) { return new catalog::FrmConvenioVisual(s); })
            << u"O convênio UNIMED ainda é usado por 2 requisições, que ficarão com um convênio inexistente. "
               "Você tem certeza que deseja Excluir o Convênio UNIMED?"_s
            << u"select count(*) from convenio"_s << false;
        QTest::newRow("plan form, plan in use")
            << Factory([](session::Session &s) {
                   // The form is opened on the only seeded plan, found by its id, and with no
                   // code.
                   return new catalog::FrmConv(s, int(s.db().scalarInt(u"select id from convenio"_s)), QString());
               })
            << u"O convênio UNIMED ainda é usado por 2 requisições, que ficarão com um convênio inexistente. "
               "Você tem certeza que deseja Excluir o Convênio UNIMED?"_s
            << u"select count(*) from convenio"_s << true;
        // The exam GLI (through tab4) and the plan UNIMED (through c_tab) both use CBHPM, giving 1
        // exame e 1 convênio.
        QTest::newRow("price tables, table in use")
            << Factory([](session::Session &s) { return new catalog::FrmTabelas(s); })
            << u"A tabela CBHPM ainda é usada por 1 exame e 1 convênio, que ficarão com uma tabela inexistente. "
               "Você tem certeza que deseja Excluir a tabela CBHPM?"_s
            << u"select count(*) from tabpreco"_s << false;
        QTest::newRow("professional list")
            << Factory([](session::Session &s) { return new catalog::FrmMedicoVisual(s); })
            << u"Você tem certeza que deseja Excluir o(a) ANA?"_s << u"select count(*) from medico"_s << false;
        QTest::newRow("professional form")
            << Factory([](session::Session &s) {
                   return new catalog::FrmMedicos(s, int(s.db().scalarInt(u"select id from medico"_s)));
               })
            << u"Você tem certeza que deseja Excluir o(a) ANA?"_s << u"select count(*) from medico"_s << true;
        QTest::newRow("company list")
            << Factory([](session::Session &s) { return new catalog::FrmEmpresaVisual(s); })
            << u"Você tem certeza que deseja Excluir o(a) ACME?"_s << u"select count(*) from empresa"_s << false;
        // The company form asks without naming the company, unlike its list, and stays open after
        // No.
        QTest::newRow("company form")
            << Factory([](session::Session &s) {
                   return new catalog::FrmEmpresas(s, int(s.db().scalarInt(u"select id from empresa"_s)));
               })
            << u"Você tem certeza que deseja Excluir esta empresa?"_s << u"select count(*) from empresa"_s << false;
        QTest::newRow("tubes") << Factory([](session::Session &s) { return new catalog::FrmTubo(s); })
                               << u"Você tem certeza que deseja Excluir o tubo TAMPA ROXA?"_s
                               << u"select count(*) from tubos"_s << false;
    }
    void deletingAsks()
    {
        QFETCH(Factory, screen);
        QFETCH(QString, question);
        QFETCH(QString, count);
        QFETCH(bool, closesOnNo);
        // One row per table, so each count query starts at 1 and must reach 0, and each list has a
        // single record to select.
        db().exec(u"insert into tabpreco (c_tab, descricao) values ('CBHPM', 'CBHPM 5')"_s);
        db().exec(u"insert into convenio (c_conv, nome, c_tab) values ('001', 'UNIMED', 'CBHPM')"_s);
        db().exec(u"insert into paciente (codigo_int, c_conv) values ('001-1', '001')"_s);
        db().exec(u"insert into paciente (codigo_int, c_conv) values ('001-2', '001')"_s);
        db().exec(u"insert into exame (c_exame, nome, tab4) values ('GLI', 'GLICOSE', 'CBHPM')"_s);
        db().exec(u"insert into medico (c_medi, nome) values ('123', 'ANA')"_s);
        db().exec(u"insert into empresa (codigo, nome) values ('L138000', 'ACME')"_s);
        db().exec(u"insert into tubos (codigo, descricao, codnr) values ('EDTA', 'TAMPA ROXA', 1)"_s);
        std::unique_ptr<QDialog> dialog(screen(session()));
        dialog->show();
        // Screens with a grid named grid get their first row selected, so Excluir acts on the
        // seeded record.
        if (auto *grid = dialog->findChild<QTableView *>(u"grid"_s))
            grid->selectRow(0);
        // No is answered first: the question must be asked and the row must remain.
        dialogs().answer(false);
        click(dialog.get(), "btnExcluir");
        QCOMPARE(dialogs().texts(), QStringList{question});
        QCOMPARE(db().scalarInt(count), 1);
        QCOMPARE(dialog->isVisible(), !closesOnNo);
        // A form that closed on No is built again from the factory, which reopens the same record
        // by id.
        if (closesOnNo) {
            dialog.reset(screen(session()));
            dialog->show();
        }
        dialogs().answer(true);
        click(dialog.get(), "btnExcluir");
        // The second answer adds only the question again, so a successful delete shows no further
        // message.
        QCOMPARE(dialogs().texts(), (QStringList{question, question}));
        QCOMPARE(db().scalarInt(count), 0);
        if (closesOnNo)
            QVERIFY(!dialog->isVisible());
    }

    // A contact typed into a new plan's form saves the plan first and belongs to its code.
    void contactOfANewPlan()
    {
        // Id 0 with the code 005 opens a new plan that is not yet stored.
        catalog::FrmConv form(session(), 0, u"005"_s);
        form.show();
        click(&form, "btnContatoNovo");
        type(&form, "edContatoNOME", u"maria"_s);
        click(&form, "btnContatoGravar");
        // The contact cannot be saved before the plan has a name, and the refusal is the plan's
        // own message.
        QCOMPARE(dialogs().texts(), QStringList{u"Não posso gravar registro incompleto!"_s});
        QCOMPARE(db().scalarInt(u"select count(*) from contato"_s), 0);
        type(&form, "edNOME", u"bradesco"_s);
        click(&form, "btnContatoGravar");
        // Once the plan has its name, saving the contact stores the plan too, with no new message,
        // and the contact takes the plan's code.
        QCOMPARE(dialogs().texts().size(), 1);
        QCOMPARE(db().scalar(u"select nome from convenio where c_conv = '005'"_s).toString(), u"BRADESCO"_s);
        const data::Rows contact = db().query(u"select c_conv, nome, codnet from contato"_s);
        QCOMPARE(contact.size(), 1);
        QCOMPARE(contact.text(0, u"C_CONV"_s), u"005"_s);
        QCOMPARE(contact.text(0, u"NOME"_s), u"MARIA"_s);
        QCOMPARE(child<QLineEdit>(&form, "edContatoNOME")->text(), u"MARIA"_s);
        // The plan's code becomes read-only once the plan exists.
        QVERIFY(child<QLineEdit>(&form, "edC_CONV")->isReadOnly());
        // Saving the plan while a contact is being typed keeps what was typed.
        click(&form, "btnContatoNovo");
        type(&form, "edContatoNOME", u"jose"_s);
        type(&form, "edRAZAO", u"bradesco saude sa"_s);
        click(&form, "btnGravar");
        QCOMPARE(child<QLineEdit>(&form, "edContatoNOME")->text(), u"JOSE"_s);
        // Cancelling the unsaved contact JOSE shows the stored contact MARIA again.
        click(&form, "btnContatoCancelar");
        QCOMPARE(child<QLineEdit>(&form, "edContatoNOME")->text(), u"MARIA"_s);
        dialogs().answer(true);
        click(&form, "btnContatoExcluir");
        QCOMPARE(dialogs().lastText(), u"Deseja excluir este contato para MARIA ?"_s);
        QCOMPARE(db().scalarInt(u"select count(*) from contato"_s), 0);
    }

    // Values typed in the grids are saved when the cursor leaves the row; a number that
    // cannot be read is refused and nothing is written.
    void gridEditsSavedOnLeavingTheRow_data()
    {
        QTest::addColumn<Factory>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("warning");
        const Factory precos = [](session::Session &s) { return new catalog::FrmExamesPrecos(s); };
        const Factory interfc = [](session::Session &s) { return new catalog::FrmExamesInterfc(s); };
        // Numbers are read with a decimal comma and dots as thousands separators: 12,5 becomes
        // 12.5 and 1.234,56 becomes 1234.56, while 12.34 is refused and the seeded 7 stays.
        QTest::newRow("CH3 with decimal comma") << precos << u"VALOR CH3"_s << u"12,5"_s << u"CH3"_s
                                                << QVariant(12.5) << QString();
        QTest::newRow("CH15 with thousands") << precos << u"VALOR CH15"_s << u"1.234,56"_s << u"CH15"_s
                                             << QVariant(1234.56) << QString();
        QTest::newRow("CH1 emptied is NULL") << precos << u"VALOR CH1"_s << QString() << u"CH1"_s << QVariant()
                                             << QString();
        QTest::newRow("CH2 with a dot refused") << precos << u"VALOR CH2"_s << u"12.34"_s << u"CH2"_s
                                                << QVariant(7.0) << u"Valor inválido em VALOR CH2: 12.34"_s;
        QTest::newRow("samples") << interfc << u"AMOSTRAS"_s << u"3"_s << u"AMOSTRA"_s << QVariant(3) << QString();
        // AMOSTRA takes whole numbers only, so 2,5 is refused and the seeded 1 stays.
        QTest::newRow("samples not whole refused") << interfc << u"AMOSTRAS"_s << u"2,5"_s << u"AMOSTRA"_s
                                                   << QVariant(1) << u"Valor inválido em AMOSTRAS: 2,5"_s;
        // The tube column is not seeded, and the code typed in lower case is stored upper-cased.
        QTest::newRow("tube typed in lower case") << interfc << u"TUBO"_s << u"edta"_s << u"TUBO"_s << QVariant(u"EDTA"_s) << QString();
    }
    void gridEditsSavedOnLeavingTheRow()
    {
        QFETCH(Factory, screen);
        QFETCH(QString, title);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, warning);
        // Two exams with 7 in every price column and 1 sample; the test relies on AAA being row 0
        // and checks below that BBB is left as seeded.
        for (const QString &exam : {u"'AAA', 'ACIDO URICO'"_s, u"'BBB', 'BILIRRUBINA'"_s})
            db().exec(u"insert into exame (c_exame, nome, ch1, ch2, ch3, ch15, amostra) values (%1, 7, 7, 7, 7, 1)"_s.arg(exam));
        std::unique_ptr<QDialog> dialog(screen(session()));
        dialog->show();
        auto *grid = child<QTableView>(dialog.get(), "grid");
        const int c = gridColumn(grid, title);
        QVERIFY(c >= 0);
        typeInCell(grid, 0, c, typed);
        const QString read = u"select %1 from exame where c_exame = 'AAA'"_s.arg(column);
        // Only the first warning.size() characters of the last message are compared, so a row with
        // no warning accepts any last text, and a warning may go on beyond what the row gives.
        QCOMPARE(dialogs().lastText().left(warning.size()), warning);
        const QVariant v = db().scalar(read);
        // Null-ness is compared apart from the value because an emptied CH1 must be stored as
        // NULL, not as 0 or an empty text.
        QCOMPARE(v.isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(v.toString(), stored.toString());
        // The other exam keeps its seeded value, 7 for the prices and 1 for AMOSTRA; TUBO was
        // never set, so its NULL reads as an empty text.
        QCOMPARE(db().scalar(u"select %1 from exame where c_exame = 'BBB'"_s.arg(column)).toString(),
                 column == u"TUBO"_s ? QString() : column == u"AMOSTRA"_s ? u"1"_s : u"7"_s);
    }

    // A value still being typed when the screen closes is saved, not lost.
    void gridEditSavedOnClosing()
    {
        db().exec(u"insert into exame (c_exame, nome) values ('AAA', 'ACIDO URICO')"_s);
        catalog::FrmExamesPrecos screen(session());
        screen.show();
        auto *grid = child<QTableView>(&screen, "grid");
        const QModelIndex index = grid->model()->index(0, gridColumn(grid, u"VALOR CH7"_s));
        grid->setCurrentIndex(index);
        grid->edit(index);
        // The editor is left open with 9,9 and is never committed by moving to another row.
        QTest::keyClicks(grid->viewport()->findChild<QLineEdit *>(), u"9,9"_s);
        click(&screen, "btnSair");
        // The closing button stores the pending value, read with a decimal comma as 9.9, and
        // closes the screen.
        QCOMPARE(db().scalar(u"select ch7 from exame"_s).toDouble(), 9.9);
        QVERIFY(!screen.isVisible());
    }

    // Each "Limpar" asks, and only on "Sim" unmarks that laboratory: DB to empty, the others to NÃO.
    void clearingSupportLabs_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("after");
        QTest::newRow("Limpar Alvaro") << u"btnLimparAlvaro"_s << u"ALVARO"_s << true << u"NÃO"_s;
        QTest::newRow("Limpar DB empties") << u"btnLimparDB"_s << u"DB"_s << true << u""_s;
        QTest::newRow("Limpar Pardini") << u"btnLimparPardini"_s << u"PARDINI"_s << true << u"NÃO"_s;
        QTest::newRow("Limpar SCamilo") << u"btnLimparSCamilo"_s << u"CAMILO"_s << true << u"NÃO"_s;
        // Answering No leaves DB at its seeded SIM.
        QTest::newRow("Limpar DB answered Não") << u"btnLimparDB"_s << u"DB"_s << false << u"SIM"_s;
    }
    void clearingSupportLabs()
    {
        QFETCH(QString, button);
        QFETCH(QString, column);
        QFETCH(bool, yes);
        QFETCH(QString, after);
        // All four support flags start as SIM, so any change can only come from the cleared
        // column.
        db().exec(u"insert into exame (c_exame, nome, alvaro, db, pardini, camilo) "
                  "values ('AAA', 'ACIDO URICO', 'SIM', 'SIM', 'SIM', 'SIM')"_s);
        catalog::FrmExamesApoio screen(session());
        screen.show();
        dialogs().answer(yes);
        click(&screen, button.toLatin1().constData());
        const QString question = u"Você tem certeza que desmarcar os exames para laboratorio de apoio ?"_s;
        // A Yes shows the question and then Organização ok!; a No shows only the question.
        const QStringList expected = yes ? QStringList{question, u"Organização ok!"_s} : QStringList{question};
        QCOMPARE(dialogs().texts(), expected);
        const data::Rows row = db().query(u"select alvaro, db, pardini, camilo from exame"_s);
        for (const QString &c : {u"ALVARO"_s, u"DB"_s, u"PARDINI"_s, u"CAMILO"_s})
            QCOMPARE(row.text(0, c), c == column ? after : u"SIM"_s);
        // The grid shows what was stored.
        auto *grid = child<QTableView>(&screen, "grid");
        // The grid titles the CAMILO column S.CAMILO; the other titles match the column names.
        const int c = gridColumn(grid, column == u"CAMILO"_s ? u"S.CAMILO"_s : column);
        QCOMPARE(grid->model()->index(0, c).data().toString(), after);
    }

    // "Novo " opens a new exam form, as on the exam list.
    void supportLabNewExamOpensTheExamForm()
    {
        catalog::FrmExamesApoio screen(session());
        screen.show();
        QString opened;
        // The modal is closed from the callback so that the dialog opened by btnNovo returns and
        // the click below finishes; its object name tells which form opened.
        whenModalOpens([&opened](QWidget *modal) {
            opened = modal->objectName();
            modal->close();
        });
        click(&screen, "btnNovo");
        QCOMPARE(opened, u"FrmExames"_s);
    }

    // "Editar" shows the exam's panel; "Gravar os dados" stores it and hides the panel,
    // "Cancelar a requisição" only hides it.
    void supportLabPanel()
    {
        db().exec(u"insert into exame (c_exame, nome) values ('AAA', 'ACIDO URICO')"_s);
        catalog::FrmExamesApoio screen(session());
        screen.show();
        auto *panel = child<QGroupBox>(&screen, "panelApoio");
        // The panel starts hidden and appears only after Editar on a selected row.
        QVERIFY(!panel->isVisible());
        child<QTableView>(&screen, "grid")->selectRow(0);
        click(&screen, "btnEditar");
        QVERIFY(panel->isVisible());
        QCOMPARE(child<QLabel>(&screen, "lblExame")->text(), u"ACIDO URICO"_s);
        child<QComboBox>(&screen, "cbPARDINI")->setCurrentText(u"SIM"_s);
        type(&screen, "edCODPARDINI", u"ac-ur"_s);
        // Cancelling discards both the choice and the code typed in the panel, so codpardini stays
        // NULL.
        click(&screen, "btnCancelarRequisicao");
        QVERIFY(!panel->isVisible());
        QCOMPARE(db().scalar(u"select codpardini from exame"_s).isNull(), true);
        click(&screen, "btnEditar");
        // This time the code is typed before the combo is set, and both are stored.
        type(&screen, "edCODPARDINI", u"ac-ur"_s);
        child<QComboBox>(&screen, "cbPARDINI")->setCurrentText(u"SIM"_s);
        click(&screen, "btnGravarDados");
        QVERIFY(!panel->isVisible());
        QCOMPARE(db().scalar(u"select pardini from exame"_s).toString(), u"SIM"_s);
        // The code typed as ac-ur is stored upper-cased, and neither button shows a message.
        QCOMPARE(db().scalar(u"select codpardini from exame"_s).toString(), u"AC-UR"_s);
        QCOMPARE(dialogs().texts(), QStringList());
    }

    // Two company forms opened before either is saved show the same code; saving gives each
    // its own, and the second is told which one it got.
    void companyFormsOpenedAtOnce()
    {
        // The next company number is set to 5, so a new company proposes L138005.
        db().exec(u"update codigos set empresa = 5"_s);
        catalog::FrmEmpresas first(session(), 0), second(session(), 0);
        first.show();
        second.show();
        // Both forms read the same next number when opened, before either saves.
        QCOMPARE(child<QLineEdit>(&first, "edCODIGO")->text(), u"L138005"_s);
        QCOMPARE(child<QLineEdit>(&second, "edCODIGO")->text(), u"L138005"_s);
        type(&first, "edNOME", u"acme"_s);
        type(&second, "edNOME", u"beta"_s);
        click(&first, "btnGravar");
        click(&second, "btnGravar");
        // The first save takes L138005 without a message; the second finds it taken, stores
        // L138006 and says so.
        QCOMPARE(dialogs().texts(),
                 QStringList{u"O código L138005 foi usado por outra estação. A empresa foi gravada com o código L138006."_s});
        QCOMPARE(db().scalar(u"select codigo from empresa where nome = 'ACME'"_s).toString(), u"L138005"_s);
        QCOMPARE(db().scalar(u"select codigo from empresa where nome = 'BETA'"_s).toString(), u"L138006"_s);
        QVERIFY(!first.isVisible()); // "Gravar" closes the company form
        QCOMPARE(first.result(), int(QDialog::Accepted));
    }

    // A professional's "Gravar" keeps the form open; "Cancelar" closes without saving.
    void professionalFormStaysOpenAfterSaving()
    {
        db().exec(u"insert into tb_conselho_prof (cd_conselho_prof, ds_conselho_prof) values ('CRM', 'MEDICINA')"_s);
        catalog::FrmMedicos form(session(), 0);
        form.show();
        // Excluir stays disabled until the new professional is stored.
        QVERIFY(!child<QPushButton>(&form, "btnExcluir")->isEnabled());
        type(&form, "edC_MEDI", u"123"_s);
        type(&form, "edNOME", u"ana"_s);
        type(&form, "edEMAIL", u"Ana@Lab.com"_s);
        child<QComboBox>(&form, "cbCONSELHO_NOME")->setCurrentText(u"CRM - MEDICINA"_s);
        click(&form, "btnGravar");
        QVERIFY(form.isVisible());
        QVERIFY(child<QPushButton>(&form, "btnExcluir")->isEnabled());
        const data::Rows row = db().query(u"select nome, email, conselho_nome from medico"_s);
        QCOMPARE(row.text(0, u"NOME"_s), u"ANA"_s);
        // The name is stored upper-cased, the e-mail lower-cased and the council as its code
        // alone.
        QCOMPARE(row.text(0, u"EMAIL"_s), u"ana@lab.com"_s);
        QCOMPARE(row.text(0, u"CONSELHO_NOME"_s), u"CRM"_s);
        type(&form, "edNOME", u"xx"_s);
        // Cancelling after typing leaves the stored name as it was saved.
        click(&form, "btnCancelar");
        QVERIFY(!form.isVisible());
        QCOMPARE(db().scalar(u"select nome from medico"_s).toString(), u"ANA"_s);
    }
    // "Conselho" lists the councils' codes with their names and stores the code; a stored
    // value the list does not hold is shown and saved back as it was, never emptied.
    void councilKeptOnEdit_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("chosen"); // the item picked before saving, or empty
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("saved");
        // The rows cover a stored text the council list lacks, a code it holds, no council at all,
        // and a stored text replaced by a chosen item.
        QTest::newRow("value the list lacks kept") << QVariant(u"CRM"_s) << QString() << u"CRM"_s
                                                   << QVariant(u"CRM"_s);
        QTest::newRow("code from the list shown with its name")
            << QVariant(u"06"_s) << QString() << u"06 - CRM"_s << QVariant(u"06"_s);
        QTest::newRow("no council stays empty") << QVariant() << QString() << QString() << QVariant();
        QTest::newRow("council chosen stores its code") << QVariant(u"CRM"_s) << u"08 - CRO"_s << u"08 - CRO"_s
                                                         << QVariant(u"08"_s);
    }
    void councilKeptOnEdit()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        QFETCH(QVariant, saved);
        // Two councils, 06 CRM and 08 CRO; the stored text CRM is a name, not a code, so the list
        // does not hold it.
        db().exec(u"insert into tb_conselho_prof (cd_conselho_prof, ds_conselho_prof) values ('06', 'CRM')"_s);
        db().exec(u"insert into tb_conselho_prof (cd_conselho_prof, ds_conselho_prof) values ('08', 'CRO')"_s);
        db().exec(u"insert into medico (c_medi, nome, conselho_nome) values ('52341', 'ANA PAULA FERREIRA', :c)"_s,
                  {{u"c"_s, stored}});
        catalog::FrmMedicos form(session(), db().scalar(u"select id from medico"_s).toInt());
        form.show();
        auto *council = child<QComboBox>(&form, "cbCONSELHO_NOME");
        // Before any choice the box shows the stored text when the row's shown text is empty or an
        // item is chosen: the empty council shows an empty text, and the row that picks 08 - CRO
        // first shows CRM. Otherwise it already shows the row's shown text, such as 06 - CRM for
        // the stored code 06.
        QCOMPARE(council->currentText(), shown.isEmpty() || !chosen.isEmpty() ? stored.toString() : shown);
        if (!chosen.isEmpty())
            council->setCurrentText(chosen);
        QCOMPARE(council->currentText(), shown);
        auto *phone = child<QLineEdit>(&form, "edNO_FONE");
        // With focus at the start of the masked phone edit, the typed digits fill the mask from
        // its first place: 016999998888 is stored as (016)99999-8888.
        phone->setFocus();
        phone->home(false);
        QTest::keyClicks(phone, u"016999998888"_s);
        click(&form, "btnGravar");
        // Saving writes the council back as the row expects, the untouched value the list lacks
        // included, while the phone typed alongside is stored too.
        QCOMPARE(db().scalar(u"select conselho_nome from medico"_s), saved);
        QCOMPARE(db().scalar(u"select no_fone from medico"_s).toString(), u"(016)99999-8888"_s);
    }

    // Masked boxes store what was typed with the mask's characters, and NULL when left empty.
    void maskedBoxes_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("stored");
        // An untouched masked box is stored as NULL rather than as the mask's punctuation.
        QTest::newRow("CEP left empty") << u"edCO_CEP"_s << QString() << u"select co_cep from convenio"_s << QVariant();
        QTest::newRow("CEP typed") << u"edCO_CEP"_s << u"13010000"_s << u"select co_cep from convenio"_s
                                   << QVariant(u"13.010-000"_s);
        QTest::newRow("contact phone left empty") << u"edContatoTEL2"_s << QString() << u"select tel2 from contato"_s
                                                  << QVariant();
        // Eleven digits against the phone mask give (019)99876-543: the digits fill the mask's
        // places in order.
        QTest::newRow("contact phone typed") << u"edContatoTEL1"_s << u"01999876543"_s << u"select tel1 from contato"_s
                                             << QVariant(u"(019)99876-543"_s);
    }
    void maskedBoxes()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, sql);
        QFETCH(QVariant, stored);
        catalog::FrmConv form(session(), 0, u"001"_s);
        form.show();
        // The plan gets a name first, since saving a contact of a new plan also saves the plan,
        // which is refused without a name.
        type(&form, "edNOME", u"unimed"_s);
        click(&form, "btnContatoNovo");
        type(&form, "edContatoNOME", u"maria"_s);
        auto *box = child<QLineEdit>(&form, edit.toLatin1().constData());
        box->setFocus();
        box->home(false);
        QTest::keyClicks(box, typed);
        click(&form, "btnContatoGravar");
        // Neither the CEP nor the phone, filled or left empty, makes the save show a message.
        QCOMPARE(dialogs().texts(), QStringList());
        const QVariant v = db().scalar(sql);
        QCOMPARE(v.isNull(), stored.isNull());
        QCOMPARE(v.toString(), stored.toString());
    }

    // "Código" and "Nome" are ticked one at a time; each empties the search box and reads
    // the exams in its order, and the search follows the ticked column.
    void examGridSearchByCodeOrName()
    {
        // The code order and the name order of these two exams are opposite: by name AMILASE (ZZZ)
        // comes first, by code AAA (ZINCO) does.
        db().exec(u"insert into exame (c_exame, nome) values ('ZZZ', 'AMILASE')"_s);
        db().exec(u"insert into exame (c_exame, nome) values ('AAA', 'ZINCO')"_s);
        catalog::FrmExamesInterfc screen(session());
        screen.show();
        auto *grid = child<QTableView>(&screen, "grid");
        auto *search = child<QLineEdit>(&screen, "edBusca");
        QCOMPARE(grid->model()->index(0, 0).data().toString(), u"ZZZ"_s);
        QTest::keyClicks(search, u"ZI"_s);
        // Typing ZI moves the current row to ZINCO, the second row in name order.
        QCOMPARE(grid->currentIndex().row(), 1);
        QTest::mouseClick(child<QCheckBox>(&screen, "chkCodigo"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(child<QCheckBox>(&screen, "chkCodigo")->isChecked());
        QVERIFY(!child<QCheckBox>(&screen, "chkNome")->isChecked());
        QCOMPARE(search->text(), QString());
        // Ticking Código empties the search and reorders by code, so AAA is now first.
        QCOMPARE(grid->model()->index(0, 0).data().toString(), u"AAA"_s);
        QTest::keyClicks(search, u"ZZ"_s);
        // The search now matches codes: ZZ finds ZZZ, second in code order.
        QCOMPARE(grid->currentIndex().row(), 1);
        QTest::mouseClick(child<QCheckBox>(&screen, "chkNome"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!child<QCheckBox>(&screen, "chkCodigo")->isChecked());
        // Ticking Nome unticks Código and brings back the name order.
        QCOMPARE(grid->model()->index(0, 0).data().toString(), u"ZZZ"_s);
    }
};

// Creates the application and runs each private slot as a test, calling init before and cleanup
// after each; the moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCatalogScreens)
#include "tst_catalogscreens.moc"

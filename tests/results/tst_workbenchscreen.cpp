/*
 * Drives the FrmResultdia and FrmResultdiaEx screens on a TestDatabase, as a user would with keys,
 * clicks and menu actions. Desk prepares two requisitions of kDay and ANA's two pending exams.
 * ScriptedDialogs records every message shown and supplies queued yes or no answers in order. A
 * slot therefore queues its answers before it acts, then compares the recorded texts and the rows
 * written or displayed.
 */
#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "results/ui/FrmResultdia.h"
#include "results/ui/FrmResultdiaEx.h"

#include "common/ui/DateField.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace results;

namespace {

const QDate kDay(2026, 3, 2);

// A day with two requisitions (ANA's with two exams) and a user whose LIB_RESULTADO is given.
struct Desk
{
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};

    // Defaults to no LIB_RESULTADO. MARIA's requisition (code 01) and ANA's (code 02) both start
    // with LIBERADO 'N'. Only ANA's has exams, GLI and TSH, both with DEP 'P'.
    explicit Desk(bool libResultado = false)
    {
        data::Db &db = database.db();
        db.exec(u"insert into senhas (usuario, nome, resultado, lib_resultado) values ('ANA', 'ANA', 'S', :r)"_qs,
                {{u"r"_qs, libResultado ? u"S"_qs : u"N"_qs}});
        session.setUser(u"ANA"_qs, u"ANA"_qs);
        session.loadLaboratory();
        session.loadRights();
        for (const auto &[code, nome] : {std::pair{"001-0000000001", "MARIA"}, std::pair{"001-0000000002", "ANA"}})
            db.exec(u"insert into paciente (codigo_int, nome, d_cadastro, liberado) values (:c, :n, :d, 'N')"_qs,
                    {{u"c"_qs, QString::fromLatin1(code)}, {u"n"_qs, QString::fromLatin1(nome)}, {u"d"_qs, kDay}});
        for (const char *exam : {"GLI", "TSH"})
            db.exec(u"insert into resultdia (codigo_int, c_exame, descricao, data, dep) values ('001-0000000002', :e, :e, :d, 'P')"_qs,
                    {{u"e"_qs, QString::fromLatin1(exam)}, {u"d"_qs, kDay}});
    }
};

// Reads model column 1 of every grid row, which holds the name; sortBy(1) is the name sort.
QStringList names(QTableView *grid)
{
    QStringList got;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        got << grid->model()->index(r, 1).data().toString();
    return got;
}

// Searches depth first through submenus and returns the first action whose text matches exactly.
// It returns nullptr when no action matches, so entries nested under "Requisições" or
// "Interfaceamento" can be reached by their text.
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction *inner = entry(a->menu(), text))
                return inner;
    }
    return nullptr;
}

} // namespace

// The workbench screen driven as the technical staff would.
class TestWorkbenchScreen : public QObject
{
    Q_OBJECT
private slots:
    // The day typed and searched: the count, or the messages for no date and no one.
    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("messages");
        // Dates are typed as bare digits into the mask. The count label keeps "xxxxxxxxxx"
        // whenever no list is loaded.
        QTest::newRow("a day with two requisitions")
            << u"02032026"_qs << u"2 Paciente(s) cadastrado(s) para o dia 02/03/2026"_qs << QStringList{};
        QTest::newRow("a day without any") << u"03032026"_qs << u"xxxxxxxxxx"_qs
                                           << QStringList{u"Não temos paciente para data selecionada."_qs};
        QTest::newRow("no date") << QString() << u"xxxxxxxxxx"_qs << QStringList{u"Digite uma data válida!"_qs};
    }
    void search()
    {
        QFETCH(QString, typed);
        QFETCH(QString, count);
        QFETCH(QStringList, messages);
        Desk desk;
        FrmResultdia screen(desk.session);
        screen.show();
        auto *date = child<DateField>(&screen, "edData");
        // The field opens on today's date, so it is cleared before typing, otherwise the digits
        // would land in a filled mask.
        QCOMPARE(date->date(), QDate::currentDate());
        date->clear();
        QTest::keyClicks(date, typed);
        // Enter in the date searches, as the button does, and never leaves the screen.
        QTest::keyClick(date, Qt::Key_Return);
        QVERIFY(screen.isVisible());
        QCOMPARE(child<QLabel>(&screen, "lblContagem")->text(), count);
        // Only the failing searches show a message; the day with requisitions shows none.
        QCOMPARE(desk.dialogs.texts(), messages);
    }

    // Title clicks alternate ascending and descending whatever the column.
    void sorting()
    {
        Desk desk;
        FrmResultdia screen(desk.session);
        screen.show();
        child<DateField>(&screen, "edData")->setDate(kDay);
        screen.search();
        // The direction toggles on each call whatever the column. Ascending by name gives ANA,
        // MARIA. Descending by code (02 ANA, 01 MARIA) gives ANA, MARIA again. Ascending by code
        // gives MARIA, ANA, and descending by name also gives MARIA, ANA.
        auto *grid = child<QTableView>(&screen, "grid");
        screen.sortBy(1); // name, ascending
        QCOMPARE(names(grid), (QStringList{u"ANA"_qs, u"MARIA"_qs}));
        screen.sortBy(0); // another column after an ascending sort: descending
        QCOMPARE(names(grid), (QStringList{u"ANA"_qs, u"MARIA"_qs}));
        screen.sortBy(0); // then ascending
        QCOMPARE(names(grid), (QStringList{u"MARIA"_qs, u"ANA"_qs}));
        screen.sortBy(1); // and descending by name
        QCOMPARE(names(grid), (QStringList{u"MARIA"_qs, u"ANA"_qs}));
    }

    // The requisition menu in its order; the single release asks the right, the whole list
    // a question.
    void menu_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("messages");
        // The values are read ordered by code, MARIA's (01) before ANA's (02).
        QTest::addColumn<QStringList>("liberado"); // of MARIA's and ANA's requisitions
        QTest::newRow("Liberar Requisição without the right")
            << u"Liberar Requisição"_qs << false << QList<bool>{}
            << QStringList{u"Usuário não autorizado para liberar requisição!"_qs} << QStringList{u"N"_qs, u"N"_qs};
        // Nothing is selected by hand, yet MARIA's requisition is the one released, while ANA's
        // stays 'N'.
        QTest::newRow("Liberar Requisição with the right, the selected one")
            << u"Liberar Requisição"_qs << true << QList<bool>{} << QStringList{} << QStringList{u"S"_qs, u"N"_qs};
        // The bulk release needs no right, only a yes to its question, and then releases both
        // requisitions.
        QTest::newRow("Liberar todas without the right, after Sim")
            << u"Liberar todas Requisições"_qs << false << QList<bool>{true}
            << QStringList{u"Deseja liberar todas as requisições para Internet ?"_qs} << QStringList{u"S"_qs, u"S"_qs};
        QTest::newRow("Liberar todas, Não changes nothing")
            << u"Liberar todas Requisições"_qs << false << QList<bool>{false}
            << QStringList{u"Deseja liberar todas as requisições para Internet ?"_qs} << QStringList{u"N"_qs, u"N"_qs};
    }
    void menu()
    {
        QFETCH(QString, action);
        QFETCH(bool, right);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, liberado);
        Desk desk(right);
        // The answers are queued before the screen exists and are consumed in the order its
        // questions are asked.
        for (bool a : answers)
            desk.dialogs.answer(a);
        FrmResultdia screen(desk.session);
        screen.show();
        child<DateField>(&screen, "edData")->setDate(kDay);
        screen.search();
        QStringList order;
        for (QAction *a : screen.requisitionMenu()->actions())
            order << a->text();
        // No release entry is at the top level, so entry() must find it inside a submenu.
        QCOMPARE(order, (QStringList{u"Todos Lançados (Sim/Não)"_qs, u"Visualizar Exames"_qs, u"Desmarcar todos impressos"_qs,
                                     u"Desmarcar Impressão"_qs, u"Requisições"_qs, u"Interfaceamento"_qs,
                                     u"Enviar por E-mail"_qs, u"Enviar por WhatsApp"_qs}));
        entry(screen.requisitionMenu(), action)->trigger();
        QCOMPARE(desk.dialogs.texts(), messages);
        const data::Rows rows = desk.database.db().query(u"select liberado from paciente order by codigo_int"_qs);
        QCOMPARE((QStringList{rows.text(0, u"LIBERADO"_qs), rows.text(1, u"LIBERADO"_qs)}), liberado);
    }

    // "Visualizar Exames" shows the selected requisition's exams; "Corrigir Laudo" asks first.
    void exams()
    {
        Desk desk;
        // The "no" answers the Corrigir Laudo question, so the correction only asks and deletes
        // nothing.
        desk.dialogs.answer(false);
        FrmResultdia screen(desk.session);
        screen.show();
        child<DateField>(&screen, "edData")->setDate(kDay);
        screen.search();
        auto *grid = child<QTableView>(&screen, "grid");
        // The row is found by name, so selecting ANA's requisition does not depend on the grid's
        // order.
        grid->selectRow(names(grid).indexOf(u"ANA"_qs));
        entry(screen.requisitionMenu(), u"Visualizar Exames"_qs)->trigger();
        QVERIFY(child<QGroupBox>(&screen, "boxExames")->isVisible());
        // ANA's requisition shows its two exams, GLI and TSH.
        QCOMPARE(child<QTableView>(&screen, "gridExames")->model()->rowCount(), 2);
        entry(screen.examMenu(), u"Corrigir Laudo"_qs)->trigger();
        // The question names GLI, so the exam menu acts on the first of ANA's exams when none was
        // chosen.
        QCOMPARE(desk.dialogs.texts(),
                 QStringList{u"Deseja corrigir o laudo de GLI? Está ação deletará resultado lançado."_qs});
    }

    // By exam: the exams of the day to choose from, everyone who has the chosen one, and each
    // requisition's rows on one background, alternating from grey.
    void byExam()
    {
        Desk desk;
        // A released GLI for MARIA gives GLI two requisitions that day, while TSH stays ANA's
        // alone.
        desk.database.db().exec(u"insert into resultdia (codigo_int, c_exame, descricao, data, dep) "
                                "values ('001-0000000001', 'GLI', 'GLI', :d, 'X')"_qs,
                                {{u"d"_qs, kDay}});
        FrmResultdiaEx screen(desk.session);
        screen.show();
        auto *date = child<DateField>(&screen, "edData");
        date->setDate(kDay);
        screen.loadExams();
        auto *exams = child<QComboBox>(&screen, "cbExame");
        // The combo holds each distinct exam of the day once: GLI and TSH.
        QCOMPARE(exams->count(), 2);
        exams->setCurrentIndex(exams->findData(u"GLI"_qs));
        // Enter in the date field runs the search for the chosen exam, and the screen must stay
        // open.
        QTest::keyClick(date, Qt::Key_Return);
        QVERIFY(screen.isVisible());
        auto *grid = child<QTableView>(&screen, "grid");
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(child<QLabel>(&screen, "lblContagem")->text(), u"2 Paciente(s) cadastrado(s) para o dia 02/03/2026"_qs);
        const QColor first = grid->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>();
        const QColor second = grid->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>();
        // The colour changes per requisition: MARIA's and ANA's rows are one each here, so grey
        // comes first and then white.
        QCOMPARE(first, QColor(230, 230, 230));
        QCOMPARE(second, QColor(Qt::white));
        QCOMPARE(desk.dialogs.texts(), QStringList());
    }

    void emptyListDoubleClick()
    {
        Desk desk;
        FrmResultdia screen(desk.session);
        screen.show();
        // The signal is sent with an invalid index on a grid that was never filled, so the screen
        // warns instead of opening a requisition.
        emit child<QTableView>(&screen, "grid")->doubleClicked(QModelIndex());
        QCOMPARE(desk.dialogs.texts(), QStringList{u"Nenhum paciente selecionado!"_qs});
    }
};

QTEST_MAIN(TestWorkbenchScreen)
#include "tst_workbenchscreen.moc"

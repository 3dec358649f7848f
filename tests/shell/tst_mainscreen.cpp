#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"
#include "shell/AppSettings.h"
#include "shell/MainMenu.h"
#include "shell/ui/CaptionLabel.h"
#include "shell/ui/FrmPrinc.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The main screen: rights on icons, captions and menu entries, the end dialog, the
// stock reports and the update box.
class TestMainScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;
    // Holds the settings file and whatever the program writes under its root folder. It is created
    // once for the test object, so all rows share it.
    QTemporaryDir m_root;
    std::unique_ptr<shell::AppSettings> m_settings;
    // Collects every message text and report preview the program asks for; it is cleared before
    // each action whose messages are compared.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<session::Session> m_session;
    // Replaced in init, so screens registered for one row do not carry into the next.
    session::ScreenRegistry m_screens;
    // Names of the screens opened, in order, appended by the factories addScreen registers.
    QStringList m_opened;
    // cleanup resets the window first, before the session and database it was built on.
    std::unique_ptr<shell::FrmPrinc> m_main;
    data::Db &db() { return m_fixture->db(); }

    // A screen that records its opening and closes at once.
    void addScreen(const QString &name, bool accept = false)
    {
        // The factory runs when the main window opens the screen. The zero-delay timer accepts or
        // rejects the dialog once the event loop runs, so a dialog run with exec() returns at
        // once.
        m_screens.add(
            name,
            [this, name, accept](session::Session &, QWidget *parent) {
                m_opened << name;
                auto *screen = new QDialog(parent);
                QTimer::singleShot(0, screen, accept ? &QDialog::accept : &QDialog::reject);
                return screen;
            },
            name == u"frmCaminhoBanco"_s ? session::ScreenRegistry::Ending::EndProgramWhenAccepted
                                         : session::ScreenRegistry::Ending::Continue);
    }

    // Logs in a user holding exactly the given rights ("MAPAS=S", "CADASTRO=s").
    void start(const QStringList &rights)
    {
        // These are the base columns of the user row; each right adds one column and one bound
        // parameter.
        QString columns = u"usuario, senha, nome"_s;
        QString values = u"'TESTE', 'X', 'TESTE'"_s;
        data::Params params;
        for (int i = 0; i < rights.size(); ++i) {
            // Splitting at "=" gives the column name and its value. The value is bound as a
            // parameter, while the column name is spliced into the SQL as given.
            const QStringList pair = rights.at(i).split(u'=');
            columns += u", "_s + pair.at(0);
            // Parameters are named v0, v1 and so on, in the same order as the columns.
            values += u", :v"_s + QString::number(i);
            params.insert(u"v"_s + QString::number(i), pair.at(1));
        }
        db().exec(u"insert into senhas ("_s + columns + u") values ("_s + values + u")"_s, params);
        m_main = std::make_unique<shell::FrmPrinc>(*m_session, m_screens, *m_settings);
        // The rights that clicks check come from the row just inserted for this user.
        m_main->beginSession(u"TESTE"_s, u"TESTE"_s);
        m_main->resize(1366, 768);
        m_main->show();
        // Waiting until the window is exposed means the widgets are on screen before any click or
        // geometry check.
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }

    static QStringList allRights()
    {
        // These are the 14 rights columns of senhas. everyPlaceAsDocumented grants all of them
        // except the one a place checks.
        return {u"CADASTRO"_s, u"RESULTADO"_s, u"EXAMES"_s, u"PROFISSIONAIS"_s, u"CONVENIO"_s,
                u"CAIXA"_s, u"MAPAS"_s, u"CONFIGURACAO"_s, u"ORCAMENTO"_s, u"FATURAMENTO"_s,
                u"INTERNET"_s, u"POSTOS"_s, u"SENHAS"_s, u"LOGS"_s};
    }

    // The screens named anywhere on the main screen or in its menu.
    static QStringList everyScreenName()
    {
        QStringList names;
        // A tile contributes the targets of both its icon and its caption, and the two can differ.
        for (const shell::MenuTile &tile : shell::MainMenu::tiles())
            names << tile.icon.screen << tile.label.screen;
        for (const shell::MenuGroup &group : shell::MainMenu::groups())
            for (const shell::MenuItem &item : group.items)
                names << item.target.screen;
        // Places that open no screen have an empty name; those are dropped here, along with
        // repeats.
        names.removeAll(QString());
        names.removeDuplicates();
        return names;
    }

    void click(const QString &name)
    {
        // Menu entries live in the panel the menu icon opens, so that icon is clicked first.
        if (name.startsWith(u"mnu"_s))
            child<QToolButton>(m_main.get(), "icoMenu")->click();
        QWidget *target = m_main->findChild<QWidget *>(name);
        // Fails with the widget's name when no child has it.
        QVERIFY2(target, qPrintable(name));
        // Buttons are clicked directly; caption labels need a real mouse press.
        if (auto *button = qobject_cast<QAbstractButton *>(target))
            button->click();
        else
            QTest::mouseClick(target, Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<TestDatabase>();
        // The root folder points at the temporary directory, so anything the program writes under
        // it stays inside the test's folder.
        const QString ini = m_root.filePath(u"kestrova.ini"_s);
        QSettings(ini, QSettings::IniFormat).setValue(u"config/pasta_raiz"_s, m_root.path());
        m_settings = std::make_unique<shell::AppSettings>(ini);
        m_session = std::make_unique<session::Session>(db(), m_dialogs);
        // The dialogs and the opened list are members that outlive a row, so they are emptied
        // here.
        m_dialogs.clear();
        m_opened.clear();
        // Assigning a new registry drops the screens the previous row registered.
        m_screens = session::ScreenRegistry();
    }
    void cleanup()
    {
        // The window goes first, then the session, then the database, so none outlives what it
        // refers to.
        m_main.reset();
        m_session.reset();
        m_fixture.reset();
    }

    // Covers places whose right differs from their neighbour's, or that need none. Each row gives
    // the rights granted, the screen expected to open and the message expected.
    void placesCheckTheirRights_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("opened");  // empty: nothing opens
        QTest::addColumn<QString>("message"); // empty: none

        const QString refused = u"Usuário sem acesso a esta função!"_s;
        // The Internet caption checks MAPAS and opens the maps screen, while its icon checks
        // INTERNET.
        QTest::newRow("caption under Internet without MAPAS is refused")
            << u"lblInternet"_s << QStringList{u"INTERNET=S"_s} << QString() << refused;
        QTest::newRow("caption under Internet with MAPAS opens the maps")
            << u"lblInternet"_s << QStringList{u"MAPAS=S"_s} << u"FrmMapa"_s << QString();
        QTest::newRow("Internet icon checks INTERNET")
            << u"icoInternet"_s << QStringList{u"INTERNET=S"_s} << u"FrmInternet"_s << QString();
        QTest::newRow("Internet icon without INTERNET is refused")
            << u"icoInternet"_s << QStringList{u"MAPAS=S"_s} << QString() << refused;
        QTest::newRow("caption under Impressão opens the support laboratories")
            << u"lblImpressao"_s << QStringList{u"RESULTADO=S"_s} << u"FrmApoioLab"_s << QString();
        QTest::newRow("caption under Impressão without RESULTADO is refused")
            << u"lblImpressao"_s << QStringList() << QString() << refused;
        // No right is granted, yet the icon still opens its screen.
        QTest::newRow("Impressão icon needs no right") << u"icoImpressao"_s << QStringList() << u"FrmPrint"_s << QString();
        // A lower-case s grants nothing, matching the session's rule.
        QTest::newRow("lower-case s grants nothing")
            << u"icoRequisicoes"_s << QStringList{u"CADASTRO=s"_s} << QString() << refused;
        // The price list entry checks LOGS, so EXAMES alone is refused.
        QTest::newRow("Listagem de Preços checks LOGS")
            << u"mnuPrecos"_s << QStringList{u"EXAMES=S"_s} << QString() << refused;
        QTest::newRow("Listagem de Preços with LOGS opens the exams")
            << u"mnuPrecos"_s << QStringList{u"LOGS=S"_s} << u"FrmExamesVisual"_s << QString();
        QTest::newRow("Backup dos dados needs no right") << u"mnuBackup"_s << QStringList() << u"FrmBackup"_s << QString();
        QTest::newRow("Configurações caption checks CONFIGURACAO")
            << u"lblConfiguracoes"_s << QStringList{u"SENHAS=S"_s} << QString() << refused;
        // FrmMapa is registered only for the row that expects it to open. Here the click finds no
        // screen and shows the under-construction message with the screen's name.
        QTest::newRow("a screen not built yet says so")
            << u"icoMapas"_s << QStringList{u"MAPAS=S"_s} << QString() << u"Em construção: FrmMapa"_s;
    }
    void placesCheckTheirRights()
    {
        QFETCH(QString, widget);
        QFETCH(QStringList, rights);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        for (const QString &name : {u"FrmInternet"_s, u"FrmApoioLab"_s, u"FrmPrint"_s, u"FrmCadastroVisual"_s,
                                    u"FrmExamesVisual"_s, u"FrmBackup"_s, u"Frmconfig"_s})
            addScreen(name);
        if (opened == u"FrmMapa"_s)
            addScreen(opened);
        start(rights);
        // Clears the messages produced during start, so only the click's messages are compared.
        m_dialogs.clear();

        click(widget);
        QCOMPARE(m_opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        QCOMPARE(m_dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A menu entry closes the panel: it is not left open behind what it opened.
        QCOMPARE(child<QWidget>(m_main.get(), "pnlMenu")->isVisible(), false);
    }

    // Every icon, caption and menu entry as documented: its text, the right it checks and
    // what it opens. target: a screen name, "preview:<template>" for a stock report, or
    // "pnlUpdate" for the update box.
    void everyPlaceAsDocumented_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("caption"); // the hint of an icon, the text of a caption or entry
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("right"); // empty: none

        // Each row is named after its widget, and the char strings are converted to QString for
        // the columns.
        const auto row = [](const char *widget, const QString &caption, const char *target, const char *right) {
            QTest::newRow(widget) << QString::fromLatin1(widget) << caption << QString::fromLatin1(target)
                                  << QString::fromLatin1(right);
        };
        // Icons (hint) and the captions under them.
        row("icoRequisicoes", u"Cadastro de Requisições"_s, "FrmCadastroVisual", "CADASTRO");
        row("lblRequisicoes", u"Cadastro de Requisições"_s, "FrmCadastroVisual", "CADASTRO");
        row("icoOrcamento", u"Orçamento"_s, "FrmOrcamVisual", "ORCAMENTO");
        row("lblOrcamento", u"Orçamento"_s, "FrmOrcamVisual", "ORCAMENTO");
        row("icoAgendamentos", u"Agendamentos"_s, "FrmAgendaVisual", "");
        row("lblAgendamentos", u"Agendamentos"_s, "FrmAgendaVisual", "");
        row("icoConfiguracoes", u"Configurações"_s, "Frmconfig", "CONFIGURACAO");
        row("lblConfiguracoes", u"Configurações"_s, "Frmconfig", "CONFIGURACAO");
        row("icoBackup", u"Backup de dados"_s, "FrmBackup", "");
        // The icon hint and the caption text differ in case, so each one is compared separately.
        row("lblBackup", u"Backup de Dados"_s, "FrmBackup", "");
        row("icoCaixa", u"Caixa"_s, "FrmCaixa", "CAIXA");
        row("lblCaixa", u"Caixa"_s, "FrmCaixa", "CAIXA");
        row("icoLaudos", u"Lançamento e impressão de laudos"_s, "FrmResultdia", "RESULTADO");
        row("lblLaudos", u"Lançamento e Impressão de Laudos"_s, "FrmResultdia", "RESULTADO");
        row("icoInternet", u"Internet"_s, "FrmInternet", "INTERNET");
        // Unlike its icon, the Internet caption opens the maps screen and checks MAPAS.
        row("lblInternet", u"Internet"_s, "FrmMapa", "MAPAS");
        row("icoMapas", u"Mapas"_s, "FrmMapa", "MAPAS");
        row("lblMapas", u"Mapas"_s, "FrmMapa", "MAPAS");
        row("icoExames", u"Cadastro de exames"_s, "FrmExamesVisual", "EXAMES");
        row("lblExames", u"Cadastro de Exames"_s, "FrmExamesVisual", "EXAMES");
        row("icoPostos", u"Postos de coleta"_s, "FrmTrabPosto", "POSTOS");
        row("lblPostos", u"Postos de Coleta"_s, "FrmTrabPosto", "POSTOS");
        row("icoInterfaceamento", u"Interfaceamento"_s, "FrmInterface", "MAPAS");
        row("lblInterfaceamento", u"Interfaceamento"_s, "FrmInterface", "MAPAS");
        row("icoApoio", u"Laboratório Apoio"_s, "FrmApoioLab", "RESULTADO");
        row("lblApoio", u"Lab Apoio"_s, "FrmApoioLab", "RESULTADO");
        row("icoImpressao", u"Impressão"_s, "FrmPrint", "");
        // The Impressão caption opens the support laboratory screen under RESULTADO, while its
        // icon opens FrmPrint with no right.
        row("lblImpressao", u"Impressão"_s, "FrmApoioLab", "RESULTADO");
        // Menu entries.
        row("mnuAgenda", u"Agenda para coleta"_s, "FrmAgendaVisual", "");
        row("mnuExames", u"Cadastro de exames"_s, "FrmExamesVisual", "EXAMES");
        row("mnuGrupos", u"Cadastro de grupos de exames"_s, "FrmExamesGrupoVisual", "EXAMES");
        row("mnuConvenios", u"Convênios"_s, "FrmConvenioVisual", "CONVENIO");
        row("mnuOrcamentos", u"Orçamentos"_s, "FrmOrcamVisual", "ORCAMENTO");
        row("mnuProfissionais", u"Profissionais solicitantes"_s, "FrmMedicoVisual", "PROFISSIONAIS");
        row("mnuRequisicoes", u"Requisições"_s, "FrmCadastroVisual", "CADASTRO");
        row("mnuConfiguracoes", u"Configurações"_s, "Frmconfig", "CONFIGURACAO");
        row("mnuSenhas", u"Senhas"_s, "FrmSenhas", "SENHAS");
        row("mnuEmpresas", u"Empresas"_s, "FrmEmpresaVisual", "CADASTRO");
        row("mnuTabelas", u"Tabelas"_s, "FrmTabelas", "");
        // This is the only entry registered to end the program when its screen is accepted. The
        // test screens here reject, so the program continues.
        row("mnuBancoDados", u"Banco de dados"_s, "frmCaminhoBanco", "CONFIGURACAO");
        row("mnuBackup", u"Backup dos dados"_s, "FrmBackup", "");
        row("mnuFatConvenio", u"Faturamento por Convênio"_s, "MainForm", "FATURAMENTO");
        row("mnuFatGeral", u"Faturamento Geral"_s, "FrmDataConv1", "FATURAMENTO");
        row("mnuEstConvenio", u"Estatística por Convênio"_s, "FrmDataConv2", "FATURAMENTO");
        row("mnuFatPosto", u"Faturamento por Posto"_s, "MainForm1", "FATURAMENTO");
        row("mnuEstExameConv", u"Estatística Exames X Convênios"_s, "FrmEstExameConv", "FATURAMENTO");
        row("mnuEstExameMed", u"Estatística Exames X Médicos"_s, "FrmEstExameMed", "FATURAMENTO");
        row("mnuEstPac", u"Estatística Paciente x Dia"_s, "FrmEstPac", "FATURAMENTO");
        row("mnuEstExame", u"Estatística por Exames / Posto"_s, "FrmEstExame", "FATURAMENTO");
        // The price list opens the exams screen but checks LOGS.
        row("mnuPrecos", u"Listagem de Preços"_s, "FrmExamesVisual", "LOGS");
        row("mnuLogs", u"Controle de Logs"_s, "FrmLogs", "LOGS");
        row("mnuApoio", u"Laboratório de apoio"_s, "FrmApoioLab", "RESULTADO");
        row("mnuPostos", u"Postos de coleta"_s, "FrmTrabPosto", "POSTOS");
        row("mnuInternet", u"Laudos na Internet"_s, "FrmInternet", "INTERNET");
        row("mnuPromissorias", u"Listagem de Promissórias"_s, "FrmListaPromi", "FATURAMENTO");
        row("mnuControleEstoque", u"Controle de Estoque"_s, "FrmEstoqueVisual", "FATURAMENTO");
        row("mnuClientes", u"Relação de clientes"_s, "FrmListaClientesTodos", "CADASTRO");
        // Stock reports open no screen; they send a preview with the named template.
        row("mnuRelEstoque", u"Relatório de Estoque"_s, "preview:frEstoque.fr3", "");
        row("mnuRelEntradas", u"Relatório de Estoque - Entradas"_s, "FrmEstEntrada", "");
        row("mnuRelSaidas", u"Relatório de Estoque - Saídas"_s, "FrmEstSaida", "");
        row("mnuRelEstoqueMin", u"Relatório de Estoque Mínimo"_s, "preview:frEstMin.fr3", "");
        row("mnuEditor", u"Editor de Laudos"_s, "FrmEditar", "");
        row("mnuResultadosExames", u"Lançar resultados por exames"_s, "FrmResultdiaEx", "RESULTADO");
        row("mnuAbreviaturas", u"Abreviatura de resultados"_s, "FrmIncAbrev", "");
        row("mnuTubos", u"Cadastro Tubos"_s, "FrmTubo", "");
        // The update entry shows a box inside the main window instead of opening a screen.
        row("mnuUpdate", u"Update Kestrova"_s, "pnlUpdate", "");
    }
    void everyPlaceAsDocumented()
    {
        QFETCH(QString, widget);
        QFETCH(QString, caption);
        QFETCH(QString, target);
        QFETCH(QString, right);
        // Every screen the main screen can name is there, so the registry tells which one opened.
        for (const QString &name : everyScreenName())
            addScreen(name);
        // First a user with every right but the one the place checks.
        QStringList others;
        // A place with no right gets every right granted, since no column equals the empty string.
        for (const QString &column : allRights())
            if (column != right)
                others << column + u"=S"_s;
        start(others);
        QWidget *place = m_main->findChild<QWidget *>(widget);
        QVERIFY2(place, qPrintable(widget));
        // Icons are checked by their tooltip, entries by button text, and captions by label text.
        if (widget.startsWith(u"ico"_s))
            QCOMPARE(place->toolTip(), caption);
        else if (auto *button = qobject_cast<QAbstractButton *>(place))
            QCOMPARE(button->text(), caption);
        else
            QCOMPARE(qobject_cast<QLabel *>(place)->text(), caption);

        m_dialogs.clear();
        // The denied click must open nothing, show only the refusal and send no preview. The right
        // is then granted so that the second click succeeds.
        if (!right.isEmpty()) {
            click(widget);
            QCOMPARE(m_opened, QStringList());
            QCOMPARE(m_dialogs.texts(), QStringList{u"Usuário sem acesso a esta função!"_s});
            QCOMPARE(m_dialogs.previews.size(), 0);
            // The row's right name is spliced in as a column name.
            db().exec(u"update senhas set "_s + right + u" = 'S' where usuario = 'TESTE'"_s);
            // Rights are read by loadRights, so the new S counts only after this call.
            m_session->loadRights();
            m_dialogs.clear();
        }
        // Closes the menu before the second click, so click starts again from a closed panel.
        child<QToolButton>(m_main.get(), "btnFecharMenu")->click();
        click(widget);
        QCOMPARE(m_dialogs.texts(), QStringList());
        // mid(8) drops the "preview:" prefix, leaving the template file name.
        if (target.startsWith(u"preview:"_s)) {
            QCOMPARE(m_opened, QStringList());
            QCOMPARE(m_dialogs.previews.size(), 1);
            QVERIFY(m_dialogs.previews.first().templatePath.endsWith(target.mid(8)));
        } else if (target == u"pnlUpdate"_s) {
            QCOMPARE(m_opened, QStringList());
            QVERIFY(child<QWidget>(m_main.get(), "pnlUpdate")->isVisible());
        } else {
            QCOMPARE(m_opened, QStringList{target});
        }
    }

    // The menu groups never overlap nor run past the panel, and no entry is cut, on the
    // usual display sizes.
    void menuFitsTheScreen_data()
    {
        // All four sizes must pass, including the two where the groups had overlapped.
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x768 groups overlapped each other") << QSize(1024, 768);
        QTest::newRow("1280x720 groups overlapped each other") << QSize(1280, 720);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void menuFitsTheScreen()
    {
        QFETCH(QSize, size);
        // Opening the update entry leaves the menu panel shown, so its group frames are laid out
        // and can be measured.
        start({});
        m_main->resize(size);
        click(u"mnuUpdate"_s);
        auto *panel = child<QWidget>(m_main.get(), "pnlMenu");
        QList<QRect> groups;
        for (const shell::MenuGroup &group : shell::MainMenu::groups()) {
            // Each group's frame is the parent of the widget named grp followed by the group name.
            QWidget *frame = child<QWidget>(m_main.get(), qPrintable(u"grp"_s + group.name))->parentWidget();
            // QTRY_VERIFY waits until the layout has shown the frame before it is measured.
            QTRY_VERIFY(frame->isVisible());
            // Across the panel; what does not fit its height scrolls.
            const QRect box(frame->mapTo(panel, QPoint(0, 0)), frame->size());
            QVERIFY2(0 <= box.left() && box.right() < panel->width(), qPrintable(group.name));
            for (const QRect &other : std::as_const(groups))
                QVERIFY2(!other.intersects(box), qPrintable(group.name));
            groups << box;
            for (const shell::MenuItem &item : group.items) {
                auto *entry = child<QPushButton>(m_main.get(), qPrintable(u"mnu"_s + item.name));
                // An entry narrower than its size hint would have its caption cut.
                QVERIFY2(entry->width() >= entry->sizeHint().width(), qPrintable(item.caption));
            }
        }
    }

    void endDialog_data()
    {
        // Gives the end-dialog button to press and how many end requests it should emit.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("ends");
        QTest::newRow("Cancelar e retornar leaves the program running") << u"btnCancelar"_s << 0;
        QTest::newRow("Fechar ends the program") << u"btnFechar"_s << 1;
    }
    void endDialog()
    {
        QFETCH(QString, button);
        QFETCH(int, ends);
        start({});
        QSignalSpy end(m_main.get(), &shell::FrmPrinc::programEndRequested);
        QString text;
        // The handler runs on the modal once it opens: it checks the dialog's name, reads its
        // message and presses the chosen button.
        whenModalOpens([&](QWidget *modal) {
            QCOMPARE(modal->objectName(), u"FrmFim"_s);
            text = modal->findChild<QPlainTextEdit *>(u"memo"_s)->toPlainText();
            modal->findChild<QToolButton *>(button)->click();
        });
        m_main->findChild<QAction *>(u"actSair"_s)->trigger();
        QCOMPARE(text, u"O sistema será encerrado em segurança. Não esqueça de fazer o Backup dos dados!"_s);
        QCOMPARE(end.count(), ends);
        // Either way the main window stays visible; the end is only requested through the signal.
        QVERIFY(m_main->isVisible());
        // Nothing goes through the scripted message boxes, because the end dialog is a window of
        // its own.
        QCOMPARE(m_dialogs.texts(), QStringList());
    }

    void databaseScreenEndsProgramWhenSaved_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("Salvar ends the program") << true;
        QTest::newRow("closing without saving does not") << false;
    }
    void databaseScreenEndsProgramWhenSaved()
    {
        QFETCH(bool, saved);
        // saved makes the test screen accept, standing for Salvar, or reject otherwise.
        addScreen(u"frmCaminhoBanco"_s, saved);
        start({u"CONFIGURACAO=S"_s});
        QSignalSpy end(m_main.get(), &shell::FrmPrinc::programEndRequested);
        click(u"mnuBancoDados"_s);
        QCOMPARE(m_opened, QStringList{u"frmCaminhoBanco"_s});
        // Only an accepted database-path screen emits programEndRequested.
        QCOMPARE(end.count(), saved ? 1 : 0);
    }

    void stockReportsFromMenu_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("templateFile");
        QTest::newRow("Relatório de Estoque") << u"mnuRelEstoque"_s << u"Estoque"_s << u"frEstoque.fr3"_s;
        QTest::newRow("Relatório de Estoque Mínimo") << u"mnuRelEstoqueMin"_s << u"EstMin"_s << u"frEstMin.fr3"_s;
    }
    void stockReportsFromMenu()
    {
        QFETCH(QString, entry);
        QFETCH(QString, dataset);
        QFETCH(QString, templateFile);
        // Neither stock report needs a right.
        start({});
        click(entry);
        QCOMPARE(m_dialogs.previews.size(), 1);
        // The preview carries the report's single dataset and a template path ending in the
        // report's file.
        QCOMPARE(m_dialogs.previews.first().datasets.keys(), QStringList{dataset});
        QVERIFY(m_dialogs.previews.first().templatePath.endsWith(templateFile));
    }

    void updateAnsweredNoDoesNothing()
    {
        start({});
        QSignalSpy end(m_main.get(), &shell::FrmPrinc::programEndRequested);
        // The update entry shows its box inside the menu panel.
        click(u"mnuUpdate"_s);
        QWidget *box = child<QWidget>(m_main.get(), "pnlUpdate");
        QVERIFY(box->isVisible());
        child<QPushButton>(m_main.get(), "btnUpdate")->click();
        // The one question gets a no from the scripted dialogs, so nothing else happens and no end
        // is requested.
        QCOMPARE(m_dialogs.texts(), QStringList{u"Deseja fazer a atualização do Kestrova?"_s});
        QCOMPARE(end.count(), 0);
        // Closing the menu hides the update box along with the panel.
        child<QToolButton>(m_main.get(), "btnFecharMenu")->click();
        QVERIFY(!box->isVisible());
        QVERIFY(!child<QWidget>(m_main.get(), "pnlMenu")->isVisible());
    }

    void startShowsUserAndLaboratory()
    {
        // Gives the laboratory a licence name and a registration number, so start has both to
        // show.
        db().exec(u"update laborato set licenca = 'LAB SÃO LUCAS LTDA', cnpj = '12.345.678/0001-90'"_s);
        start({});
        QCOMPARE(child<QLabel>(m_main.get(), "lblUsuario")->text(), u"Usuário logado - TESTE"_s);
        QCOMPARE(child<QLabel>(m_main.get(), "lblLicenca")->text(), u"LAB SÃO LUCAS LTDA"_s);
        // The label holds more than the number, so only containment is checked.
        QVERIFY(child<QLabel>(m_main.get(), "lblCnpj")->text().contains(u"12.345.678/0001-90"_s));
        // The test database holds no patients, so the count reads 0.
        QCOMPARE(child<QLabel>(m_main.get(), "totalPac")->text(), u"0 Paciente(s) cadastrado(s)."_s);
        // The default templates went into the laboratory's template folder.
        QVERIFY(QFile::exists(m_session->templatePath(u"frEstoque.fr3"_s)));
    }
};

// QTEST_MAIN, not the GUI-less variant, because this test shows real widgets.
QTEST_MAIN(TestMainScreen)
#include "tst_mainscreen.moc"

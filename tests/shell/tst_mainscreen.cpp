#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "shell/AppSettings.h"
#include "shell/MainMenu.h"
#include "shell/Session.h"
#include "shell/ui/CaptionLabel.h"
#include "shell/ui/FrmPrinc.h"
#include "shell/ui/ScreenRegistry.h"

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
    QTemporaryDir m_root;
    std::unique_ptr<shell::AppSettings> m_settings;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<shell::Session> m_session;
    shell::ScreenRegistry m_screens;
    QStringList m_opened;
    std::unique_ptr<shell::FrmPrinc> m_main;
    data::Db &db() { return m_fixture->db(); }

    // A screen that records its opening and closes at once.
    void addScreen(const QString &name, bool accept = false)
    {
        m_screens.add(
            name,
            [this, name, accept](shell::Session &, QWidget *parent) {
                m_opened << name;
                auto *screen = new QDialog(parent);
                QTimer::singleShot(0, screen, accept ? &QDialog::accept : &QDialog::reject);
                return screen;
            },
            name == u"frmCaminhoBanco"_s ? shell::ScreenRegistry::Ending::EndProgramWhenAccepted
                                         : shell::ScreenRegistry::Ending::Continue);
    }

    // Logs in a user holding exactly the given rights ("MAPAS=S", "CADASTRO=s").
    void start(const QStringList &rights)
    {
        QString columns = u"usuario, senha, nome"_s;
        QString values = u"'TESTE', 'X', 'TESTE'"_s;
        data::Params params;
        for (int i = 0; i < rights.size(); ++i) {
            const QStringList pair = rights.at(i).split(u'=');
            columns += u", "_s + pair.at(0);
            values += u", :v"_s + QString::number(i);
            params.insert(u"v"_s + QString::number(i), pair.at(1));
        }
        db().exec(u"insert into senhas ("_s + columns + u") values ("_s + values + u")"_s, params);
        m_main = std::make_unique<shell::FrmPrinc>(*m_session, m_screens, *m_settings);
        m_main->beginSession(u"TESTE"_s, u"TESTE"_s);
        m_main->resize(1366, 768);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }

    void click(const QString &name)
    {
        if (name.startsWith(u"mnu"_s))
            child<QToolButton>(m_main.get(), "icoMenu")->click();
        QWidget *target = m_main->findChild<QWidget *>(name);
        QVERIFY2(target, qPrintable(name));
        if (auto *button = qobject_cast<QAbstractButton *>(target))
            button->click();
        else
            QTest::mouseClick(target, Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<TestDatabase>();
        const QString ini = m_root.filePath(u"kestrova.ini"_s);
        QSettings(ini, QSettings::IniFormat).setValue(u"config/pasta_raiz"_s, m_root.path());
        m_settings = std::make_unique<shell::AppSettings>(ini);
        m_session = std::make_unique<shell::Session>(db(), m_dialogs);
        m_dialogs.clear();
        m_opened.clear();
        m_screens = shell::ScreenRegistry();
    }
    void cleanup()
    {
        m_main.reset();
        m_session.reset();
        m_fixture.reset();
    }

    void placesCheckTheirRights_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("opened");  // empty: nothing opens
        QTest::addColumn<QString>("message"); // empty: none

        const QString refused = u"Usuário sem acesso a esta função!"_s;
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
        QTest::newRow("Impressão icon needs no right") << u"icoImpressao"_s << QStringList() << u"FrmPrint"_s << QString();
        QTest::newRow("lower-case s grants nothing")
            << u"icoRequisicoes"_s << QStringList{u"CADASTRO=s"_s} << QString() << refused;
        QTest::newRow("Listagem de Preços checks LOGS")
            << u"mnuPrecos"_s << QStringList{u"EXAMES=S"_s} << QString() << refused;
        QTest::newRow("Listagem de Preços with LOGS opens the exams")
            << u"mnuPrecos"_s << QStringList{u"LOGS=S"_s} << u"FrmExamesVisual"_s << QString();
        QTest::newRow("Backup dos dados needs no right") << u"mnuBackup"_s << QStringList() << u"FrmBackup"_s << QString();
        QTest::newRow("Configurações caption checks CONFIGURACAO")
            << u"lblConfiguracoes"_s << QStringList{u"SENHAS=S"_s} << QString() << refused;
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
        m_dialogs.clear();

        click(widget);
        QCOMPARE(m_opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        QCOMPARE(m_dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void endDialog_data()
    {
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
        whenModalOpens([&](QWidget *modal) {
            QCOMPARE(modal->objectName(), u"FrmFim"_s);
            text = modal->findChild<QPlainTextEdit *>(u"memo"_s)->toPlainText();
            modal->findChild<QToolButton *>(button)->click();
        });
        m_main->findChild<QAction *>(u"actSair"_s)->trigger();
        QCOMPARE(text, u"O sistema será encerrado em segurança. Não esqueça de fazer o Backup dos dados!"_s);
        QCOMPARE(end.count(), ends);
        QVERIFY(m_main->isVisible());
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
        addScreen(u"frmCaminhoBanco"_s, saved);
        start({u"CONFIGURACAO=S"_s});
        QSignalSpy end(m_main.get(), &shell::FrmPrinc::programEndRequested);
        click(u"mnuBancoDados"_s);
        QCOMPARE(m_opened, QStringList{u"frmCaminhoBanco"_s});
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
        start({});
        click(entry);
        QCOMPARE(m_dialogs.previews.size(), 1);
        QCOMPARE(m_dialogs.previews.first().datasets.keys(), QStringList{dataset});
        QVERIFY(m_dialogs.previews.first().templatePath.endsWith(templateFile));
    }

    void updateAnsweredNoDoesNothing()
    {
        start({});
        QSignalSpy end(m_main.get(), &shell::FrmPrinc::programEndRequested);
        click(u"mnuUpdate"_s);
        QWidget *box = child<QWidget>(m_main.get(), "pnlUpdate");
        QVERIFY(box->isVisible());
        child<QPushButton>(m_main.get(), "btnUpdate")->click();
        QCOMPARE(m_dialogs.texts(), QStringList{u"Deseja fazer a atualização do Kestrova?"_s});
        QCOMPARE(end.count(), 0);
        child<QToolButton>(m_main.get(), "btnFecharMenu")->click();
        QVERIFY(!box->isVisible());
        QVERIFY(!child<QWidget>(m_main.get(), "pnlMenu")->isVisible());
    }

    void startShowsUserAndLaboratory()
    {
        db().exec(u"update laborato set licenca = 'LAB SÃO LUCAS LTDA', cnpj = '12.345.678/0001-90'"_s);
        start({});
        QCOMPARE(child<QLabel>(m_main.get(), "lblUsuario")->text(), u"Usuário logado - TESTE"_s);
        QCOMPARE(child<QLabel>(m_main.get(), "lblLicenca")->text(), u"LAB SÃO LUCAS LTDA"_s);
        QVERIFY(child<QLabel>(m_main.get(), "lblCnpj")->text().contains(u"12.345.678/0001-90"_s));
        QCOMPARE(child<QLabel>(m_main.get(), "totalPac")->text(), u"0 Paciente(s) cadastrado(s)."_s);
        // The default templates went into the laboratory's template folder.
        QVERIFY(QFile::exists(m_session->templatePath(u"frEstoque.fr3"_s)));
    }
};

QTEST_MAIN(TestMainScreen)
#include "tst_mainscreen.moc"

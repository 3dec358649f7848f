#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "shell/AppSettings.h"
#include "shell/Session.h"
#include "shell/SignatureStore.h"
#include "shell/ui/FrmBackup.h"
#include "shell/ui/FrmPosto.h"
#include "shell/ui/Frmconfig.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The configuration screen, the posts screen and the backup screen.
class TestConfigScreens : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<shell::Session> m_session;
    data::Db &db() { return m_fixture->db(); }

    static void doubleClickRow(QTableView *grid, int row)
    {
        const QPoint cell = grid->visualRect(grid->model()->index(row, 0)).center();
        // A double click is a click and then the second press of the same button.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<TestDatabase>();
        m_session = std::make_unique<shell::Session>(db(), m_dialogs);
        m_session->loadLaboratory();
        m_dialogs.clear();
    }
    void cleanup()
    {
        m_session.reset();
        m_fixture.reset();
    }

    void doubleClickLeavesOneActiveSignature_data()
    {
        QTest::addColumn<int>("row"); // in the list: the active one first, then by name
        QTest::newRow("an inactive signature") << 2;
        QTest::newRow("the active signature itself") << 0;
    }
    void doubleClickLeavesOneActiveSignature()
    {
        QFETCH(int, row);
        shell::SignatureStore store(db());
        for (const QString &name : {u"ANA"_s, u"BRUNO"_s, u"CARLA"_s})
            store.add(name, QString(), u"0001"_s);
        db().exec(u"update assinatura set ativo = 'S' where descricao = 'BRUNO'"_s);
        const QString chosen = store.list().text(row, u"DESCRICAO"_s);

        shell::Frmconfig screen(*m_session, m_fixture->folder());
        screen.show();
        child<QTabWidget>(&screen, "tabs")->setCurrentIndex(3);
        auto *grid = child<QTableView>(&screen, "gridAssinaturas");
        QTRY_VERIFY(grid->viewport()->isVisible());
        doubleClickRow(grid, row);
        QCOMPARE(db().scalarInt(u"select count(*) from assinatura where ativo = 'S'"_s), 1);
        QCOMPARE(db().scalar(u"select descricao from assinatura where ativo = 'S'"_s).toString(), chosen);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), chosen);
        QCOMPARE(m_dialogs.texts(), QStringList());
    }

    void saveConfiguration()
    {
        shell::Frmconfig screen(*m_session, m_fixture->folder());
        screen.show();
        child<QLineEdit>(&screen, "edCODNET")->setText(u"9999"_s);
        child<QCheckBox>(&screen, "ckCABECALHO")->setChecked(false);
        child<QCheckBox>(&screen, "ckUSAR_ASSINATURA")->setChecked(true);
        child<QPushButton>(&screen, "btnGravar2")->click();
        QCOMPARE(m_dialogs.texts(), QStringList{u"Dados gravados com sucesso!"_s});
        const data::Rows row = db().query(u"select codnet, cabecalho, usar_assinatura from laborato"_s);
        QCOMPARE(row.text(0, u"CODNET"_s), u"9999"_s);
        QCOMPARE(row.text(0, u"CABECALHO"_s), u"."_s);
        QCOMPARE(row.text(0, u"USAR_ASSINATURA"_s), u"X"_s);
        QCOMPARE(m_session->lab(u"CODNET"_s), u"0001"_s); // the running program keeps its record
    }

    void logoPictures_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("PNG") << u"png"_s;
        QTest::newRow("JPEG") << u"jpg"_s;
        QTest::newRow("GIF") << u"gif"_s;
    }
    void logoPictures()
    {
        QFETCH(QString, format);
        // Qt writes PNG and JPEG but not GIF: the GIF is a fixture.
        QString file = QDir(m_fixture->folder()).filePath(u"logo."_s + format);
        if (format == u"gif"_s) {
            file = QDir(qEnvironmentVariable("KESTROVA_FIXTURES")).filePath(u"config/logo.gif"_s);
        } else {
            QImage image(60, 30, QImage::Format_RGB32);
            image.fill(Qt::darkBlue);
            QVERIFY(image.save(file));
        }
        shell::Frmconfig screen(*m_session, m_fixture->folder());
        screen.show();
        m_dialogs.chooseFile(file);
        child<QPushButton>(&screen, "btnLogomarca")->click();
        QCOMPARE(m_dialogs.texts(), QStringList());
        QVERIFY(!child<QLabel>(&screen, "imgLogomarca")->pixmap().isNull());
        QCOMPARE(db().scalar(u"select logomarca from laborato"_s).toString(), file);
    }

    void newPost_data()
    {
        QTest::addColumn<QString>("numeracao");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVariant>("number"); // of the new post; null when none was saved
        QTest::newRow("numbered after the alphabetically last post, even if that number is taken")
            << u"0"_s << QString() << QVariant(4);
        QTest::newRow("incomplete post refused") << QString() << u"Não posso gravar um registro incompleto!"_s
                                                 << QVariant();
    }
    void newPost()
    {
        QFETCH(QString, numeracao);
        QFETCH(QString, message);
        QFETCH(QVariant, number);
        db().exec(u"delete from posto"_s);
        db().exec(u"insert into posto (co_posto, no_posto, co_pacient, codposto) values ('ZS', 'ZONA SUL', 10, 3)"_s);
        db().exec(u"insert into posto (co_posto, no_posto, co_pacient, codposto) values ('AL', 'ALFA', 20, 4)"_s);

        shell::FrmPosto screen(*m_session);
        screen.show();
        child<QPushButton>(&screen, "btnNovo")->click();
        QVERIFY(!child<QPushButton>(&screen, "btnNovo")->isEnabled());
        QTest::keyClicks(child<QLineEdit>(&screen, "edCodigo"), u"nv"_s);
        QTest::keyClicks(child<QLineEdit>(&screen, "edDescricao"), u"novo posto"_s);
        QTest::keyClicks(child<QLineEdit>(&screen, "edNumeracao"), numeracao);
        child<QPushButton>(&screen, "btnGravar")->click();

        QCOMPARE(m_dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        const data::Rows row = db().query(u"select codposto, no_posto, codnet from posto where co_posto = 'NV'"_s);
        QCOMPARE(row.size(), number.isNull() ? 0 : 1);
        if (!number.isNull()) {
            QCOMPARE(row.value(0, u"CODPOSTO"_s).toInt(), number.toInt());
            QCOMPARE(row.text(0, u"NO_POSTO"_s), u"NOVO POSTO"_s);
            QCOMPARE(row.text(0, u"CODNET"_s), u"0001"_s);
            QVERIFY(child<QPushButton>(&screen, "btnNovo")->isEnabled());
        }
    }

    void backup_data()
    {
        QTest::addColumn<QString>("database"); // "*" is the test database
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message"); // beginning of the message
        QTest::addColumn<bool>("written");
        QTest::newRow("finished backup reports success")
            << u"*"_s << u"inform"_s << u"Backup realizado com sucesso"_s << true;
        QTest::newRow("empty database path refused")
            << QString() << u"warn"_s << u"Informe o local do banco de dados!"_s << false;
        QTest::newRow("a database the server cannot open shows the server's text, not success")
            << u"/nao/existe/NADA.FDB"_s << u"error"_s << QString() << false;
    }
    void backup()
    {
        QFETCH(QString, database);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(bool, written);
        QTemporaryDir root;
        const QString ini = root.filePath(u"kestrova.ini"_s);
        QSettings(ini, QSettings::IniFormat).setValue(u"config/pasta_raiz"_s, root.path());
        const shell::AppSettings settings(ini);
        // LABORATO.BACKUP of the test database is a folder: the file goes inside it.
        QDir(m_fixture->folder()).mkpath(u"backup"_s);
        const QString backupFile = QDir(m_fixture->folder()).filePath(u"backup/KESTROVAFB17.FBK"_s);

        shell::FrmBackup screen(*m_session, settings);
        screen.show();
        QCOMPARE(child<QLineEdit>(&screen, "edLocalBackup")->text(), backupFile);
        child<QLineEdit>(&screen, "edLocalBanco")->setText(database == u"*"_s ? m_fixture->settings().database
                                                                              : database);
        child<QPushButton>(&screen, "btnBackup")->click();

        QCOMPARE(m_dialogs.messages.size(), 1);
        QCOMPARE(m_dialogs.messages.first().kind, kind);
        QVERIFY2(m_dialogs.messages.first().text.startsWith(message), qPrintable(m_dialogs.messages.first().text));
        QVERIFY(m_dialogs.messages.first().text != u"Backup realizado com sucesso"_s || written);
        QCOMPARE(QFileInfo(backupFile).size() > 0, written);
        QVERIFY(child<QPushButton>(&screen, "btnBackup")->isEnabled());
    }
};

QTEST_MAIN(TestConfigScreens)
#include "tst_configscreens.moc"

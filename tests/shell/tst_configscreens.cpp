/*
 * Drives the configuration, post, backup and patient-counter screens through their widgets against
 * a fresh test database. Each test data row gets its own database fixture and session from init(),
 * and the matching cleanup() tears them down. A scripted dialog object stands in for every message
 * box, file picker and yes/no question; it records what was shown so tests can assert on it. Each
 * test finds widgets by object name with child<T>(), clicks or types into them, then checks both
 * the database rows and the visible widget state. Most tests are data-driven, and each *_data()
 * method lists the cases its test runs.
 */
#include "Fifo.h"
#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "data/Counters.h"
#include "session/Session.h"
#include "shell/AppSettings.h"
#include "shell/SignatureStore.h"
#include "shell/ui/FrmBackup.h"
#include "shell/ui/FrmPosto.h"
#include "shell/ui/FrmRglab.h"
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
#include <QToolButton>

using namespace Qt::StringLiterals;

// The configuration screen, the posts screen and the backup screen.
class TestConfigScreens : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;
    // Shared with the session, which shows its messages through it. Tests queue file choices
    // (chooseFile) and yes/no answers (answer) before the click that asks for them, then read back
    // texts() or messages with their kind and text.
    ScriptedDialogs m_dialogs;
    // Rebuilt for every row in init(); it holds a reference to the fixture's database and to
    // m_dialogs.
    std::unique_ptr<session::Session> m_session;
    // Valid only between init() and cleanup(), while the fixture exists.
    data::Db &db() { return m_fixture->db(); }

    // Sends the clicks to the viewport because visualRect() gives coordinates relative to the
    // viewport, not to the table widget.
    static void doubleClickRow(QTableView *grid, int row)
    {
        // Column 0 of the row is enough: a click on any cell selects and activates the whole row.
        const QPoint cell = grid->visualRect(grid->model()->index(row, 0)).center();
        // A double click is a click and then the second press of the same button.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    }

private slots:
    // The fixture is built first because the session takes its database. The dialog record is
    // cleared after loadLaboratory(), so a test sees only the messages its own actions caused.
    void init()
    {
        m_fixture = std::make_unique<TestDatabase>();
        m_session = std::make_unique<session::Session>(db(), m_dialogs);
        m_session->loadLaboratory();
        m_dialogs.clear();
    }
    // The session goes first because it holds a reference into the fixture's database. Destroying
    // the fixture first would leave that reference dangling.
    void cleanup()
    {
        m_session.reset();
        m_fixture.reset();
    }

    // Worked order: ANA, BRUNO and CARLA are added and BRUNO is made active, so the list reads
    // BRUNO, ANA, CARLA. Row 2 is CARLA and row 0 is BRUNO.
    void doubleClickLeavesOneActiveSignature_data()
    {
        QTest::addColumn<int>("row"); // in the list: the active one first, then by name
        QTest::newRow("an inactive signature") << 2;
        QTest::newRow("the active signature itself") << 0;
    }
    void doubleClickLeavesOneActiveSignature()
    {
        QFETCH(int, row);
        // All three signatures get no picture file and the same 0001 code.
        shell::SignatureStore store(db());
        for (const QString &name : {u"ANA"_s, u"BRUNO"_s, u"CARLA"_s})
            store.add(name, QString(), u"0001"_s);
        // BRUNO is activated directly in the database, so exactly one active signature exists
        // before any click.
        db().exec(u"update assinatura set ativo = 'S' where descricao = 'BRUNO'"_s);
        // The name is read from the store's own list before the screen opens, so the row index
        // means the same signature the grid will show.
        const QString chosen = store.list().text(row, u"DESCRICAO"_s);

        shell::Frmconfig screen(*m_session, m_fixture->folder());
        screen.show();
        // Tab 3 holds the signature grid. The grid's viewport becomes visible only after the tab
        // switch is processed, so QTRY_VERIFY polls until mouse events can land on it.
        child<QTabWidget>(&screen, "tabs")->setCurrentIndex(3);
        auto *grid = child<QTableView>(&screen, "gridAssinaturas");
        QTRY_VERIFY(grid->viewport()->isVisible());
        doubleClickRow(grid, row);
        // Whether a new signature was chosen or the active one was clicked again, exactly one row
        // ends up active.
        QCOMPARE(db().scalarInt(u"select count(*) from assinatura where ativo = 'S'"_s), 1);
        QCOMPARE(db().scalar(u"select descricao from assinatura where ativo = 'S'"_s).toString(), chosen);
        // The grid is reloaded after the change, so the chosen signature moves to the top.
        QCOMPARE(grid->model()->index(0, 0).data().toString(), chosen);
        QCOMPARE(m_dialogs.texts(), QStringList());
    }

    // Only the save button is pressed, so the expected "saved" message is the only dialog text.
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
        // An unchecked box is stored as "." and a checked one as "X".
        QCOMPARE(row.text(0, u"CABECALHO"_s), u"."_s);
        QCOMPARE(row.text(0, u"USAR_ASSINATURA"_s), u"X"_s);
        QCOMPARE(m_session->lab(u"CODNET"_s), u"0001"_s); // the running program keeps its record
    }

    // The three rows cover the picture formats the logo button has to load.
    void logoPictures_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("PNG") << u"png"_s;
        QTest::newRow("JPEG") << u"jpg"_s;
        QTest::newRow("GIF") << u"gif"_s;
    }
    void logoPictures()
    {
        // PNG and JPEG pictures are written into the fixture folder; QImage::save picks the format
        // from the file suffix.
        QFETCH(QString, format);
        // Qt writes PNG and JPEG but not GIF: the GIF is a fixture.
        QString file = QDir(m_fixture->folder()).filePath(u"logo."_s + format);
        if (format == u"gif"_s) {
            // The GIF comes from the fixtures folder named by an environment variable, so this row
            // depends on that variable being set.
            file = QDir(qEnvironmentVariable("KESTROVA_FIXTURES")).filePath(u"config/logo.gif"_s);
        } else {
            QImage image(60, 30, QImage::Format_RGB32);
            image.fill(Qt::darkBlue);
            QVERIFY(image.save(file));
        }
        shell::Frmconfig screen(*m_session, m_fixture->folder());
        screen.show();
        // The next file dialog the screen opens will return this path without user input.
        m_dialogs.chooseFile(file);
        child<QPushButton>(&screen, "btnLogomarca")->click();
        QCOMPARE(m_dialogs.texts(), QStringList());
        // A non-null pixmap proves the file was actually decoded, not just that its path was
        // stored.
        QVERIFY(!child<QLabel>(&screen, "imgLogomarca")->pixmap().isNull());
        // The database keeps the chosen path exactly as picked.
        QCOMPARE(db().scalar(u"select logomarca from laborato"_s).toString(), file);
    }

    // A pipe (FIFO) named as a picture, picked now or stored before: the screen answers at
    // once with a message and does not store a path it cannot read.
    void picturePathThatIsAPipe_data()
    {
        // Three "pick" rows choose the pipe through a button. Two "stored" rows put its path in
        // the database before the screen opens, so the error must come while the screen is being
        // built.
        QTest::addColumn<QString>("how");
        QTest::newRow("logo picked") << u"pick logo"_s;
        QTest::newRow("signature picked") << u"pick signature"_s;
        QTest::newRow("new signature picked") << u"pick new signature"_s;
        QTest::newRow("logo stored before, screen opened") << u"stored logo"_s;
        QTest::newRow("signature stored before, screen opened") << u"stored signature"_s;
    }
    void picturePathThatIsAPipe()
    {
        QFETCH(QString, how);
        // The pipe is named like a picture, so only its file type, not its name, can tell the
        // screen to refuse it.
        Fifo fifo(QDir(m_fixture->folder()).filePath(u"logo.png"_s));
        QVERIFY(fifo.created());
        // Counts the rows in the given table whose column holds the pipe's path. The table and
        // column are joined into the SQL text and only the path is bound.
        const auto named = [&](const QString &column, const QString &table) {
            return db().scalar(u"select count(*) from "_s + table + u" where "_s + column + u" = :v"_s,
                               {{u"v"_s, fifo.path()}}).toInt();
        };
        // Turning the logo on as well makes the screen try to show the stored path while it opens.
        if (how == u"stored logo"_s)
            db().exec(u"update laborato set logomarca = :v, usar_logomarca = 'X'"_s, {{u"v"_s, fifo.path()}});
        // A signature row always exists. Only the "stored signature" row gives it the pipe as its
        // file; the other rows give it none.
        shell::SignatureStore(db()).add(u"ANA"_s, how == u"stored signature"_s ? fifo.path() : QString(), u"0001"_s);

        shell::Frmconfig screen(*m_session, m_fixture->folder());
        screen.show();
        if (how.startsWith(u"pick"_s)) {
            // Before anything is picked, opening the screen with no pipe stored must show no
            // message.
            QCOMPARE(m_dialogs.texts(), QStringList());
            m_dialogs.chooseFile(fifo.path());
            if (how == u"pick logo"_s) {
                child<QPushButton>(&screen, "btnLogomarca")->click();
            } else if (how == u"pick signature"_s) {
                child<QTabWidget>(&screen, "tabs")->setCurrentIndex(3);
                child<QPushButton>(&screen, "btnAssinatura")->click();
            } else {
                child<QTabWidget>(&screen, "tabs")->setCurrentIndex(3);
                child<QPushButton>(&screen, "btnNovaAssinatura")->click();
                // A new signature first opens its panel, and the file is then picked from inside
                // that panel.
                child<QPushButton>(&screen, "btnNovaArquivo")->click();
            }
            // The sum covers both places a picture path can be stored, so any write of the pipe's
            // path fails the check.
            QCOMPARE(named(u"logomarca"_s, u"laborato"_s) + named(u"arquivo"_s, u"assinatura"_s), 0);
        }

        // fed() must stay false: the pipe was never opened for reading.
        QVERIFY(!fifo.fed());
        // Exactly one message must appear for the whole test, so the screen may not complain
        // twice, for example once on opening and again on showing.
        QCOMPARE(m_dialogs.messages.size(), 1);
        QCOMPARE(m_dialogs.messages.first().kind, u"error"_s);
        QVERIFY2(m_dialogs.lastText().contains(u"não é um arquivo comum"_s), qPrintable(m_dialogs.lastText()));
    }

    void newPost_data()
    {
        QTest::addColumn<QString>("numeracao");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVariant>("number"); // of the new post; null when none was saved
        // Worked case: ZS (ZONA SUL, number 3) is last both by code and by name, so the new post
        // gets 3 + 1 = 4, which AL already uses.
        QTest::newRow("numbered after the alphabetically last post, even if that number is taken")
            << u"0"_s << QString() << QVariant(4);
        // An empty counter makes the record incomplete, so nothing is stored.
        QTest::newRow("incomplete post refused") << QString() << u"Não posso gravar um registro incompleto!"_s
                                                 << QVariant();
    }
    void newPost()
    {
        QFETCH(QString, numeracao);
        QFETCH(QString, message);
        QFETCH(QVariant, number);
        // Clearing the table first makes these two posts the only input to the numbering.
        db().exec(u"delete from posto"_s);
        db().exec(u"insert into posto (co_posto, no_posto, co_pacient, codposto) values ('ZS', 'ZONA SUL', 10, 3)"_s);
        db().exec(u"insert into posto (co_posto, no_posto, co_pacient, codposto) values ('AL', 'ALFA', 20, 4)"_s);

        shell::FrmPosto screen(*m_session);
        screen.show();
        child<QPushButton>(&screen, "btnNovo")->click();
        // While a new post is being edited, the New button stays disabled. It is enabled again
        // only after a successful save.
        QVERIFY(!child<QPushButton>(&screen, "btnNovo")->isEnabled());
        // Lower-case input is typed on purpose: the query looks for 'NV' and the name is expected
        // as "NOVO POSTO", so the screen must upper-case both.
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
            // CODNET is filled with the session's code even though the screen never asks for it.
            QCOMPARE(row.text(0, u"CODNET"_s), u"0001"_s);
            QVERIFY(child<QPushButton>(&screen, "btnNovo")->isEnabled());
        }
    }

    // The message is matched only as a prefix, because the success and server texts carry details
    // after their fixed start.
    void backup_data()
    {
        QTest::addColumn<QString>("database"); // "*" is the test database
        QTest::addColumn<bool>("backupConfigured"); // false: LABORATO.BACKUP empty
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message"); // beginning of the message
        QTest::addColumn<bool>("written");
        QTest::newRow("finished backup reports success")
            << u"*"_s << true << u"inform"_s << u"Backup realizado com sucesso"_s << true;
        QTest::newRow("empty database path refused")
            << QString() << true << u"warn"_s << u"Informe o local do banco de dados!"_s << false;
        // An empty expected message matches any text, so this row checks only that an error, not a
        // success, was shown.
        QTest::newRow("a database the server cannot open shows the server's text, not success")
            << u"/nao/existe/NADA.FDB"_s << true << u"error"_s << QString() << false;
        QTest::newRow("no backup path configured refused before asking the server")
            << u"*"_s << false << u"warn"_s << u"Informe o caminho do backup nas Configurações!"_s << false;
    }
    // Each row runs with a fresh temporary root folder and an ini file that points at it.
    void backup()
    {
        QFETCH(QString, database);
        QFETCH(bool, backupConfigured);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(bool, written);
        QTemporaryDir root;
        const QString ini = root.filePath(u"kestrova.ini"_s);
        QSettings(ini, QSettings::IniFormat).setValue(u"config/pasta_raiz"_s, root.path());
        // AppSettings reads the ini after the QSettings temporary has been destroyed, which writes
        // the value to disk.
        const shell::AppSettings settings(ini);
        // LABORATO.BACKUP of the test database is a folder: the file goes inside it.
        QDir(m_fixture->folder()).mkpath(u"backup"_s);
        // The backup lands at a fixed file name inside the configured folder.
        const QString backupFile = QDir(m_fixture->folder()).filePath(u"backup/KESTROVAFB17.FBK"_s);
        // An empty backup path must stop the backup before the server is contacted, so no file is
        // written.
        if (!backupConfigured)
            db().exec(u"update laborato set backup = ''"_s);

        shell::FrmBackup screen(*m_session, settings);
        screen.show();
        // The backup path box is filled from the laboratory record when the screen is built.
        QCOMPARE(child<QLineEdit>(&screen, "edLocalBackup")->text(), backupConfigured ? backupFile : QString());
        child<QLineEdit>(&screen, "edLocalBanco")->setText(database == u"*"_s ? m_fixture->settings().database
                                                                              : database);
        child<QPushButton>(&screen, "btnBackup")->click();

        QCOMPARE(m_dialogs.messages.size(), 1);
        QCOMPARE(m_dialogs.messages.first().kind, kind);
        QVERIFY2(m_dialogs.messages.first().text.startsWith(message), qPrintable(m_dialogs.messages.first().text));
        // QFileInfo gives size 0 for a file that does not exist, so "not written" covers both a
        // missing file and an empty one.
        QCOMPARE(QFileInfo(backupFile).size() > 0, written);
        // The button must be enabled again after every outcome, failures included.
        QVERIFY(child<QPushButton>(&screen, "btnBackup")->isEnabled());
    }

    // "Local Banco" starts as the database this program works on.
    void backupStartsWithTheWorkingDatabase_data()
    {
        QTest::addColumn<QString>("configured"); // the "banco" setting; empty: none
        QTest::newRow("a server database replaced by the fixed default path") << u"/srv/firebird/LAB.FDB"_s;
        QTest::newRow("no database configured: the working file in the root folder") << QString();
    }
    // The screen is only constructed, not shown: the database path must already be in place after
    // the constructor.
    void backupStartsWithTheWorkingDatabase()
    {
        QFETCH(QString, configured);
        QTemporaryDir root;
        const QString ini = root.filePath(u"kestrova.ini"_s);
        {
            QSettings file(ini, QSettings::IniFormat);
            file.setValue(u"config/pasta_raiz"_s, root.path());
            if (!configured.isEmpty()) {
                // The server database setting is written together with the computer role, and both
                // are written only when a path is configured.
                file.setValue(u"config/computador"_s, u"servidor"_s);
                file.setValue(u"config/banco"_s, configured);
            }
        }
        const shell::AppSettings settings(ini);
        shell::FrmBackup screen(*m_session, settings);
        // Without a configured database, the expected path is a fixed file name in the root
        // folder. The comparison uses native separators, as the box shows them.
        const QString expected = configured.isEmpty() ? root.filePath(u"KESTROVAFB17.FDB"_s) : configured;
        QCOMPARE(child<QLineEdit>(&screen, "edLocalBanco")->text(), QDir::toNativeSeparators(expected));
    }

    // A counter is a whole number: the box refuses anything else as it is typed.
    void postCounterTakesDigitsOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Characters are filtered one by one as typed: "12,5" loses the comma and shows "125", and
        // "1E3" loses the E and shows "13".
        QTest::newRow("decimal comma") << u"12,5"_s << u"125"_s;
        QTest::newRow("minus sign") << u"-5"_s << u"5"_s;
        QTest::newRow("letters") << u"ABC"_s << QString();
        QTest::newRow("exponent") << u"1E3"_s << u"13"_s;
        QTest::newRow("whole number") << u"40"_s << u"40"_s;
    }
    void postCounterTakesDigitsOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        shell::FrmPosto screen(*m_session);
        screen.show();
        auto *numeracao = child<QLineEdit>(&screen, "edNumeracao");
        // The box is cleared first because it opens holding the loaded post's counter.
        numeracao->clear();
        QTest::keyClicks(numeracao, typed);
        QCOMPARE(numeracao->text(), shown);
    }

    // Saving a post must not rewind the requisition counter that the reception raises meanwhile.
    void postCounterNotRewound_data()
    {
        QTest::addColumn<QString>("numeracao"); // typed into "Numeração"; empty: left alone
        QTest::addColumn<bool>("raised");      // the reception takes a number while the post is open
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("counter");      // CO_PACIENT afterwards
        QTest::addColumn<QString>("name");     // NO_POSTO afterwards
        QTest::newRow("saving the name wrote back the counter read at load")
            << QString() << true << QString() << 11 << u"ALFA NOVO"_s;
        QTest::newRow("Numeração changed here after the reception raised it is refused")
            << u"50"_s << true << u"A numeração do posto foi alterada por outra estação. Recarregue o posto."_s << 11
            << u"ALFA"_s;
        QTest::newRow("Numeração changed with nobody else moving it is written")
            << u"50"_s << false << QString() << 50 << u"ALFA NOVO"_s;
    }
    void postCounterNotRewound()
    {
        QFETCH(QString, numeracao);
        QFETCH(bool, raised);
        QFETCH(QString, message);
        QFETCH(int, counter);
        QFETCH(QString, name);
        db().exec(u"delete from posto"_s);
        // The single post AL starts with counter 10, so one number taken by the reception raises
        // it to 11.
        db().exec(u"insert into posto (co_posto, no_posto, co_pacient, codposto) values ('AL', 'ALFA', 10, 1)"_s);

        shell::FrmPosto screen(*m_session);
        screen.show();
        auto *descricao = child<QLineEdit>(&screen, "edDescricao");
        // The name is always changed, so every row performs a real save.
        descricao->clear();
        QTest::keyClicks(descricao, u"ALFA NOVO"_s);
        if (!numeracao.isEmpty()) {
            child<QLineEdit>(&screen, "edNumeracao")->clear();
            QTest::keyClicks(child<QLineEdit>(&screen, "edNumeracao"), numeracao);
        }
        if (raised)
            QCOMPARE(data::nextPostNumber(db(), u"AL"_s), qint64(11));
        child<QPushButton>(&screen, "btnGravar")->click();

        QCOMPARE(m_dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // In the refused row the stored counter stays at the reception's 11 and the new name is
        // not written either.
        QCOMPARE(db().scalarInt(u"select cast(co_pacient as integer) from posto"_s), qint64(counter));
        QCOMPARE(db().scalar(u"select no_posto from posto"_s).toString(), name);
        // After every outcome, saved or refused, the box shows the stored counter again, so a
        // refusal reloads it.
        QCOMPARE(child<QLineEdit>(&screen, "edNumeracao")->text(), QString::number(counter));
    }

    // After an edit the list is saved and sorted again; moving on must reach the post aimed at.
    void postNavigationAfterEdit_data()
    {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("move"); // a button, or "row:<n>" for a click on the list
        QTest::addColumn<QString>("landsOn");
        QTest::newRow("Próximo after renaming to the end skipped a post")
            << 0 << u"ZETA"_s << u"btnProximo"_s << u"BETA"_s;
        QTest::newRow("Anterior after renaming to the start landed on the wrong post")
            << 2 << u"AAA"_s << u"btnAnterior"_s << u"BETA"_s;
        QTest::newRow("a click on another post after renaming landed on the renamed one")
            << 0 << u"ZETA"_s << u"row:2"_s << u"CENTRO"_s;
    }
    void postNavigationAfterEdit()
    {
        QFETCH(int, startRow);
        QFETCH(QString, newName);
        QFETCH(QString, move);
        QFETCH(QString, landsOn);
        db().exec(u"delete from posto"_s);
        // Creates ALFA, BETA and CENTRO with codes AL, BE, CE and numbers 1 to 3, all with counter
        // 0.
        int number = 1;
        for (const QString &post : {u"ALFA"_s, u"BETA"_s, u"CENTRO"_s})
            db().exec(u"insert into posto (co_posto, no_posto, co_pacient, codposto) values (:c, :n, 0, :p)"_s,
                      {{u"c"_s, post.left(2)}, {u"n"_s, post}, {u"p"_s, number++}});

        shell::FrmPosto screen(*m_session);
        screen.show();
        // Waiting for the window to be exposed makes sure the grid has laid out its rows before
        // any click uses visualRect.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *grid = child<QTableView>(&screen, "gridPostos");
        clickRow(grid, startRow);
        auto *descricao = child<QLineEdit>(&screen, "edDescricao");
        // Column 1 of the grid is the post's name, which the description box must mirror.
        QCOMPARE(descricao->text(), grid->model()->index(startRow, 1).data().toString());
        descricao->clear();
        QTest::keyClicks(descricao, newName);
        // "row:2" is parsed with mid(4) into row 2, the row index from before the rename.
        if (move.startsWith(u"row:"_s))
            clickRow(grid, move.mid(4).toInt());
        else
            child<QPushButton>(&screen, qPrintable(move))->click();

        // Moving away saves the edit with no message and no question.
        QCOMPARE(m_dialogs.texts(), QStringList());
        // The renamed post must be stored exactly once, which proves the save happened and created
        // no duplicate.
        QCOMPARE(db().scalarInt(u"select count(*) from posto where no_posto = :n"_s, {{u"n"_s, newName}}), qint64(1));
        // Worked case: ALFA renamed ZETA re-sorts the list to BETA, CENTRO, ZETA. "Next" from the
        // edited post must still reach BETA, not CENTRO.
        QCOMPARE(descricao->text(), landsOn);
        // The grid's current row must show the same post as the edit box, not just the right text
        // in the box.
        QCOMPARE(grid->model()->index(grid->currentIndex().row(), 1).data().toString(), landsOn);
    }

    // "R G L A B": the patient counter keeps the numbers handed out while the screen was open.
    void rglab_data()
    {
        QTest::addColumn<QString>("typed"); // "RGLAB" as typed; "-": left as loaded
        QTest::addColumn<bool>("raised");   // a new patient takes a number while the screen is open
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("counter"); // CODLAB afterwards, and shown
        const QString moved = u"O RGLAB foi alterado por outra estação. Recarregue o RGLAB."_s;
        // An empty box is refused as incomplete and the counter keeps its loaded 100.
        QTest::newRow("incomplete record refused") << QString() << false
                                                   << u"Não posso gravar um registro incompleto!"_s << 100;
        QTest::newRow("saving unchanged wrote back the counter read at load") << u"-"_s << true << QString() << 101;
        QTest::newRow("changed here after a new patient is refused") << u"500"_s << true << moved << 101;
        QTest::newRow("changed with nobody else moving it is written") << u"500"_s << false << QString() << 500;
    }
    void rglab()
    {
        QFETCH(QString, typed);
        QFETCH(bool, raised);
        QFETCH(QString, message);
        QFETCH(int, counter);
        // Starts from a known counter of 100 and no network code, so a successful save visibly
        // fills CODNET.
        db().exec(u"update codigos set codlab = 100, codnet = null"_s);

        shell::FrmRglab screen(*m_session);
        screen.show();
        auto *rglab = child<QLineEdit>(&screen, "edRglab");
        QCOMPARE(rglab->text(), u"100"_s);
        if (typed != u"-"_s) {
            rglab->clear();
            QTest::keyClicks(rglab, typed);
        }
        // Takes the next patient number directly, raising the stored counter to 101 while the
        // screen still shows 100.
        if (raised)
            QCOMPARE(data::nextCounter(db(), data::Counter::CodLab), qint64(101));
        child<QPushButton>(&screen, "btnGravar")->click();

        QCOMPARE(m_dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(db().scalarInt(u"select codlab from codigos"_s), qint64(counter));
        // A successful save shows the stored counter and also writes the session's 0001 as CODNET.
        if (message.isEmpty()) {
            QCOMPARE(rglab->text(), QString::number(counter));
            QCOMPARE(db().scalar(u"select codnet from codigos"_s).toString(), u"0001"_s);
        } else if (typed != QString()) {
            QCOMPARE(rglab->text(), QString::number(counter)); // reloaded
        }
    }

    // "Nova Assinatura": the row takes the name shown when the box closes, and CODNET.
    void newSignature_data()
    {
        QTest::addColumn<QString>("nameBefore"); // typed before the picture
        QTest::addColumn<QString>("nameAfter");  // typed after it; empty: none
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QStringList>("rows"); // "DESCRICAO|CODNET|ATIVO"
        QTest::newRow("name typed before the picture") << u"ANA"_s << QString() << true
                                                       << QStringList{u"ANA|0001|N"_s};
        QTest::newRow("name changed after the picture was lost") << u"ANA"_s << u"ANA MARIA"_s << true
                                                                 << QStringList{u"ANA MARIA|0001|N"_s};
        QTest::newRow("closed without a picture adds nothing") << u"ANA"_s << QString() << false << QStringList();
    }
    void newSignature()
    {
        QFETCH(QString, nameBefore);
        QFETCH(QString, nameAfter);
        QFETCH(bool, picture);
        QFETCH(QStringList, rows);
        // With the table empty, every row found afterwards was created by this test.
        db().exec(u"delete from assinatura"_s);
        const QString file = writePicture(u"assinatura.png"_s, Qt::darkBlue);

        shell::Frmconfig screen(*m_session, m_fixture->folder());
        screen.show();
        child<QTabWidget>(&screen, "tabs")->setCurrentIndex(3);
        child<QPushButton>(&screen, "btnNovaAssinatura")->click();
        auto *descricao = child<QLineEdit>(&screen, "edNovaDescricao");
        // The panel opens with a default name that the test must replace.
        QCOMPARE(descricao->text(), u"NOVA ASSINATURA"_s);
        descricao->clear();
        QTest::keyClicks(descricao, nameBefore);
        if (picture) {
            m_dialogs.chooseFile(file);
            child<QPushButton>(&screen, "btnNovaArquivo")->click();
        }
        if (!nameAfter.isEmpty()) {
            descricao->clear();
            QTest::keyClicks(descricao, nameAfter);
        }
        // Closing the panel is what stores the row, using the name in the box at that moment.
        child<QToolButton>(&screen, "btnFecharNova")->click();

        QCOMPARE(m_dialogs.texts(), QStringList());
        const data::Rows stored = db().query(u"select descricao, codnet, ativo, arquivo from assinatura"_s);
        QStringList found;
        for (int i = 0; i < stored.size(); ++i) {
            found << stored.text(i, u"DESCRICAO"_s) + u'|' + stored.text(i, u"CODNET"_s) + u'|'
                    + stored.text(i, u"ATIVO"_s);
            // Every stored row must point at the picked picture file.
            QCOMPARE(stored.text(i, u"ARQUIVO"_s), file);
        }
        QCOMPARE(found, rows);
        // The panel must hide once it is closed, whether or not a row was added.
        QVERIFY(!child<QWidget>(&screen, "pnlNovaAssinatura")->isVisible());
    }

    void deleteSignature_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("left");
        // The confirmation text is exact, and it counts as one of the dialog texts.
        const QString question = u"Deseja excluir o exame BRUNO ?"_s;
        QTest::newRow("Sim deletes and says so")
            << true << QStringList{question, u"Excluido BRUNO com sucesso!"_s} << QStringList{u"ANA"_s};
        QTest::newRow("Não keeps the signature") << false << QStringList{question} << QStringList{u"ANA"_s, u"BRUNO"_s};
    }
    void deleteSignature()
    {
        QFETCH(bool, answer);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, left);
        // Two signatures with no picture, neither active, so the list is ANA, BRUNO.
        shell::SignatureStore store(db());
        for (const QString &name : {u"ANA"_s, u"BRUNO"_s})
            store.add(name, QString(), u"0001"_s);
        shell::Frmconfig screen(*m_session, m_fixture->folder());
        screen.show();
        // Row 1 is BRUNO under that order.
        child<QTableView>(&screen, "gridAssinaturas")->selectRow(1);
        // The queued answer is consumed by the confirmation question asked on the click.
        m_dialogs.answer(answer);
        child<QPushButton>(&screen, "btnExcluirAssinatura")->click();
        QCOMPARE(m_dialogs.texts(), messages);
        QStringList names;
        // The remaining names are read back through the store, in its list order.
        const data::Rows rows = store.list();
        for (int i = 0; i < rows.size(); ++i)
            names << rows.text(i, u"DESCRICAO"_s);
        QCOMPARE(names, left);
    }

    // The picture follows the current signature however the user moves to it.
    void signaturePictureFollowsCurrentRow_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("a click") << false;
        QTest::newRow("the Down key left the previous picture") << true;
    }
    void signaturePictureFollowsCurrentRow()
    {
        QFETCH(bool, byKeyboard);
        shell::SignatureStore store(db());
        // Each signature gets a solid-colour picture, so the shown picture can be identified by
        // one pixel.
        store.add(u"ANA"_s, writePicture(u"ana.png"_s, Qt::red), u"0001"_s);
        store.add(u"BRUNO"_s, writePicture(u"bruno.png"_s, Qt::blue), u"0001"_s);
        shell::Frmconfig screen(*m_session, m_fixture->folder());
        screen.show();
        child<QTabWidget>(&screen, "tabs")->setCurrentIndex(3);
        auto *grid = child<QTableView>(&screen, "gridAssinaturas");
        QTRY_VERIFY(grid->viewport()->isVisible());
        // The first click makes ANA current, so its red picture is the baseline.
        clickRow(grid, 0);
        auto *picture = child<QLabel>(&screen, "imgAssinatura");
        QCOMPARE(centreColour(picture), QColor(Qt::red));
        if (byKeyboard) {
            grid->setFocus();
            // The Down key moves the current row without any mouse event, so the picture must
            // follow the current row, not only clicks.
            QTest::keyClick(grid, Qt::Key_Down);
        } else {
            clickRow(grid, 1);
        }
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(centreColour(picture), QColor(Qt::blue));
        QCOMPARE(m_dialogs.texts(), QStringList());
    }

    // "Logomarca" stores the picture with the network code at once, even on an empty table.
    void logoStoredWithNetworkCode_data()
    {
        QTest::addColumn<bool>("emptyTable");
        QTest::addColumn<bool>("logoUsed"); // "Usar Logomarca"
        QTest::addColumn<bool>("stored");
        // The laboratory row exists here, so the logo button must also write the typed network
        // code.
        QTest::newRow("the network code was not stored with the logo") << false << true << true;
        QTest::newRow("empty table showed a logo that was never saved") << true << true << true;
        QTest::newRow("empty table with the logo unused shows none") << true << false << false;
    }
    void logoStoredWithNetworkCode()
    {
        QFETCH(bool, emptyTable);
        QFETCH(bool, logoUsed);
        QFETCH(bool, stored);
        // Deleting the laboratory row makes the logo button create the row instead of updating it.
        if (emptyTable)
            db().exec(u"delete from laborato"_s);
        const QString file = writePicture(u"logo.png"_s, Qt::darkGreen);
        shell::Frmconfig screen(*m_session, m_fixture->folder());
        screen.show();
        // The fields are set but the save button is never pressed, so anything stored comes from
        // the logo button alone.
        child<QLineEdit>(&screen, "edCODNET")->setText(u"7777"_s);
        child<QLineEdit>(&screen, "edTITULO1")->setText(u"LAB TESTE"_s);
        child<QCheckBox>(&screen, "ckUSAR_LOGOMARCA")->setChecked(logoUsed);
        m_dialogs.chooseFile(file);
        child<QPushButton>(&screen, "btnLogomarca")->click();

        QCOMPARE(m_dialogs.texts(), QStringList());
        const data::Rows row = db().query(u"select codnet, logomarca from laborato"_s);
        // Even on an empty table, exactly one laboratory row must exist afterwards, holding the
        // typed code.
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.text(0, u"CODNET"_s), u"7777"_s);
        QCOMPARE(row.text(0, u"LOGOMARCA"_s), stored ? file : QString());
        // With the logo unused, the label must show no picture, so the screen does not show a logo
        // that is not stored.
        QCOMPARE(child<QLabel>(&screen, "imgLogomarca")->pixmap().isNull(), !stored);
    }

private:
    // One left click at the centre of column 0, in viewport coordinates.
    static void clickRow(QTableView *grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
    }

    // Writes a 60 by 30 picture of one colour into the fixture folder and returns its path.
    QString writePicture(const QString &name, Qt::GlobalColor colour)
    {
        const QString file = QDir(m_fixture->folder()).filePath(name);
        QImage image(60, 30, QImage::Format_RGB32);
        image.fill(colour);
        // qFatal aborts the run, because QVERIFY cannot be used in a function that returns a
        // value.
        if (!image.save(file))
            qFatal("could not write %s", qPrintable(file));
        return file;
    }

    // Reads the middle pixel of the label's picture. A missing picture gives an invalid QColor,
    // which never equals a real colour, so the comparison fails.
    static QColor centreColour(const QLabel *label)
    {
        const QImage image = label->pixmap().toImage();
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestConfigScreens)
#include "tst_configscreens.moc"

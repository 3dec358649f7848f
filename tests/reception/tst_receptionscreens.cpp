#include "ReceptionFixture.h"
#include "ScreenTestHelpers.h"

#include "reception/ui/FrmCadastro.h"
#include "reception/ui/FrmCadastroVisual.h"

#include "session/ui/ScreenRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace reception;

// The reception's screens driven as a user would.
class TestReceptionScreens : public QObject
{
    Q_OBJECT

    static QWidget *focused() { return QApplication::focusWidget(); }

    // Leaves a box with Tab and waits for whatever the leaving moved.
    static void tabOut(QWidget *from)
    {
        QTest::keyClick(from, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Types text key by key, letters outside ASCII too.
    static void type(QWidget *into, const QString &text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, into, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

private slots:
    void registrationByKeyboard_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("crm");
        QTest::addColumn<QString>("stopsAt"); // the box the focus stays in, or empty
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("saved");
        const QStringList savedAndExams{u"Em construção"_qs}; // FrmPedidosIncluir is opened after saving
        QTest::newRow("new patient registered") << u"f"_qs << u"15061980"_qs << u"1234"_qs << QString()
                                                << savedAndExams << true;
        QTest::newRow("lower-case m accepted") << u"m"_qs << u"01012025"_qs << u"1234"_qs << QString()
                                               << savedAndExams << true;
        QTest::newRow("other sex letter refused") << u"x"_qs << QString() << u"1234"_qs << u"edSEXO"_qs
                                                  << QStringList{u"Código para sexo inválido!"_qs,
                                                                 u"Código para sexo inválido!"_qs}
                                                  << false;
        QTest::newRow("empty sex refused") << QString() << QString() << u"1234"_qs << u"edSEXO"_qs
                                           << QStringList{u"Preenchimento do sexo é obrigatório!"_qs,
                                                          u"Cadastro incompleto ou inválido!"_qs}
                                           << false;
        QTest::newRow("empty birth date refused") << u"F"_qs << QString() << u"1234"_qs << u"edDATA_NASC"_qs
                                                  << QStringList{u"Data de nascimento inválida!"_qs} + savedAndExams
                                                  << true;
        QTest::newRow("birth date in the future refused") << u"F"_qs << u"01012999"_qs << u"1234"_qs
                                                          << u"edDATA_NASC"_qs
                                                          << QStringList{u"Data de nascimento inválida!"_qs}
                                                                 + savedAndExams
                                                          << true;
        QTest::newRow("no professional refused") << u"F"_qs << u"15061980"_qs << QString() << QString()
                                                 << QStringList{u"Cadastro incompleto ou inválido!"_qs} << false;
    }
    void registrationByKeyboard()
    {
        QFETCH(QString, sex);
        QFETCH(QString, birth);
        QFETCH(QString, crm);
        QFETCH(QString, stopsAt);
        QFETCH(QStringList, messages);
        QFETCH(bool, saved);
        ReceptionFixture f;
        f.db().exec(u"insert into convenio (c_conv, nome, fatura) values ('001', 'PARTICULAR', 'N')"_qs);
        f.db().exec(u"update posto set codposto = 4"_qs);
        session::ScreenRegistry registry;
        FrmCadastro screen(f.session, RegistrationKind::Incluir,
                           RegistrationService(f.session).prepareNewPerson(false), &registry, nullptr);
        QCOMPARE(screen.objectName(), u"FrmCadastroIncluir"_qs);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto *post = child<QComboBox>(&screen, "cbLAB");
        auto *name = child<QLineEdit>(&screen, "edNOME");
        auto *sexBox = child<QLineEdit>(&screen, "edSEXO");
        auto *birthBox = child<QLineEdit>(&screen, "edDATA_NASC");
        QTRY_COMPARE(focused(), post);

        QTest::keyClick(post, Qt::Key_Down);
        tabOut(post);
        QTRY_COMPARE(focused(), name);
        QCOMPARE(child<QLineEdit>(&screen, "edCODIGO_INT")->text(), u"001-0000000001"_qs);
        QCOMPARE(child<QLineEdit>(&screen, "edC_PACIENTE")->text(), u"0000000001"_qs);
        // The first person of the laboratory, completed with post number 4.
        QCOMPARE(child<QLineEdit>(&screen, "edPACIENTE")->text(), u"0001400001"_qs);

        type(name, u"maria josé"_qs);
        QCOMPARE(name->text(), u"MARIA JOSÉ"_qs);
        tabOut(name);
        QTRY_COMPARE(focused(), sexBox);
        QTest::keyClicks(sexBox, sex);
        tabOut(sexBox);
        if (stopsAt == u"edSEXO"_qs) {
            QTRY_COMPARE(focused(), sexBox);
        } else {
            QTRY_COMPARE(focused(), birthBox);
            QTest::keyClicks(birthBox, birth);
            tabOut(birthBox);
            if (stopsAt == u"edDATA_NASC"_qs)
                QTRY_COMPARE(focused(), birthBox);
            else
                QCOMPARE(child<QLineEdit>(&screen, "edIDADE")->text().isEmpty(), false);
        }
        QCOMPARE(child<QLineEdit>(&screen, "edDT_ULTMEST")->isEnabled(), sex != u"m"_qs);
        QTest::keyClicks(child<QLineEdit>(&screen, "edCRM"), crm);
        QTest::keyClicks(child<QLineEdit>(&screen, "edC_CONV"), u"001"_qs);
        if (stopsAt.isEmpty()) {
            auto *phone = child<QLineEdit>(&screen, "edFONE");
            phone->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(focused(), phone);
            QTest::keyClicks(phone, u"31987654321"_qs);
        }
        QTest::mouseClick(child<QPushButton>(&screen, "btnGravar"), Qt::LeftButton);

        QCOMPARE(f.dialogs.texts(), messages);
        QCOMPARE(child<QPushButton>(&screen, "btnExames")->isVisible(), saved);
        const data::Rows rows = f.db().query(u"select * from paciente"_qs);
        QCOMPARE(rows.size(), saved ? 1 : 0);
        QCOMPARE(f.count(u"select count(*) from logs where atividade = 'Inclusão do Paciente: MARIA JOSÉ'"_qs),
                 saved ? 1 : 0);
        if (!saved)
            return;
        QCOMPARE(rows.text(0, u"CODIGO_INT"_qs), u"001-0000000001"_qs);
        QCOMPARE(rows.text(0, u"PACIENTE"_qs), u"0001400001"_qs);
        QCOMPARE(rows.text(0, u"SEXO"_qs), sex.toUpper());
        QCOMPARE(rows.text(0, u"FONE"_qs), stopsAt.isEmpty() ? u"(319)87654-321"_qs : QString());
        QCOMPARE(rows.text(0, u"FATURADO"_qs), u"N"_qs);
        QCOMPARE(rows.text(0, u"SENHA"_qs).size(), 6);
        QCOMPARE(rows.text(0, u"NO_USUARIO"_qs), u"ANA"_qs);
        // A second save posts changes to the same row and takes no new number.
        QTest::mouseClick(child<QPushButton>(&screen, "btnGravar"), Qt::LeftButton);
        QCOMPARE(f.count(u"select count(*) from paciente"_qs), 1);
        QCOMPARE(f.count(u"select co_pacient from posto"_qs), 1);
    }

    // Leaving "Posto" again on a new row consumes another number; a stored row keeps its code.
    void postLeftTwice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("counter");
        QTest::newRow("new row: each exit consumes a number") << int(RegistrationKind::Incluir) << u"001-0000000002"_qs << 2;
        QTest::newRow("edited row keeps its code") << int(RegistrationKind::Editar) << u"001-0000000009"_qs << 0;
    }
    void postLeftTwice()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(int, counter);
        ReceptionFixture f;
        f.db().exec(u"insert into posto (co_posto, co_pacient, codposto) values ('002', 0, 2)"_qs);
        f.addRequisition(u"001-0000000009"_qs, u"0001100001"_qs, QDate(2025, 1, 1));
        RegistrationService service(f.session);
        const Record record = RegistrationKind(kind) == RegistrationKind::Editar ? service.read(u"001-0000000009"_qs)
                                                                                  : service.prepareNewPerson(false);
        FrmCadastro screen(f.session, RegistrationKind(kind), record, nullptr);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto *post = child<QComboBox>(&screen, "cbLAB");
        QTRY_COMPARE(focused(), post);
        post->setCurrentText(u"001"_qs);
        tabOut(post);
        QTRY_VERIFY(focused() != post);
        post->setFocus();
        QTRY_COMPARE(focused(), post);
        tabOut(post);
        QTRY_VERIFY(focused() != post);
        QCOMPARE(child<QLineEdit>(&screen, "edCODIGO_INT")->text(), code);
        QCOMPARE(f.count(u"select co_pacient from posto where co_posto = '001'"_qs), counter);
    }

    void requisitionList()
    {
        ReceptionFixture f(false);
        f.addRequisition(u"001-0000000001"_qs, u"0001X00001"_qs, QDate(2025, 1, 1), {{u"NOME"_qs, u"BRUNO"_qs}});
        f.addRequisition(u"001-0000000002"_qs, u"0001X00002"_qs, QDate(2025, 1, 2), {{u"NOME"_qs, u"ANA"_qs}});
        f.addRequisition(u"001-0000000003"_qs, u"0001X00003"_qs, QDate(2025, 1, 3), {{u"NOME"_qs, u"CARLA"_qs}});
        f.addExam(u"001-0000000003"_qs, u"GLI"_qs, 1);
        f.addExam(u"001-0000000003"_qs, u"HEM"_qs, 1);
        session::ScreenRegistry registry;
        FrmCadastroVisual screen(f.session, registry);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *grid = child<QTableView>(&screen, "gridRequisicoes");
        QTRY_COMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->index(0, 3).data().toString(), u"ANA"_qs);

        QTest::keyClicks(child<QLineEdit>(&screen, "edLocalizar"), u"CA"_qs);
        QCOMPARE(screen.currentCode(), u"001-0000000003"_qs);
        QCOMPARE(child<QPlainTextEdit>(&screen, "memoExames")->toPlainText(),
                 u"Exames solicitados para o paciente (CARLA)  - EXAME GLI - EXAME HEM."_qs);
        // "ca" does not match: letter case counts.
        child<QLineEdit>(&screen, "edLocalizar")->clear();
        grid->selectRow(0);
        QTest::keyClicks(child<QLineEdit>(&screen, "edLocalizar"), u"ca"_qs);
        QCOMPARE(screen.currentCode(), u"001-0000000002"_qs);

        // "Código" orders by the requisition code.
        child<QCheckBox>(&screen, "chkCodigo")->click();
        QCOMPARE(child<QCheckBox>(&screen, "chkPaciente")->isChecked(), false);
        QCOMPARE(grid->model()->index(0, 3).data().toString(), u"BRUNO"_qs);
        QCOMPARE(child<QLineEdit>(&screen, "edLocalizar")->text(), QString());

        // Payment needs FATURAMENTO.
        grid->selectRow(0);
        screen.confirmarPagamento();
        QCOMPARE(f.dialogs.lastText(), u"Usuário não autorizado a liberar financeiro!"_qs);
        QCOMPARE(f.count(u"select count(*) from caixa"_qs), 0);
    }

    void repetitionFromTheList()
    {
        ReceptionFixture f;
        f.addRequisition(u"001-0000000001"_qs, u"0001X00001"_qs, QDate(2025, 1, 1));
        f.addExam(u"001-0000000001"_qs, u"GLI"_qs, 2);
        f.db().exec(u"update posto set co_pacient = 1"_qs);
        session::ScreenRegistry registry;
        FrmCadastroVisual screen(f.session, registry);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        child<QTableView>(&screen, "gridRequisicoes")->selectRow(0);
        QString repeatScreen;
        whenModalOpens([&](QWidget *box) {
            QCOMPARE(box->objectName(), u"boxRepetir"_qs);
            QCOMPARE(child<QTableView>(box, "gridExames")->model()->rowCount(), 1);
            // The registration of the new requisition opens next.
            whenModalOpens([&](QWidget *registration) {
                repeatScreen = registration->objectName() + u" "_qs
                    + child<QLineEdit>(registration, "edCODIGO_INT")->text();
                child<QPushButton>(registration, "btnSair")->click();
            });
            child<QPushButton>(box, "btnAcao")->click();
        });
        screen.repetir();
        QCOMPARE(repeatScreen, u"FrmCadastroRepete 001-0000000002"_qs);
        QCOMPARE(f.count(u"select count(*) from resultdia where codigo_int = '001-0000000002'"_qs), 1);
        QTRY_COMPARE(child<QTableView>(&screen, "gridRequisicoes")->model()->rowCount(), 2);
    }
};

QTEST_MAIN(TestReceptionScreens)
#include "tst_receptionscreens.moc"

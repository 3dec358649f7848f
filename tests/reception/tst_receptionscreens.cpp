/*
 * Exercises the reception's dialogs as a user would: the patient registration FrmCadastro in its
 * kinds, the requisition list FrmCadastroVisual, the client list, the plan and professional
 * pickers and the quick registration forms. Each test seeds a ReceptionFixture database, builds a
 * screen, waits for it to be shown or active, then drives it by keys, clicks or direct calls, and
 * checks focus, widget text, the fixture's recorded dialog texts and the rows written. Nested
 * modal screens are handled through whenModalOpens, whose callback receives the modal widget and
 * acts on it while the opener's click runs. Focus checks use QTRY because leaving a box can run
 * lookups and dialogs.
 */
#include "ReceptionFixture.h"
#include "ScreenTestHelpers.h"

#include "reception/ui/FrmCadastro.h"
#include "reception/ui/FrmCadastroVisual.h"
#include "reception/ui/FrmListaClientes.h"
#include "reception/ui/Pickers.h"
#include "reception/ui/QuickRegistrations.h"

#include "session/ui/ScreenRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include "common/ui/FormFit.h"

using namespace reception;

// The reception's screens driven as a user would.
class TestReceptionScreens : public QObject
{
    Q_OBJECT

    static QWidget *focused() { return QApplication::focusWidget(); }

    // Leaves a box with Tab and waits for whatever the leaving moved.
    static void tabOut(QWidget *from)
    {
        // Tab leaves the box, and processEvents lets queued work run before the caller checks
        // focus or text.
        QTest::keyClick(from, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Types text key by key, letters outside ASCII too.
    static void type(QWidget *into, const QString &text)
    {
        // Each character is sent as text with Key_unknown, so accented letters reach the box as
        // typed instead of through a key mapping.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, into, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // A stored requisition that saves as it is: its professional and plan registered.
    static void addCompleteRequisition(ReceptionFixture &f)
    {
        // Registers the professional and plan the requisition refers to, so saving it passes the
        // lookups.
        f.db().exec(u"insert into medico (c_medi, nome) values ('1234', 'DRA ANA')"_qs);
        f.db().exec(u"insert into convenio (c_conv, nome) values ('001', 'PARTICULAR')"_qs);
        f.addRequisition(u"001-0000000005"_qs, u"0001X00001"_qs, QDate(2025, 1, 1),
                         {{u"SEXO"_qs, u"F"_qs}, {u"CRM"_qs, u"1234"_qs}, {u"C_CONV"_qs, u"001"_qs}});
    }

    static void addFourPlans(ReceptionFixture &f)
    {
        // Each entry is a three-character code, a space and the name, split with left(3) and
        // mid(4).
        for (const char *plan : {"001 UNIMED", "002 AMIL", "003 BRADESCO", "004 UNIBANCO SAUDE"})
            f.db().exec(u"insert into convenio (c_conv, nome) values (:c, :n)"_qs,
                        {{u"c"_qs, QString::fromLatin1(plan).left(3)}, {u"n"_qs, QString::fromLatin1(plan).mid(4)}});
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
        // Last message of every saved row; the registry below holds no screens, and the exams
        // screen opened after saving answers with this notice.
        const QStringList savedAndExams{u"Em construção: FrmPedidosIncluir"_qs}; // opened after saving
        QTest::newRow("new patient registered") << u"f"_qs << u"15061980"_qs << u"1234"_qs << QString()
                                                << savedAndExams << true;
        QTest::newRow("lower-case m accepted") << u"m"_qs << u"01012025"_qs << u"1234"_qs << QString()
                                               << savedAndExams << true;
        // An invalid sex letter is reported twice, on leaving the box and again on saving, and
        // nothing is stored.
        QTest::newRow("other sex letter refused") << u"x"_qs << QString() << u"1234"_qs << u"edSEXO"_qs
                                                  << QStringList{u"Código para sexo inválido!"_qs,
                                                                 u"Código para sexo inválido!"_qs}
                                                  << false;
        // An empty sex gives the required-field message on leaving, then the general refusal on
        // saving.
        QTest::newRow("empty sex refused") << QString() << QString() << u"1234"_qs << u"edSEXO"_qs
                                           << QStringList{u"Preenchimento do sexo é obrigatório!"_qs,
                                                          u"Cadastro incompleto ou inválido!"_qs}
                                           << false;
        // A missing or future birth date is reported on leaving, but the registration still saves.
        QTest::newRow("empty birth date refused") << u"F"_qs << QString() << u"1234"_qs << u"edDATA_NASC"_qs
                                                  << QStringList{u"Data de nascimento inválida!"_qs} + savedAndExams
                                                  << true;
        QTest::newRow("birth date in the future refused") << u"F"_qs << u"01012999"_qs << u"1234"_qs
                                                          << u"edDATA_NASC"_qs
                                                          << QStringList{u"Data de nascimento inválida!"_qs}
                                                                 + savedAndExams
                                                          << true;
        // Without a professional only the save itself is refused.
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
        // Plan 001 is stored with fatura N, which the saved row's FATURADO must carry.
        f.db().exec(u"insert into convenio (c_conv, nome, fatura) values ('001', 'PARTICULAR', 'N')"_qs);
        f.db().exec(u"insert into medico (c_medi, nome) values ('1234', 'DRA ANA')"_qs);
        f.db().exec(u"update posto set codposto = 4"_qs);
        // The program's registry, without the ordering screens yet.
        session::ScreenRegistry screens;
        f.session.setScreens(&screens);
        FrmCadastro screen(f.session, RegistrationKind::Incluir,
                           RegistrationService(f.session).prepareNewPerson(false));
        // The Incluir kind gives the object name FrmCadastroIncluir.
        QCOMPARE(screen.objectName(), u"FrmCadastroIncluir"_qs);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto *post = child<QComboBox>(&screen, "cbLAB");
        auto *name = child<QLineEdit>(&screen, "edNOME");
        auto *sexBox = child<QLineEdit>(&screen, "edSEXO");
        auto *birthBox = child<QLineEdit>(&screen, "edDATA_NASC");
        // Focus starts in the post combo; choosing a post with Down and leaving it draws the
        // requisition and patient codes checked next.
        QTRY_COMPARE(focused(), post);

        QTest::keyClick(post, Qt::Key_Down);
        tabOut(post);
        QTRY_COMPARE(focused(), name);
        QCOMPARE(child<QLineEdit>(&screen, "edCODIGO_INT")->text(), u"001-0000000001"_qs);
        QCOMPARE(child<QLineEdit>(&screen, "edC_PACIENTE")->text(), u"0000000001"_qs);
        // The first person of the laboratory, completed with post number 4.
        QCOMPARE(child<QLineEdit>(&screen, "edPACIENTE")->text(), u"0001400001"_qs);

        // A lower-case accented name is shown upper-cased.
        type(name, u"maria josé"_qs);
        QCOMPARE(name->text(), u"MARIA JOSÉ"_qs);
        tabOut(name);
        QTRY_COMPARE(focused(), sexBox);
        QTest::keyClicks(sexBox, sex);
        tabOut(sexBox);
        // Where the row expects focus to stay, leaving the box must not move it; otherwise the
        // birth date is typed, and a valid one fills edIDADE.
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
        // The last-menstruation box is disabled only for the m row; every other sex value, empty
        // and invalid ones included, leaves it enabled.
        QCOMPARE(child<QLineEdit>(&screen, "edDT_ULTMEST")->isEnabled(), sex != u"m"_qs);
        QTest::keyClicks(child<QLineEdit>(&screen, "edCRM"), crm);
        QTest::keyClicks(child<QLineEdit>(&screen, "edC_CONV"), u"001"_qs);
        // Only rows that pass every box reach the phone, focused with a Tab reason; its digits are
        // stored formatted.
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
        // Saved row: the drawn codes, the upper-cased sex, FATURADO from the plan, a six-character
        // SENHA and NO_USUARIO.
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
        // The query reads the post's counter value, which must still be 1 after the second save.
        QCOMPARE(f.count(u"select co_pacient from posto"_qs), 1);
    }

    // Codes typed by hand into "Solicitante" and "Código do Convênio" are looked up on
    // leaving the box, as the pickers would find them; an unknown one is refused there and
    // on saving. A stored row keeps its own code even when its professional is gone.
    void typedCodes_data()
    {
        // kind is a RegistrationKind stored as int for the data table; focusAfterCrm names the
        // widget holding focus after the click into the plan box, and it stays edCRM when the code
        // is refused.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("crm");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("focusAfterCrm"); // where leaving "Solicitante" lands
        QTest::addColumn<QString>("doctorShown");
        QTest::addColumn<QString>("planShown");
        QTest::addColumn<bool>("saved");
        const int incluir = int(RegistrationKind::Incluir);
        const QString opened = u"Em construção: FrmPedidosIncluir"_qs;
        // Refusal texts come from the service, so the rows follow its wording.
        const QString unknownDoctor = RegistrationService::unknownProfessional(u"99999"_qs);
        const QString unknownPlan = RegistrationService::unknownPlan(u"009"_qs);
        QTest::newRow("known codes fill their names")
            << incluir << u"52341"_qs << u"002"_qs << QStringList{opened} << u"edC_CONV"_qs
            << u"ANA PAULA FERREIRA"_qs << u"SAÚDE MAIS"_qs << true;
        // Unknown codes are reported twice, on leaving the box and on saving, and nothing is
        // saved.
        QTest::newRow("unknown professional refused")
            << incluir << u"99999"_qs << u"002"_qs << QStringList{unknownDoctor, unknownDoctor} << u"edCRM"_qs
            << QString() << u"SAÚDE MAIS"_qs << false;
        QTest::newRow("unknown plan refused")
            << incluir << u"52341"_qs << u"009"_qs << QStringList{unknownPlan, unknownPlan} << u"edC_CONV"_qs
            << u"ANA PAULA FERREIRA"_qs << QString() << false;
        // Code 777 has no medico row, yet the stored row keeps it and its stored name on saving,
        // without a message.
        QTest::newRow("stored row keeps a deleted professional's code")
            << int(RegistrationKind::Editar) << u"777"_qs << QString() << QStringList{} << u"edC_CONV"_qs
            << u"DR ANTIGO"_qs << u"SAÚDE MAIS"_qs << true;
        QTest::newRow("stored row takes another known professional")
            << int(RegistrationKind::Editar) << u"52341"_qs << QString() << QStringList{} << u"edC_CONV"_qs
            << u"ANA PAULA FERREIRA"_qs << u"SAÚDE MAIS"_qs << true;
        QTest::newRow("stored row refuses an unknown professional")
            << int(RegistrationKind::Editar) << u"99999"_qs << QString() << QStringList{unknownDoctor, unknownDoctor}
            << u"edCRM"_qs << QString() << u"SAÚDE MAIS"_qs << false;
    }
    void typedCodes()
    {
        QFETCH(int, kind);
        QFETCH(QString, crm);
        QFETCH(QString, plan);
        QFETCH(QStringList, messages);
        QFETCH(QString, focusAfterCrm);
        QFETCH(QString, doctorShown);
        QFETCH(QString, planShown);
        QFETCH(bool, saved);
        ReceptionFixture f;
        f.db().exec(u"insert into medico (c_medi, nome) values ('52341', 'ANA PAULA FERREIRA')"_qs);
        f.db().exec(u"insert into convenio (c_conv, nome, fatura) values ('002', 'SAÚDE MAIS', 'S')"_qs);
        // Stored requisition whose professional 777 has no medico row; the Editar rows start from
        // it.
        f.addRequisition(u"001-0000000005"_qs, u"0001X00001"_qs, QDate(2025, 1, 1),
                         {{u"SEXO"_qs, u"F"_qs}, {u"CRM"_qs, u"777"_qs}, {u"NO_MEDICO"_qs, u"DR ANTIGO"_qs},
                          {u"C_CONV"_qs, u"002"_qs}, {u"D_CONV"_qs, u"SAÚDE MAIS"_qs}});
        session::ScreenRegistry screens;
        f.session.setScreens(&screens);
        RegistrationService service(f.session);
        const bool stored = RegistrationKind(kind) == RegistrationKind::Editar;
        FrmCadastro screen(f.session, RegistrationKind(kind),
                           stored ? service.read(u"001-0000000005"_qs) : service.prepareNewPerson(false));
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto *post = child<QComboBox>(&screen, "cbLAB");
        QTRY_COMPARE(focused(), post);
        // A new row needs a post, a name and a sex before its codes are tried.
        if (!stored) {
            post->setCurrentText(u"001"_qs);
            tabOut(post);
            child<QLineEdit>(&screen, "edNOME")->setText(u"MARIA"_qs);
            child<QLineEdit>(&screen, "edSEXO")->setText(u"F"_qs);
        }
        auto *crmBox = child<QLineEdit>(&screen, "edCRM");
        auto *planBox = child<QLineEdit>(&screen, "edC_CONV");
        crmBox->setFocus();
        QTRY_COMPARE(focused(), crmBox);
        // The existing text is cleared so the typed code replaces the stored one.
        crmBox->clear();
        QTest::keyClicks(crmBox, crm);
        // From "Solicitante" Tab goes by its buttons; the plan box is clicked into.
        QTest::mouseClick(planBox, Qt::LeftButton);
        QTRY_COMPARE(focused()->objectName(), focusAfterCrm);
        QCOMPARE(child<QLineEdit>(&screen, "edNO_MEDICO")->text(), doctorShown);
        // Plan codes are typed only in the Incluir rows; Editar rows keep the stored plan.
        if (!plan.isEmpty()) {
            planBox->setFocus();
            QTRY_COMPARE(focused(), planBox);
            QTest::keyClicks(planBox, plan);
            tabOut(planBox);
        }
        QCOMPARE(child<QLineEdit>(&screen, "edD_CONV")->text(), planShown);
        child<QPushButton>(&screen, "btnGravar")->click();
        QCOMPARE(f.dialogs.texts(), messages);
        // A saved new row adds to the fixture's requisition, giving 2; every other case leaves 1.
        QCOMPARE(f.count(u"select count(*) from paciente"_qs), saved && !stored ? 2 : 1);
        // Newest first, so row 0 is the row just saved or, when nothing was saved, the fixture's
        // row with its 777.
        const data::Rows row = f.db().query(u"select crm, no_medico, c_conv, d_conv from paciente "
                                            "order by id desc"_qs);
        if (saved) {
            QCOMPARE(row.text(0, u"CRM"_qs), crm);
            QCOMPARE(row.text(0, u"NO_MEDICO"_qs), doctorShown);
            QCOMPARE(row.text(0, u"D_CONV"_qs), planShown);
        } else {
            QCOMPARE(row.text(0, u"CRM"_qs), u"777"_qs);
        }
    }

    // The quick registration offers the same councils as the professionals' form and
    // stores the council's code, as that form does.
    void quickProfessionalStoresTheCouncilCode()
    {
        ReceptionFixture f;
        f.db().exec(u"insert into tb_conselho_prof (cd_conselho_prof, ds_conselho_prof) values ('06', 'CRM')"_qs);
        FrmMedico2 quick(f.session);
        quick.show();
        QTest::keyClicks(child<QLineEdit>(&quick, "edC_MEDI"), u"52341"_qs);
        QTest::keyClicks(child<QLineEdit>(&quick, "edNOME"), u"ana paula ferreira"_qs);
        // The combo shows code, dash and name; only the code 06 must be stored.
        child<QComboBox>(&quick, "cbCONSELHO_NOME")->setCurrentText(u"06 - CRM"_qs);
        child<QPushButton>(&quick, "btnGravar")->click();
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(f.db().query(u"select conselho_nome from medico"_qs).text(0, u"CONSELHO_NOME"_qs), u"06"_qs);
    }

    // Names listed as a Portuguese reader expects: accents and cedilla beside their plain
    // letter, letter case set aside; a title click on the name keeps that order.
    void portugueseNameOrder_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("titleClick");
        // Every list is checked with and without a click on its name title.
        for (const char *list : {"requisitions", "clients", "plans", "professionals"}) {
            QTest::newRow(list) << QString::fromLatin1(list) << false;
            QTest::newRow(qPrintable(QString::fromLatin1(list) + u", title click"_qs)) << QString::fromLatin1(list)
                                                                                      << true;
        }
    }
    void portugueseNameOrder()
    {
        QFETCH(QString, list);
        QFETCH(bool, titleClick);
        ReceptionFixture f;
        const QStringList names{u"CREATINOFOSFOQUINASE"_qs, u"CÁLCIO TOTAL"_qs, u"ÁCIDO FÓLICO"_qs, u"BETA"_qs,
                                u"ÇAÚBA"_qs, u"ACIDO URICO"_qs};
        int n = 1;
        for (const QString &name : names) {
            // Codes 001, 002 and so on, zero-padded to three; each name uses the same code for its
            // requisition, plan and professional.
            const QString code = u"%1"_qs.arg(n++, 3, 10, QLatin1Char('0'));
            f.addRequisition(u"001-0000000"_qs + code, u"0001X00"_qs + code, QDate(2025, 1, n), {{u"NOME"_qs, name}});
            // Names are cut to 30 characters for the plan and professional tables.
            f.db().exec(u"insert into convenio (c_conv, nome) values (:c, :n)"_qs, {{u"c"_qs, code}, {u"n"_qs, name.left(30)}});
            f.db().exec(u"insert into medico (c_medi, nome) values (:c, :n)"_qs, {{u"c"_qs, code}, {u"n"_qs, name.left(30)}});
        }
        std::unique_ptr<QDialog> screen;
        QString gridName = u"grid"_qs;
        int nameColumn = 0;
        // Each screen has its own grid name and name column: 3 in the requisition list, 1 in the
        // pickers, 0 in the client list.
        if (list == u"requisitions"_qs) {
            screen = std::make_unique<FrmCadastroVisual>(f.session);
            gridName = u"gridRequisicoes"_qs;
            nameColumn = 3;
        } else if (list == u"clients"_qs) {
            screen = std::make_unique<FrmListaClientes>(f.session);
        } else if (list == u"plans"_qs) {
            screen = std::make_unique<FrmPegaconv>(f.session, u"FrmPegaconvIncluir"_qs);
            nameColumn = 1;
        } else {
            screen = std::make_unique<FrmPegamedico>(f.session, u"FrmPegamedicoIncluir"_qs);
            nameColumn = 1;
        }
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        auto *grid = screen->findChild<QTableView *>(gridName);
        QVERIFY(grid);
        QTRY_COMPARE(grid->model()->rowCount(), names.size());
        if (titleClick)
            grid->horizontalHeader()->sectionClicked(nameColumn);
        QStringList shown;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            shown << grid->model()->index(row, nameColumn).data().toString();
        // Accents and cedilla compare as their plain letters: ÁCIDO FÓLICO precedes ACIDO URICO
        // because F precedes U, and CÁLCIO TOTAL precedes ÇAÚBA because L precedes U;
        // CREATINOFOSFOQUINASE comes after both since R follows A.
        QCOMPARE(shown, (QStringList{u"ÁCIDO FÓLICO"_qs, u"ACIDO URICO"_qs, u"BETA"_qs, u"CÁLCIO TOTAL"_qs,
                                     u"ÇAÚBA"_qs, u"CREATINOFOSFOQUINASE"_qs}));
    }

    // A name pasted longer than its column is cut at the column and the box says so; what
    // is stored carries no space at either end. The e-mail types in lower case.
    void namesCutAndTrimmed_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("told");
        QTest::addColumn<QString>("stored");
        const QString fifty = u"MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQUE"_qs; // 50 letters
        QTest::newRow("fits: nothing said") << fifty << false << fifty;
        QTest::newRow("longer: cut and told") << fifty + u" NETO"_qs << true << fifty;
        // Character 50 of this text is the space before E, so the cut leaves a trailing space that
        // must not be stored: 49 characters remain.
        QTest::newRow("cut at a space: no trailing space stored")
            << u"MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQU E NETO"_qs << true
            << u"MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQU"_qs;
        QTest::newRow("spaces around trimmed") << u"  ANA  "_qs << false << u"ANA"_qs;
    }
    void namesCutAndTrimmed()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, told);
        QFETCH(QString, stored);
        ReceptionFixture f;
        addCompleteRequisition(f);
        FrmCadastro screen(f.session, RegistrationKind::Editar, RegistrationService(f.session).read(u"001-0000000005"_qs));
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // Hides any tooltip left from showing the screen, so the check below sees only one raised
        // by the paste.
        QToolTip::hideText();
        auto *name = child<QLineEdit>(&screen, "edNOME");
        name->selectAll();
        name->insert(pasted); // as a paste does
        // The box keeps at most 50 characters.
        QCOMPARE(name->text().size(), std::min<qsizetype>(pasted.size(), 50));
        // The tooltip must show the cut notice for 50 exactly when text was cut.
        QCOMPARE(QToolTip::isVisible() && QToolTip::text() == common::cutNotice(50), told);
        auto *mail = child<QLineEdit>(&screen, "edEMAIL");
        mail->clear();
        QTest::keyClicks(mail, u"Jose@Exemplo.com"_qs);
        // The e-mail box lowers the typed capitals.
        QCOMPARE(mail->text(), u"jose@exemplo.com"_qs);
        child<QPushButton>(&screen, "btnGravar")->click();
        QCOMPARE(f.dialogs.texts(), QStringList());
        const data::Rows row = f.db().query(u"select nome, email from paciente"_qs);
        QCOMPARE(row.text(0, u"NOME"_qs), stored);
        QCOMPARE(row.text(0, u"EMAIL"_qs), u"jose@exemplo.com"_qs);
    }

    // The registration by keyboard alone: Tab runs through every box and every button of
    // the toolbar and comes back to "Posto"; the save key is shown on its button.
    void registrationTabOrderReachesTheButtons()
    {
        ReceptionFixture f;
        addCompleteRequisition(f);
        FrmCadastro screen(f.session, RegistrationKind::Editar, RegistrationService(f.session).read(u"001-0000000005"_qs));
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto *post = child<QComboBox>(&screen, "cbLAB");
        QTRY_COMPARE(focused(), post);
        // Saved once by its key, "EXAMES" shows and joins the round.
        QTest::keyClick(post, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(child<QPushButton>(&screen, "btnExames")->isVisible());
        QTRY_COMPARE(focused(), post);
        QStringList round;
        // Tabs until focus returns to the post box, at most 60 steps, so a broken order cannot
        // loop forever; the round records every widget reached.
        for (int i = 0; i < 60 && (round.isEmpty() || focused() != post); ++i) {
            tabOut(focused());
            round << focused()->objectName();
        }
        QCOMPARE(round.last(), u"cbLAB"_qs);
        for (const char *button : {"btnGravar", "btnCancelar", "btnExames", "btnSair"})
            QVERIFY2(round.contains(QString::fromLatin1(button)), button);
        QVERIFY(child<QPushButton>(&screen, "btnGravar")->text().contains(u"Ctrl+S"_qs));
        QCOMPARE(f.dialogs.texts(), QStringList());
    }

    // A new row draws its number once: passing through "Posto" again (Tab wrapping round)
    // draws nothing unless another post was chosen; a stored row keeps its code.
    void postLeftTwice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("posts"); // chosen in turn, leaving the box each time
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("counter1");
        QTest::addColumn<int>("counter2");
        // counter1 and counter2 are the counters of posts 001 and 002 afterwards. For example,
        // 001, 002, 001 draws from 001 twice and from 002 once, giving code 001-0000000002 and
        // counters 2 and 1.
        QTest::newRow("new row: same post again draws nothing")
            << int(RegistrationKind::Incluir) << QStringList{u"001"_qs, u"001"_qs, u"001"_qs} << u"001-0000000001"_qs
            << 1 << 0;
        QTest::newRow("new row: another post draws its own number")
            << int(RegistrationKind::Incluir) << QStringList{u"001"_qs, u"002"_qs} << u"002-0000000001"_qs << 1 << 1;
        QTest::newRow("new row: back to the first post draws again")
            << int(RegistrationKind::Incluir) << QStringList{u"001"_qs, u"002"_qs, u"001"_qs} << u"001-0000000002"_qs
            << 2 << 1;
        // An edited row draws nothing, so both counters stay 0 and its stored code remains.
        QTest::newRow("edited row keeps its code") << int(RegistrationKind::Editar)
                                                   << QStringList{u"001"_qs, u"002"_qs} << u"001-0000000009"_qs << 0
                                                   << 0;
    }
    void postLeftTwice()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, posts);
        QFETCH(QString, code);
        QFETCH(int, counter1);
        QFETCH(int, counter2);
        ReceptionFixture f;
        // Post 002 starts with counter 0.
        f.db().exec(u"insert into posto (co_posto, co_pacient, codposto) values ('002', 0, 2)"_qs);
        f.addRequisition(u"001-0000000009"_qs, u"0001100001"_qs, QDate(2025, 1, 1));
        RegistrationService service(f.session);
        const Record record = RegistrationKind(kind) == RegistrationKind::Editar ? service.read(u"001-0000000009"_qs)
                                                                                  : service.prepareNewPerson(false);
        FrmCadastro screen(f.session, RegistrationKind(kind), record);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto *post = child<QComboBox>(&screen, "cbLAB");
        QTRY_COMPARE(focused(), post);
        // Each choice starts with focus in the post box and waits until leaving it has moved
        // focus, so one choice's draw finishes before the next.
        for (const QString &chosen : posts) {
            post->setFocus();
            QTRY_COMPARE(focused(), post);
            post->setCurrentText(chosen);
            tabOut(post);
            QTRY_VERIFY(focused() != post);
        }
        QCOMPARE(child<QLineEdit>(&screen, "edCODIGO_INT")->text(), code);
        // The queries read each post's counter value.
        QCOMPARE(f.count(u"select co_pacient from posto where co_posto = '001'"_qs), counter1);
        QCOMPARE(f.count(u"select co_pacient from posto where co_posto = '002'"_qs), counter2);
    }

    // The plan picker: prefix search typed in upper case, title order turning over, Enter choosing.
    void planPicker()
    {
        ReceptionFixture f;
        addFourPlans(f);
        FrmPegaconv picker(f.session, u"FrmPegaconvIncluir"_qs);
        QCOMPARE(picker.objectName(), u"FrmPegaconvIncluir"_qs);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto *grid = child<QTableView>(&picker, "grid");
        auto *search = child<QLineEdit>(&picker, "edBusca");
        QTRY_COMPARE(grid->model()->rowCount(), 4);
        // Rows open ordered by name, column 1.
        QCOMPARE(grid->model()->index(0, 1).data().toString(), u"AMIL"_qs);
        QTest::keyClicks(search, u"UNIB"_qs);
        // Prefix search makes the first matching name current, the third row by name.
        QCOMPARE(grid->currentIndex().row(), 2);
        search->clear();
        // Row 0 is reselected, so the second search must move the current row again.
        grid->selectRow(0);
        // The box types in upper case, as the names are stored.
        QTest::keyClicks(search, u"unib"_qs);
        QCOMPARE(search->text(), u"UNIB"_qs);
        QCOMPARE(grid->currentIndex().row(), 2);
        // Title clicks: code ascending, then descending.
        grid->horizontalHeader()->sectionClicked(0);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), u"001"_qs);
        grid->horizontalHeader()->sectionClicked(0);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), u"004"_qs);
        // In descending order row 1 holds code 003, which Return accepts.
        grid->selectRow(1);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.chosenText(u"C_CONV"_qs), u"003"_qs);
        QCOMPARE(picker.chosenByEnter(), true);
        // Choosing clears the search box.
        QCOMPARE(search->text(), QString());
    }

    // From the search box alone: the first row is current on opening, typing finds the
    // row, the arrows move on, Enter chooses.
    void pickerByKeyboardFromTheSearchBox()
    {
        ReceptionFixture f;
        addFourPlans(f);
        FrmPegaconv picker(f.session, u"FrmPegaconvIncluir"_qs);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto *grid = child<QTableView>(&picker, "grid");
        auto *search = child<QLineEdit>(&picker, "edBusca");
        QTRY_COMPARE(grid->model()->rowCount(), 4);
        // The first row is current before anything is typed.
        QCOMPARE(grid->currentIndex().row(), 0);
        QTest::keyClicks(search, u"UNIB"_qs);
        QCOMPARE(grid->currentIndex().row(), 2);
        // Down in the search box moves the grid's current row while focus stays in the box; row 3
        // in name order holds code 001, which Return chooses.
        QTest::keyClick(search, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), 3);
        QCOMPARE(search->hasFocus(), true);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.chosenText(u"C_CONV"_qs), u"001"_qs);
        QCOMPARE(picker.chosenByEnter(), true);
    }

    // The pickers write into the registration; a stored requisition takes the professional at once.
    void pickersFillTheRegistration_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("storedCrm");
        // Each kind opens the professional picker under its own name; storedCrm is what paciente
        // holds afterwards, empty when the pick only fills the box.
        QTest::newRow("new row: typed, not stored") << int(RegistrationKind::Incluir) << u"FrmPegamedicoIncluir"_qs
                                                   << QString();
        QTest::newRow("edited row: stored at once") << int(RegistrationKind::Editar) << u"FrmPegamedicoEditar"_qs
                                                    << u"777"_qs;
        QTest::newRow("repeated row: stored at once") << int(RegistrationKind::Repete) << u"FrmPegamedicoRep"_qs
                                                      << u"777"_qs;
        // Same kind as the edited row; the body tells this row apart by its data tag.
        QTest::newRow("code longer than CRM refused, nothing cut") << int(RegistrationKind::Editar)
                                                                   << u"FrmPegamedicoEditar"_qs << QString();
    }
    void pickersFillTheRegistration()
    {
        QFETCH(int, kind);
        QFETCH(QString, picker);
        QFETCH(QString, storedCrm);
        // The data tag selects an 11-character professional code, longer than the 10 the
        // requisition takes.
        const bool tooLong = QByteArray(QTest::currentDataTag()).startsWith("code longer");
        ReceptionFixture f;
        f.db().exec(u"insert into medico (c_medi, nome) values (:c, 'DRA ANA')"_qs,
                    {{u"c"_qs, tooLong ? u"12345678901"_qs : u"777"_qs}});
        f.addRequisition(u"001-0000000005"_qs, u"0001X00001"_qs, QDate(2025, 1, 1));
        RegistrationService service(f.session);
        const bool stored = RegistrationKind(kind) != RegistrationKind::Incluir;
        FrmCadastro screen(f.session, RegistrationKind(kind),
                           stored ? service.read(u"001-0000000005"_qs) : service.prepareNewPerson(false));
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QString opened;
        // The picker's grid holds the single professional, and Enter chooses it while the click on
        // btnLocalizarMedico runs.
        whenModalOpens([&](QWidget *modal) {
            opened = modal->objectName();
            auto *grid = child<QTableView>(modal, "grid");
            QTRY_COMPARE(grid->model()->rowCount(), 1);
            grid->selectRow(0);
            QTest::keyClick(grid, Qt::Key_Enter);
        });
        child<QPushButton>(&screen, "btnLocalizarMedico")->click();
        QCOMPARE(opened, picker);
        if (tooLong) {
            QCOMPARE(f.dialogs.texts(), QStringList{u"O código do profissional 12345678901 tem mais de 10 caracteres e "
                                                    "não cabe na requisição."_qs});
            QCOMPARE(child<QLineEdit>(&screen, "edCRM")->text(), QString());
            QCOMPARE(f.count(u"select count(*) from paciente where crm is not null"_qs), 0);
            return;
        }
        QCOMPARE(child<QLineEdit>(&screen, "edCRM")->text(), u"777"_qs);
        QCOMPARE(child<QLineEdit>(&screen, "edNO_MEDICO")->text(), u"DRA ANA"_qs);
        // After a pick, focus moves on to the plan code box.
        QTRY_COMPARE(screen.focusWidget(), child<QLineEdit>(&screen, "edC_CONV"));
        QCOMPARE(f.db().query(u"select crm from paciente where codigo_int = '001-0000000005'"_qs).text(0, u"CRM"_qs),
                 storedCrm);
    }

    // "Localizar Convênio" is refused once exams were ordered or priced.
    void planSearchRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // Each kind refuses with its own wording.
        QTest::newRow("editing") << int(RegistrationKind::Editar)
                                 << u"Paciente ja lançando os exames. Não é possivel alterar o convênio!"_qs;
        QTest::newRow("repetition") << int(RegistrationKind::Repete)
                                    << u"Não é possivel alterar o convênio, pois os exames já foram calculados."_qs;
    }
    void planSearchRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        ReceptionFixture f;
        f.addRequisition(u"001-0000000005"_qs, u"0001X00001"_qs, QDate(2025, 1, 1), {{u"C_CONV"_qs, u"001"_qs}});
        // The screen is not shown; the refusal leaves plan code 001 in its box.
        FrmCadastro screen(f.session, RegistrationKind(kind), RegistrationService(f.session).read(u"001-0000000005"_qs));
        child<QPushButton>(&screen, "btnLocalizarConvenio")->click();
        QCOMPARE(f.dialogs.texts(), QStringList{message});
        QCOMPARE(child<QLineEdit>(&screen, "edC_CONV")->text(), u"001"_qs);
    }

    // A known person: the notice, then the registration prefilled with the newest visit.
    void clientListIncluir()
    {
        ReceptionFixture f;
        // Two visits of one person, two and thirty months ago with the newer one carrying an
        // address, plus one visit of another person.
        f.addRequisition(u"001-0000000001"_qs, u"0001X00001"_qs, QDate::currentDate().addMonths(-2),
                         {{u"NOME"_qs, u"ZÉLIA"_qs}, {u"ENDERECO"_qs, u"RUA Z"_qs}});
        f.addRequisition(u"001-0000000002"_qs, u"0001X00001"_qs, QDate::currentDate().addMonths(-30),
                         {{u"NOME"_qs, u"ZÉLIA"_qs}});
        f.addRequisition(u"001-0000000003"_qs, u"0001X00002"_qs, QDate(2024, 1, 1), {{u"NOME"_qs, u"ANTÔNIO"_qs}});
        FrmListaClientes list(f.session);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto *grid = child<QTableView>(&list, "grid");
        // One line per person.
        QTRY_COMPARE(grid->model()->rowCount(), 2);
        // edPrazo opens at 3.
        QCOMPARE(child<QSpinBox>(&list, "edPrazo")->value(), 3);
        QTest::keyClicks(child<QLineEdit>(&list, "edBusca2"), u"0001X00001"_qs);
        // Searching the RGLAB makes that person current, row 1.
        QCOMPARE(grid->currentIndex().row(), 1);
        QString registration;
        // The registration opened from the list shows the newest visit's address and the same
        // RGLAB, and is cancelled.
        whenModalOpens([&](QWidget *modal) {
            registration = modal->objectName() + u" "_qs + child<QLineEdit>(modal, "edENDERECO")->text() + u" "_qs
                + child<QLineEdit>(modal, "edPACIENTE")->text();
            child<QPushButton>(modal, "btnCancelar")->click();
        });
        child<QPushButton>(&list, "btnIncluir")->click();
        QCOMPARE(registration, u"FrmCadastro RUA Z 0001X00001"_qs);
        // The notice gives the newest visit's date as dd/MM/yyyy.
        QCOMPARE(f.dialogs.texts(), QStringList{u"Este paciente realizou exame(s) neste laboratório em "_qs
                                                + QDate::currentDate().addMonths(-2).toString(u"dd/MM/yyyy"_qs)});
        // The list closes with the registration.
        QCOMPARE(list.isVisible(), false);
    }

    // "Novo ": who the new requisition is for decides what opens and the patient number.
    void novo_data()
    {
        // existing adds one requisition first; known is the queued answer to the question; codlab
        // is the counter read from codigos afterwards.
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QString>("rglab");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("codlab");
        const QString question = u"Paciente já tem cadastro no Laboratório?"_qs;
        // With no requisition stored nothing is asked and the number has six digits; otherwise the
        // answer chooses between a new X number and the client list, which draws no number.
        QTest::newRow("empty laboratory: six digits, nothing asked")
            << false << false << u"FrmCadastroIncluir"_qs << u"0001000001"_qs << QStringList{} << 1;
        QTest::newRow("new person: X and five digits") << true << false << u"FrmCadastroIncluir"_qs << u"0001X00001"_qs
                                                       << QStringList{question} << 1;
        QTest::newRow("known person: the client list") << true << true << u"FrmListaClientes"_qs << QString()
                                                       << QStringList{question} << 0;
    }
    void novo()
    {
        QFETCH(bool, existing);
        QFETCH(bool, known);
        QFETCH(QString, opens);
        QFETCH(QString, rglab);
        QFETCH(QStringList, asked);
        QFETCH(int, codlab);
        ReceptionFixture f;
        if (existing)
            f.addRequisition(u"001-0000000001"_qs, u"0001100099"_qs, QDate(2025, 1, 1));
        f.dialogs.answer(known);
        FrmCadastroVisual screen(f.session);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QString opened, number, password;
        whenModalOpens([&](QWidget *modal) {
            opened = modal->objectName();
            // Only the registration has edPACIENTE, so the client list leaves number empty.
            if (auto *edit = modal->findChild<QLineEdit *>(u"edPACIENTE"_qs))
                number = edit->text();
            modal->close();
        });
        child<QPushButton>(&screen, "btnNovo")->click();
        QCOMPARE(opened, opens);
        QCOMPARE(number, rglab);
        QCOMPARE(f.dialogs.texts(), asked);
        QCOMPARE(f.count(u"select codlab from codigos"_qs), codlab);
    }

    // Years of visits: the people list reads pages and its two boxes still find anyone.
    void clientListPages_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found"); // RGLAB of the row found
        // Each row types into one of the list's two search boxes; found is the RGLAB expected in
        // the current row.
        QTest::newRow("name beyond the first page") << u"edBusca"_qs << u"PESSOA 0290"_qs << u"0001X00290"_qs;
        // The RGLAB prefix 0001X0028 first matches 0001X00280.
        QTest::newRow("RGLAB beyond the first page") << u"edBusca2"_qs << u"0001X0028"_qs << u"0001X00280"_qs;
        // Lower-case text finds nothing, so the current row stays at row 0, the first person's
        // 0001X00000.
        QTest::newRow("lower case finds nothing") << u"edBusca"_qs << u"pessoa"_qs << u"0001X00000"_qs;
    }
    void clientListPages()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        ReceptionFixture f;
        // One transaction holds all inserts and is committed before the list opens.
        data::Transaction tx(f.db());
        // 600 requisitions for 300 people: i and i + 300 share a person, so 290 and 590 are both
        // PESSOA 0290 with RGLAB 0001X00290.
        for (int i = 0; i < 600; ++i) {
            const int person = i % 300;
            RequisitionStore(tx).insert({{u"CODIGO_INT"_qs, u"001-%1"_qs.arg(i, 10, 10, QLatin1Char('0'))},
                                         {u"PACIENTE"_qs, u"0001X%1"_qs.arg(person, 5, 10, QLatin1Char('0'))},
                                         {u"NOME"_qs, u"PESSOA %1"_qs.arg(person, 4, 10, QLatin1Char('0'))},
                                         {u"DATA_NASC"_qs, QDate(1980, 1, 1).addDays(person)}});
        }
        tx.commit();
        FrmListaClientes list(f.session);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto *grid = child<QTableView>(&list, "grid");
        QTRY_VERIFY(grid->model()->rowCount() > 0);
        // Fewer than 300 rows shown means the list reads in pages.
        QVERIFY(grid->model()->rowCount() < 300);
        grid->selectRow(0);
        QTest::keyClicks(list.findChild<QLineEdit *>(box), typed);
        const QModelIndex current = grid->currentIndex();
        QCOMPARE(grid->model()->index(current.row(), 2).data().toString(), found);
        // One line per person, whichever page it is on.
        QCOMPARE(grid->model()->index(current.row() + 1, 2).data().toString() == found, false);
    }

    void deletionFromTheList()
    {
        ReceptionFixture f;
        f.addRequisition(u"001-0000000001"_qs, u"0001X00001"_qs, QDate(2025, 1, 1), {{u"NOME"_qs, u"ALVO"_qs}});
        f.addRequisition(u"001-0000000002"_qs, u"0001X00002"_qs, QDate(2025, 1, 1), {{u"NOME"_qs, u"OUTRO"_qs}});
        f.addExam(u"001-0000000001"_qs, u"GLI"_qs, 2);
        FrmCadastroVisual screen(f.session);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *grid = child<QTableView>(&screen, "gridRequisicoes");
        QTRY_COMPARE(grid->model()->rowCount(), 2);
        grid->selectRow(0);
        // Cancelling changes nothing; confirming removes the requisition with its exams.
        for (const char *button : {"btnCancelar", "btnConfirmar"}) {
            // Each pass registers the modal handler before clicking Excluir, since the
            // confirmation box opens during the click.
            whenModalOpens([button](QWidget *box) {
                QCOMPARE(box->objectName(), u"FrmDeletaRequisicao"_qs);
                child<QPushButton>(box, button)->click();
            });
            child<QPushButton>(&screen, "btnExcluir")->click();
            // Characters 3 and 4 tell the buttons apart: btnCancelar has C then a, btnConfirmar C
            // then o; cancelling keeps 2 patients and confirming leaves 1.
            QCOMPARE(f.count(u"select count(*) from paciente"_qs), button[3] == 'C' && button[4] == 'a' ? 2 : 1);
        }
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 3).data().toString(), u"OUTRO"_qs);
        // Confirming also removes the deleted requisition's exam rows and logs the deletion under
        // its name.
        QCOMPARE(f.count(u"select count(*) from result"_qs), 0);
        QCOMPARE(f.count(u"select count(*) from logs where paciente = 'ALVO' and atividade = 'Exclusão de paciente.'"_qs), 1);
    }

    // A plan registered on the spot with the next code, and its contacts on the record buttons.
    void quickPlanScreen()
    {
        ReceptionFixture f;
        f.db().exec(u"insert into convenio (c_conv, nome) values ('041', 'ANTIGO')"_qs);
        f.db().exec(u"insert into tabpreco (c_tab, descricao, tabtiss) values ('CBHPM', 'CBHPM 5', '06')"_qs);
        FrmConv2 screen(f.session);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // The code after the stored 041 is proposed: 042.
        QCOMPARE(child<QLineEdit>(&screen, "edC_CONV")->text(), u"042"_qs);
        child<QPushButton>(&screen, "btnNovoContato")->click();
        QTest::keyClicks(child<QLineEdit>(&screen, "ctSETOR"), u"faturamento"_qs);
        child<QPushButton>(&screen, "btnGravarContato")->click();
        // A contact without a name is refused.
        QCOMPARE(f.dialogs.lastText(), u"Não posso gravar registro incompleto!"_qs);
        QTest::keyClicks(child<QLineEdit>(&screen, "ctNOME"), u"joana"_qs);
        child<QPushButton>(&screen, "btnGravarContato")->click();
        const data::Rows contact = f.db().query(u"select * from contato"_qs);
        QCOMPARE(contact.size(), 1);
        // The saved contact is upper-cased and tied to the new plan's code.
        QCOMPARE(contact.text(0, u"NOME"_qs) + u" "_qs + contact.text(0, u"SETOR"_qs) + u" "_qs
                     + contact.text(0, u"C_CONV"_qs),
                 u"JOANA FATURAMENTO 042"_qs);

        child<QPushButton>(&screen, "btnGravar")->click();
        // Saving the plan without its name and table is refused, and the form stays open.
        QCOMPARE(f.dialogs.lastText(), u"Não posso gravar registro incompleto!"_qs);
        QCOMPARE(screen.isVisible(), true);
        QTest::keyClicks(child<QLineEdit>(&screen, "edNOME"), u"saude mais"_qs);
        child<QComboBox>(&screen, "cbC_TAB")->setCurrentText(u"CBHPM"_qs);
        QTest::keyClicks(child<QLineEdit>(&screen, "edFATURA"), u"s"_qs);
        child<QPushButton>(&screen, "btnGravar")->click();
        QCOMPARE(screen.result(), int(QDialog::Accepted));
        const data::Rows plan = f.db().query(u"select * from convenio where c_conv = '042'"_qs);
        // TABELATISS and TABELA_DESCRICAO come from the tabpreco row chosen in the combo.
        QCOMPARE(plan.text(0, u"NOME"_qs) + u" "_qs + plan.text(0, u"FATURA"_qs) + u" "_qs
                     + plan.text(0, u"TABELATISS"_qs) + u" "_qs + plan.text(0, u"TABELA_DESCRICAO"_qs),
                 u"SAUDE MAIS S 06 CBHPM 5"_qs);
    }

    // The plan chosen with Enter goes on to "Titular", with a double click to "Empresa".
    void planChosen_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("focus");
        QTest::newRow("Enter") << true << u"edTITULAR"_qs;
        QTest::newRow("double click") << false << u"cbEMPRESA"_qs;
    }
    void planChosen()
    {
        QFETCH(bool, enter);
        QFETCH(QString, focus);
        ReceptionFixture f;
        f.db().exec(u"insert into convenio (c_conv, nome) values ('005', 'UNIMED')"_qs);
        // A Cadastro registration opens the plan picker under the name FrmPegaconvEditar.
        FrmCadastro screen(f.session, RegistrationKind::Cadastro, {{u"NOME"_qs, u"X"_qs}});
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QString picker;
        whenModalOpens([&](QWidget *modal) {
            picker = modal->objectName();
            auto *grid = child<QTableView>(modal, "grid");
            QTRY_COMPARE(grid->model()->rowCount(), 1);
            grid->selectRow(0);
            if (enter) {
                QTest::keyClick(grid, Qt::Key_Return);
            } else {
                const QRect cell = grid->visualRect(grid->model()->index(0, 1));
                // A double click is a click followed by the second press.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            }
        });
        child<QPushButton>(&screen, "btnLocalizarConvenio")->click();
        QCOMPARE(picker, u"FrmPegaconvEditar"_qs);
        QCOMPARE(child<QLineEdit>(&screen, "edC_CONV")->text() + child<QLineEdit>(&screen, "edD_CONV")->text(),
                 u"005UNIMED"_qs);
        // Where focus goes next depends on how the plan was chosen.
        QTRY_COMPARE(screen.focusWidget()->objectName(), focus);
    }

    void requisitionList()
    {
        ReceptionFixture f(false);
        f.addRequisition(u"001-0000000001"_qs, u"0001X00001"_qs, QDate(2025, 1, 1), {{u"NOME"_qs, u"BRUNO"_qs}});
        f.addRequisition(u"001-0000000002"_qs, u"0001X00002"_qs, QDate(2025, 1, 2), {{u"NOME"_qs, u"ANA"_qs}});
        f.addRequisition(u"001-0000000003"_qs, u"0001X00003"_qs, QDate(2025, 1, 3), {{u"NOME"_qs, u"CARLA"_qs}});
        f.addExam(u"001-0000000003"_qs, u"GLI"_qs, 1);
        f.addExam(u"001-0000000003"_qs, u"HEM"_qs, 1);
        FrmCadastroVisual screen(f.session);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *grid = child<QTableView>(&screen, "gridRequisicoes");
        QTRY_COMPARE(grid->model()->rowCount(), 3);
        // The list opens ordered by patient name, column 3.
        QCOMPARE(grid->model()->index(0, 3).data().toString(), u"ANA"_qs);

        QTest::keyClicks(child<QLineEdit>(&screen, "edLocalizar"), u"CA"_qs);
        // Typing CA makes the matching requisition current and fills the exam memo from its exam
        // descriptions.
        QCOMPARE(screen.currentCode(), u"001-0000000003"_qs);
        QCOMPARE(child<QPlainTextEdit>(&screen, "memoExames")->toPlainText(),
                 u"Exames solicitados para o paciente (CARLA)  - EXAME GLI - EXAME HEM."_qs);
        // "br" is typed as "BR", as the names are stored.
        child<QLineEdit>(&screen, "edLocalizar")->clear();
        grid->selectRow(0);
        QTest::keyClicks(child<QLineEdit>(&screen, "edLocalizar"), u"br"_qs);
        QCOMPARE(child<QLineEdit>(&screen, "edLocalizar")->text(), u"BR"_qs);
        QCOMPARE(screen.currentCode(), u"001-0000000001"_qs);

        // "Código" orders by the requisition code.
        child<QCheckBox>(&screen, "chkCodigo")->click();
        // Checking Código unchecks Paciente, reorders by code and clears the search.
        QCOMPARE(child<QCheckBox>(&screen, "chkPaciente")->isChecked(), false);
        QCOMPARE(grid->model()->index(0, 3).data().toString(), u"BRUNO"_qs);
        QCOMPARE(child<QLineEdit>(&screen, "edLocalizar")->text(), QString());

        // Payment needs FATURAMENTO.
        grid->selectRow(0);
        screen.confirmarPagamento();
        QCOMPARE(f.dialogs.lastText(), u"Usuário não autorizado a liberar financeiro!"_qs);
        // The refused payment writes nothing to caixa.
        QCOMPARE(f.count(u"select count(*) from caixa"_qs), 0);
    }

    void repetitionFromTheList()
    {
        ReceptionFixture f;
        f.addRequisition(u"001-0000000001"_qs, u"0001X00001"_qs, QDate(2025, 1, 1));
        f.addExam(u"001-0000000001"_qs, u"GLI"_qs, 2);
        // The post counter is set to 1, so the repeated requisition is drawn as 001-0000000002.
        f.db().exec(u"update posto set co_pacient = 1"_qs);
        FrmCadastroVisual screen(f.session);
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
        // The source requisition's exam is copied onto the new one.
        QCOMPARE(f.count(u"select count(*) from resultdia where codigo_int = '001-0000000002'"_qs), 1);
        // The list refreshes to show the new requisition.
        QTRY_COMPARE(child<QTableView>(&screen, "gridRequisicoes")->model()->rowCount(), 2);
    }
};

QTEST_MAIN(TestReceptionScreens)
#include "tst_receptionscreens.moc"

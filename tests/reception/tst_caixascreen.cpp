/*
 * Drives FrmPedidos and the boxes it opens the way a user would, finding widgets by object name.
 * ReceptionFixture's dialogs object is loaded beforehand with answers to the yes/no questions and
 * records every message text and print preview. Each box is handled by a callback given to
 * whenModalOpens before the click that opens it; the callback fills the box and presses its
 * buttons. addAccount sets up the requisition of 100 less 10 that all tests share, and pagoOf
 * reads its PAGO back. The tests then compare the messages shown, the stored record and the state
 * of the screen's fields and buttons.
 */
#include "ReceptionFixture.h"
#include "ScreenTestHelpers.h"

#include "reception/ui/FrmPedidos.h"
#include "reception/ui/FrmListaPromi.h"
#include "reception/ui/FrmPromissoria.h"

#include "session/ui/ScreenRegistry.h"
#include "reception/ui/ReceptionScreens.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace reception;

namespace {
// Requisition code used by every test here.
const QString kCode = u"001-0000000001"_qs;

// PRECO 100 and DESCONTO 10; SINAL is 50 only when a PAGO is given, so an account marked NÃO owes
// 100 - 10 - 50 = 40.
void addAccount(ReceptionFixture &f, const QString &faturado, const QVariant &pago = {})
{
    f.addRequisition(kCode, u"0001X00001"_qs, QDate(2025, 2, 3),
                     {{u"FATURADO"_qs, faturado}, {u"PRECO"_qs, 100.0}, {u"DESCONTO"_qs, 10.0},
                      {u"SINAL"_qs, pago.isNull() ? QVariant() : QVariant(50.0)}, {u"PAGO"_qs, pago}});
    f.addExam(kCode, u"GLI"_qs, 1);
    // The exam is worth the whole subtotal, as the ordering leaves it.
    f.db().exec(u"update resultdia set valor = 100 where codigo_int = :c"_qs, {{u"c"_qs, kCode}});
}

// A null PAGO reads as an empty string, which the 'left open' rows expect.
QString pagoOf(ReceptionFixture &f)
{
    return RequisitionStore(f.db()).read(kCode).value(u"PAGO"_qs).toString();
}
} // namespace

// The payment screen driven as a user would, its boxes answered as they open.
class TestCaixaScreen : public QObject
{
    Q_OBJECT
private slots:
    // answers are consumed in order by the yes/no questions; messages lists every text shown, in
    // order.
    void closing_data()
    {
        QTest::addColumn<QString>("faturado");
        QTest::addColumn<QString>("sinal");   // typed into "Sinal"
        QTest::addColumn<QString>("forma");   // chosen in the billing box
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("pago");
        QTest::addColumn<int>("previews");
        const QString lancar = u"Deseja lançar o Caixa?"_qs;
        const QString sucesso = u"Faturamento executado com sucesso!"_qs;
        const QString protocolo = u"Deseja imprimir o Protocolo?"_qs;
        // Yes to launching and yes to the protocol: one print preview.
        QTest::newRow("paid in full, protocol printed")
            << u"N"_qs << u"0,00"_qs << u"DI"_qs << QList<bool>{true, true} << QStringList{lancar, sucesso, protocolo}
            << u"SIM"_qs << 1;
        // The balance of 40 leaves PAGO NÃO, which enables Acerto; no to the protocol prints
        // nothing.
        QTest::newRow("a sign of 50 leaves a balance and Acerto")
            << u"N"_qs << u"50,00"_qs << u"DI"_qs << QList<bool>{true, false} << QStringList{lancar, sucesso, protocolo}
            << u"NÃO"_qs << 0;
        QTest::newRow("promissory note reminded after the protocol")
            << u"N"_qs << u"50,00"_qs << u"NP"_qs << QList<bool>{true, true}
            << QStringList{lancar, sucesso, protocolo, u"Caso tenha marcado Nota Promissoria, não esqueça da impressão!"_qs}
            << u"NÃO"_qs << 1;
        // Only the launch question is asked: the box is rejected after its refused save.
        QTest::newRow("billing box saved without a form refused, then closed: the account left open")
            << u"N"_qs << u"0,00"_qs << QString() << QList<bool>{true}
            << QStringList{lancar, u"Cadastro incompleto!"_qs} << QString() << 0;
        QTest::newRow("Não to the question changes nothing")
            << u"N"_qs << u"0,00"_qs << u"DI"_qs << QList<bool>{false} << QStringList{lancar} << QString() << 0;
        // The letter O in '5O,00' fails the number check, reported after the launch question.
        QTest::newRow("a sign that is not a number refused")
            << u"N"_qs << u"5O,00"_qs << u"DI"_qs << QList<bool>{true}
            << QStringList{lancar, u"\"5O,00\" não é um número válido: use a vírgula para os decimais (12,34) e o ponto só "
                                    "para separar os milhares (1.500)."_qs}
            << QString() << 0;
        // A plan requisition opens the observations box instead of billing, and no success message
        // is shown.
        QTest::newRow("plan requisition goes to the observations")
            << u"S"_qs << u"0,00"_qs << QString() << QList<bool>{true, false} << QStringList{lancar, protocolo}
            << u"SIM"_qs << 0;
    }
    void closing()
    {
        QFETCH(QString, faturado);
        QFETCH(QString, sinal);
        QFETCH(QString, forma);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, messages);
        QFETCH(QString, pago);
        QFETCH(int, previews);
        ReceptionFixture f;
        addAccount(f, faturado);
        // Answers are queued before the screen is built so every question finds one.
        for (bool a : answers)
            f.dialogs.answer(a);
        FrmPedidos screen(f.session, u"FrmPedidos"_qs, kCode);
        QCOMPARE(child<QLineEdit>(&screen, "edPRECO")->text(), u"100,00"_qs);
        child<QLineEdit>(&screen, "edSINAL")->setText(sinal);
        // A box opens only when the account gets closed.
        if (!pago.isEmpty() || messages.contains(u"Cadastro incompleto!"_qs))
            whenModalOpens([&](QWidget *box) {
                // A private account opens the billing box, a plan account the observations box.
                QCOMPARE(box->objectName(), faturado == u"N"_qs ? u"FrmCaixaFaturamento"_qs : u"FrmCaixaObservacoes"_qs);
                child<QPlainTextEdit>(box, "edOBS")->setPlainText(u"COLETAR URINA"_qs);
                if (faturado == u"N"_qs) {
                    if (forma.isEmpty()) {
                        // Saving with no form is refused and the box must stay open; reject then
                        // closes it without storing anything.
                        child<QPushButton>(box, "btnGravar")->click();
                        QVERIFY(box->isVisible());
                        QMetaObject::invokeMethod(box, "reject");
                        return;
                    } else {
                        child<QComboBox>(box, "cbFORMA")->setCurrentText(forma);
                    }
                }
                child<QPushButton>(box, "btnGravar")->click();
            });
        child<QPushButton>(&screen, "btnCaixa")->click();
        QCOMPARE(f.dialogs.texts(), messages);
        QCOMPARE(pagoOf(f), pago);
        QCOMPARE(int(f.dialogs.previews.size()), previews);
        // Acerto is enabled only while the account is closed with a balance.
        QCOMPARE(child<QPushButton>(&screen, "btnAcerto")->isEnabled(), pago == u"NÃO"_qs);
        QCOMPARE(child<QLineEdit>(&screen, "edPAGO")->text(), pago);
        // The observation typed in the box is stored whenever the account closed.
        if (!pago.isEmpty())
            QCOMPARE(RequisitionStore(f.db()).read(kCode).value(u"OBS"_qs).toString(), u"COLETAR URINA"_qs);
        // Refusals are warnings; the error box is for failures.
        for (const auto &message : f.dialogs.messages)
            QVERIFY2(message.kind != u"error"_qs, qPrintable(message.text));
    }

    // box tells whether the clicked button opens a box, so the callback is registered only then.
    void settlementAndProtocol_data()
    {
        QTest::addColumn<QVariant>("pago");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("box"); // the button opens a box
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("pagoAfter");
        // The account owes 40; Acerto by CH pays it and sets PAGO to SIM.
        QTest::newRow("Acerto pays the balance of 40")
            << QVariant(u"NÃO"_qs) << u"btnAcerto"_qs << true << QStringList{u"Débito do cliente finalizado!"_qs} << u"SIM"_qs;
        QTest::newRow("Protocolo refused while the account is not paid")
            << QVariant(u"NÃO"_qs) << u"btnProtocolo"_qs << false
            << QStringList{u"A 2ª via do protocolo somente para cliente com caixa fechado"_qs} << u"NÃO"_qs;
        // A paid account's protocol shows the observations box before the print question.
        QTest::newRow("Protocolo of a paid account shows the observations first")
            << QVariant(u"SIM"_qs) << u"btnProtocolo"_qs << true << QStringList{u"Deseja imprimir o Protocolo?"_qs} << u"SIM"_qs;
        QTest::newRow("the discount box refused on a closed account")
            << QVariant(u"SIM"_qs) << u"btnDesconto"_qs << false << QStringList{u"O Caixa já foi lançado."_qs} << u"SIM"_qs;
        // With the default value option, the discount button only asks for the amount to be typed.
        QTest::newRow("a discount in reais is typed directly")
            << QVariant() << u"btnDesconto"_qs << false << QStringList{u"Adicione diretamente o valor para o desconto!"_qs} << QString();
    }
    void settlementAndProtocol()
    {
        QFETCH(QVariant, pago);
        QFETCH(QString, button);
        QFETCH(bool, box);
        QFETCH(QStringList, messages);
        QFETCH(QString, pagoAfter);
        ReceptionFixture f;
        addAccount(f, u"N"_qs, pago);
        FrmPedidos screen(f.session, u"FrmPedidos"_qs, kCode);
        if (box)
            whenModalOpens([&](QWidget *opened) {
                if (opened->objectName() == u"FrmCaixaAcerto"_qs) {
                    // The balance is shown padded after the currency sign.
                    QCOMPARE(child<QLabel>(opened, "lblSaldo")->text(), u"R$    40,00"_qs);
                    child<QComboBox>(opened, "cbFORMA")->setCurrentText(u"CH"_qs);
                }
                child<QPushButton>(opened, "btnGravar")->click();
            });
        QCOMPARE(child<QPushButton>(&screen, "btnAcerto")->isEnabled(), pago == QVariant(u"NÃO"_qs));
        child<QAbstractButton>(&screen, button.toLatin1().constData())->click();
        QCOMPARE(f.dialogs.texts(), messages);
        QCOMPARE(pagoOf(f), pagoAfter);
        // The settlement writes exactly one CH credit of 40.
        if (button == u"btnAcerto"_qs)
            QCOMPARE(f.count(u"select count(*) from caixa where credito = 40 and forma = 'CH'"_qs), 1);
    }

    // 12,5 percent of 100 gives 12,50, and SINAL takes the final 87,50 rather than the net left by
    // the stored discount.
    void percentDiscount()
    {
        ReceptionFixture f;
        addAccount(f, u"N"_qs);
        FrmPedidos screen(f.session, u"FrmPedidos"_qs, kCode);
        child<QRadioButton>(&screen, "rbPercentual")->setChecked(true);
        whenModalOpens([&](QWidget *box) {
            // Accepting before calculating is refused.
            child<QPushButton>(box, "btnAceitar")->click(); // before Calcular
        });
        child<QAbstractButton>(&screen, "btnDesconto")->click();
        QCOMPARE(f.dialogs.texts(), QStringList{u"Execute o calculo antes de aceitar!"_qs});
        whenModalOpens([&](QWidget *box) {
            child<QLineEdit>(box, "edPercentual")->setText(u"12,5"_qs);
            child<QPushButton>(box, "btnCalcular")->click();
            QCOMPARE(child<QLineEdit>(box, "edValorDesconto")->text(), u"   12,50"_qs);
            QCOMPARE(child<QLineEdit>(box, "edValorFinal")->text(), u"   87,50"_qs);
            child<QPushButton>(box, "btnAceitar")->click();
        });
        child<QAbstractButton>(&screen, "btnDesconto")->click();
        QCOMPARE(child<QLineEdit>(&screen, "edDESCONTO")->text(), u"12,50"_qs);
        QCOMPARE(child<QLineEdit>(&screen, "edSINAL")->text(), u"87,50"_qs);
    }

    // The payment lives on the ordering screen: the name FrmCaixa is left to the cash book.
    void paymentIsNotAScreenOfItsOwn()
    {
        // FrmCaixa must not be registered by the reception screens.
        session::ScreenRegistry registry;
        registerReceptionScreens(registry);
        QVERIFY(!registry.contains(u"FrmCaixa"_qs));
        ReceptionFixture f;
        addAccount(f, u"N"_qs);
        FrmPedidos screen(f.session, u"FrmPedidos"_qs, kCode);
        // The discount and sign fields are typed into directly.
        for (const char *name : {"edDESCONTO", "edSINAL"})
            QVERIFY(!child<QLineEdit>(&screen, name)->isReadOnly());
        for (const char *name : {"btnCaixa", "btnAcerto", "btnProtocolo", "btnNotaPromissoria", "btnDesconto"})
            QVERIFY(screen.findChild<QAbstractButton *>(QString::fromLatin1(name)));
        // The value option is the default, not the percentage.
        QVERIFY(child<QRadioButton>(&screen, "rbValor")->isChecked());
    }

    // A note typed and saved under the next number, printed after the question, then found
    // again in the list by RGLAB and printed from there.
    void promissoryNote_data()
    {
        // notes counts promissoria rows, one of them present before the test; 2 means the new note
        // was saved.
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("notes");
        QTest::newRow("saved and printed") << u"150,00"_qs << u"05032026"_qs
                                           << QStringList{u"Deseja imprimir a Nota Promissória?"_qs} << 2;
        QTest::newRow("value that is not a number refused")
            << u"15O"_qs << u"05032026"_qs
            << QStringList{u"\"15O\" não é um número válido: use a vírgula para os decimais (12,34) e o ponto só "
                           "para separar os milhares (1.500)."_qs}
            << 1;
        QTest::newRow("due date missing refused")
            << u"150,00"_qs << QString() << QStringList{u"Informe uma data de vencimento válida."_qs} << 1;
    }
    void promissoryNote()
    {
        QFETCH(QString, valor);
        QFETCH(QString, vencimento);
        QFETCH(QStringList, messages);
        QFETCH(int, notes);
        ReceptionFixture f;
        addAccount(f, u"N"_qs, u"NÃO"_qs);
        // An existing note numbered 6 makes the next number 7.
        f.db().exec(u"insert into promissoria (id, nome, paciente) values (6, 'ANTIGA', '0001X00009')"_qs);
        // Yes to the print question after saving.
        f.dialogs.answer(true);
        FrmPromissoria box(f.session, kCode);
        QCOMPARE(child<QLineEdit>(&box, "edID")->text(), u"7"_qs);
        QTest::keyClicks(child<QLineEdit>(&box, "edVENCIMENTO"), vencimento);
        child<QLineEdit>(&box, "edVALOR")->setText(valor);
        // City text typed in lower case is shown in upper case.
        QTest::keyClicks(child<QLineEdit>(&box, "edCIDADEUF"), u"campinas - sp"_qs);
        QCOMPARE(child<QLineEdit>(&box, "edCIDADEUF")->text(), u"CAMPINAS - SP"_qs);
        child<QPushButton>(&box, "btnGravar")->click();
        QCOMPARE(f.dialogs.texts(), messages);
        QCOMPARE(f.count(u"select count(*) from promissoria"_qs), qint64(notes));
        // Refused rows save and print nothing further.
        if (notes == 1)
            return;
        QCOMPARE(f.dialogs.previews.size(), 1);
        // The printed dataset spells out the value in words.
        QCOMPARE(f.dialogs.previews[0].datasets.value(u"protocolo"_qs).text(0, u"VALOREXTENSO"_qs),
                 u"CENTO E CINQUENTA REAIS"_qs);
        // Saving disables Gravar.
        QVERIFY(!child<QPushButton>(&box, "btnGravar")->isEnabled());

        // Recordings cleared and a new yes queued for printing from the list.
        f.dialogs.clear();
        f.dialogs.answer(true);
        FrmListaPromi list(f.session);
        list.show();
        // Searching the list by the patient code typed in lower case must land the current row on
        // that patient.
        QTest::keyClicks(child<QLineEdit>(&list, "edBusca2"), u"0001x00001"_qs);
        auto *grid = child<QTableView>(&list, "grid");
        QCOMPARE(grid->model()->data(grid->model()->index(grid->currentIndex().row(), 1)).toString(), u"MARIA DA SILVA"_qs);
        QString shown;
        whenModalOpens([&](QWidget *note) {
            shown = note->objectName() + u' ' + child<QLineEdit>(note, "edID")->text() + u' ' +
                    child<QLineEdit>(note, "edVALOR")->text();
            // The note opened from the list is read-only: it has no Gravar button.
            QCOMPARE(note->findChild<QPushButton *>(u"btnGravar"_qs), nullptr);
            child<QPushButton>(note, "btnImprimir")->click();
            static_cast<QDialog *>(note)->reject();
        });
        // Return on the grid opens the selected note.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(shown, u"FrmPromissoriaConsulta 7 150,00"_qs);
        QCOMPARE(f.dialogs.texts(), QStringList{u"Deseja imprimir a Nota Promissória?"_qs});
        QCOMPARE(f.dialogs.previews.size(), 1);
        // The print from the list is of note 7.
        QCOMPARE(f.dialogs.previews[0].datasets.value(u"protocolo"_qs).value(0, u"ID"_qs).toInt(), 7);
    }

    // A double click on the grid marks an exam pending, after what was typed, or clears the
    // mark; cleared from the inclusion screen it does not launch the requisition again.
    void pendingMaterial_data()
    {
        // opener is the screen name FrmPedidos is built with; depBefore is the exam's dep mark at
        // the start.
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("depBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("obsAfter");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("lancado");
        // The double click appends ' - EXAME GLI' to the typed text.
        QTest::newRow("mark added after the typed observations")
            << u"FrmPedidos"_qs << QString() << u"JEJUM"_qs << u"JEJUM - EXAME GLI"_qs << true << u"P"_qs;
        // With empty observations the mark is written as 'Faltou material para : EXAME GLI'.
        QTest::newRow("mark on empty observations")
            << u"FrmPedidos"_qs << QString() << QString() << u"Faltou material para : EXAME GLI"_qs << true << u"P"_qs;
        // Clearing a mark leaves the typed text alone; from FrmPedidos LANCADO is P afterwards.
        QTest::newRow("mark cleared on FrmPedidos launches again")
            << u"FrmPedidos"_qs << u"P"_qs << u"JEJUM"_qs << u"JEJUM"_qs << false << u"P"_qs;
        // From FrmPedidosIncluir, clearing leaves LANCADO empty.
        QTest::newRow("mark cleared on FrmPedidosIncluir only clears")
            << u"FrmPedidosIncluir"_qs << u"P"_qs << QString() << QString() << false << QString();
    }
    void pendingMaterial()
    {
        QFETCH(QString, opener);
        QFETCH(QString, depBefore);
        QFETCH(QString, typed);
        QFETCH(QString, obsAfter);
        QFETCH(bool, checked);
        QFETCH(QString, lancado);
        ReceptionFixture f;
        addAccount(f, u"N"_qs, u"SIM"_qs);
        // Every resultdia row gets the row's starting mark.
        f.db().exec(u"update resultdia set dep = :d"_qs, {{u"d"_qs, depBefore}});
        // No to the protocol print after the box is saved.
        f.dialogs.answer(false);
        FrmPedidos screen(f.session, opener, kCode);
        whenModalOpens([&](QWidget *box) {
            auto *grid = child<QTableWidget>(box, "gridExames");
            auto *obs = child<QPlainTextEdit>(box, "edOBS");
            obs->setPlainText(typed);
            // The signal is emitted directly as a double click on the first exam.
            emit grid->cellDoubleClicked(0, 0);
            QCOMPARE(obs->toPlainText(), obsAfter);
            QCOMPARE(grid->item(0, 1)->checkState(), checked ? Qt::Checked : Qt::Unchecked);
            child<QPushButton>(box, "btnGravar")->click();
        });
        // The account is paid, so Protocolo opens the box with the exam grid.
        child<QPushButton>(&screen, "btnProtocolo")->click();
        const Record r = RequisitionStore(f.db()).read(kCode);
        QCOMPARE(r.value(u"OBS"_qs).toString(), obsAfter);
        QCOMPARE(r.value(u"LANCADO"_qs).toString(), lancado);
        // One exam is left marked P exactly when the grid showed it checked.
        QCOMPARE(f.count(u"select count(*) from resultdia where dep = 'P'"_qs), qint64(checked));
    }
};

// The screens need widgets, so a full application is created.
QTEST_MAIN(TestCaixaScreen)
#include "tst_caixascreen.moc"

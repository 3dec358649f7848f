/*
 * Drives the two exchange screens by clicking their buttons, with the fixture's dialogs object
 * told beforehand whether to answer yes or no. Each case builds a fresh ExchangeFixture with one
 * order and constructs the screen over its session and root folder. It then clicks the button
 * found by caption and checks three things: the first recorded message is the service's question,
 * the requisition flag in the database changed or not, and the screen shows the outcome. The
 * dialog log is read in order: its first message is the question, its last the outcome when there
 * is one.
 */
#include "ExchangeFixture.h"

#include "exchange/InstrumentService.h"
#include "exchange/SupportLabService.h"
#include "exchange/ui/FrmApoioLab.h"
#include "exchange/ui/FrmInterface.h"

#include "common/ui/RowsModel.h"

#include <QPushButton>
#include <QTest>

using namespace exchange;

namespace {

const QString kReq = u"001-0000012345"_qs;

// Returns the first push button whose text equals caption exactly, or nullptr; callers click the
// result without a check, so the caption must match the screen's button text exactly.
QPushButton *buttonNamed(QWidget &screen, const QString &caption)
{
    for (QPushButton *b : screen.findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

} // namespace

// The two exchange screens: every action asks first, "Não" changes nothing, "Sim" runs it
// and shows what was written or read.
class TestExchangeScreens : public QObject
{
    Q_OBJECT

private slots:
    void apoioLab_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("envDb");
        QTest::addColumn<QString>("message");
        // Each row gives the caption, the question expected first, the answer given, the ENVDB
        // flag expected afterwards and the outcome message, where an empty string means none and
        // "error" means only the kind of the last message is checked.
        QTest::newRow("DB order, Não") << u"Criar Novo XML DB"_qs << exportQuestion(SupportLab::Db) << false << u"NÃO"_qs << QString();
        QTest::newRow("DB order, Sim") << u"Criar Novo XML DB"_qs << exportQuestion(SupportLab::Db) << true << u"SIM"_qs
                                       << SupportLabService::exported();
        // Answered yes, the Álvaro export still shows the exported message, yet ENVDB stays NÃO
        // because that flag is only set by the DB export.
        QTest::newRow("Álvaro order leaves DB pending") << u"Criar Novo XML Alvaro"_qs << exportQuestion(SupportLab::Alvaro) << true
                                                        << u"NÃO"_qs << SupportLabService::exported();
        // With no file in the import folder the São Camilo import ends in an error message and
        // ENVDB is untouched.
        QTest::newRow("São Camilo import without a file")
            << u"Criar Recebe XML S. Camilo"_qs << importQuestion(SupportLab::Camilo) << true << u"NÃO"_qs << u"error"_qs;
    }
    void apoioLab()
    {
        QFETCH(QString, caption);
        QFETCH(QString, question);
        QFETCH(bool, yes);
        QFETCH(QString, envDb);
        QFETCH(QString, message);
        ExchangeFixture f;
        f.order(kReq, u"ANA"_qs, {u"GLI"_qs});
        FrmApoioLab screen(f.session, f.root.path());
        QCOMPARE(screen.findChildren<QPushButton *>().size(), 9); // eight actions and "Sair"
        f.dialogs.answer(yes);
        buttonNamed(screen, caption)->click();
        // The question is expected first whatever the answer, so the action never runs without
        // asking.
        QCOMPARE(f.dialogs.messages.first().text, question);
        QCOMPARE(f.flag(kReq, u"ENVDB"_qs), envDb);
        if (message == u"error")
            QCOMPARE(f.dialogs.messages.last().kind, u"error"_qs);
        else
            QCOMPARE(f.dialogs.messages.size() > 1 ? f.dialogs.lastText() : QString(), message);
        // The screen's own text fills only on a successful action: it is empty after a no answer
        // and after the error row, non-empty when an export message is expected.
        QCOMPARE(screen.text().isEmpty(), message.isEmpty() || message == u"error");
    }

    void interfaceSend_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("interfc");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("waitingAfter");
        // Each row gives the answer, the INTERFC flag expected afterwards, whether the work list
        // file exists and how many requisitions the waiting list shows after the click.
        QTest::newRow("Não: flags and folder untouched") << false << u"S"_qs << false << 1;
        QTest::newRow("Sim: list written, nobody waiting") << true << u"N"_qs << true << 0;
    }
    void interfaceSend()
    {
        QFETCH(bool, yes);
        QFETCH(QString, interfc);
        QFETCH(bool, written);
        QFETCH(int, waitingAfter);
        ExchangeFixture f;
        f.order(kReq, u"ANA"_qs, {u"GLI"_qs});
        FrmInterface screen(f.session, f.root.path());
        // A new order starts with INTERFC at S, so it appears once in the waiting list before the
        // click.
        QCOMPARE(screen.waiting().rows().size(), 1);
        f.dialogs.answer(yes);
        buttonNamed(screen, u"Enviar para Equipamento"_qs)->click();
        QCOMPARE(f.dialogs.messages.first().text, InstrumentService::sendQuestion());
        QCOMPARE(f.flag(kReq, u"INTERFC"_qs), interfc);
        QCOMPARE(QFileInfo::exists(f.folders().workListFile()), written);
        // After a yes answer the requisition, now N, drops out of the waiting list the screen
        // shows.
        QCOMPARE(screen.waiting().rows().size(), waitingAfter);
        if (written)
            QCOMPARE(f.dialogs.lastText(), InstrumentService::sent());
    }

    // Nobody waiting: the screen says so without asking and writes no list.
    void interfaceSendNothingWaiting()
    {
        ExchangeFixture f;
        FrmInterface screen(f.session, f.root.path());
        QCOMPARE(screen.waiting().rows().size(), 0);
        f.dialogs.answer(true);
        buttonNamed(screen, u"Enviar para Equipamento"_qs)->click();
        // Exactly one message: the notice, with no question before it, even though a yes answer
        // was prepared.
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.lastText(), InstrumentService::nothingWaiting());
        QVERIFY(!QFileInfo::exists(f.folders().workListFile()));
    }
};

// The full QTEST_MAIN is used because the screens are widgets and need a QApplication.
QTEST_MAIN(TestExchangeScreens)
#include "tst_exchangescreens.moc"

/*
 * Drives CaixaService against a real database through ReceptionFixture, then checks what each call
 * leaves in the requisition record, the caixa table and the logs table. The account test replays a
 * script of actions, one letter per step, against one requisition. It stops at the first step that
 * yields a message, and that message is compared with the expected one; an empty message means
 * success. The twoWorkstations test holds a transaction on a second connection while the service
 * runs in a thread. It commits only once the service's locking statement shows in the server's
 * monitoring table. The discount test checks CaixaService::calculate on its own, then
 * acceptDiscount against the stored subtotal.
 */
#include "ReceptionFixture.h"

#include "reception/CaixaService.h"

#include "common/Formats.h"

#include <QTest>

#include <thread>

using namespace reception;

namespace {
// Requisition code used by twoWorkstations, both for the fixture and for the competing
// connection's statements.
QString kCode() { return u"001-0000000001"_qs; }
} // namespace

// Closing a requisition's account on a real database: what the requisition keeps and
// what the cash book receives.
class TestCaixa : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the boxes as typed, a script of actions, and what the requisition and the
    // cash book must hold once the script ends or stops at its expected refusal.
    void account_data()
    {
        QTest::addColumn<QString>("faturado");
        QTest::addColumn<QVariant>("subtotal"); // null: the box is empty
        QTest::addColumn<double>("desconto");
        QTest::addColumn<double>("sinal");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QDate>("dataPre");
        // C "Caixa", B "Gravar" of the billing box, A settlement paid by cheque,
        // R an exam removed (the account open again, its cash entry kept), Z "Caixa" again
        // with the sign box emptied by the removal
        QTest::addColumn<QString>("actions");
        // Expected SINAL, SALDO and PAGO of the requisition after the script.
        QTest::addColumn<double>("sinalAfter");
        QTest::addColumn<double>("saldoAfter");
        QTest::addColumn<QString>("pago");
        QTest::addColumn<QString>("cash"); // the cash entries: form and credit, in order
        // Number of 'Acerto em DB de cliente' log rows for this requisition; only the settlement
        // row expects one.
        QTest::addColumn<int>("logs");
        QTest::addColumn<QString>("error");
        const QVariant cem = 100.0;
        // A null date: no post-dated date typed.
        const QDate none;
        // Date of the post-dated cheque; its PR cash entry is expected to carry it as DATA.
        const QDate pre(2026, 1, 20);
        const QString n = u"N"_qs, s = u"S"_qs;
        // 100 less 10 with no sign: SINAL becomes the net 90, SALDO 0, and the book gets one DI
        // entry of 90.
        QTest::newRow("private 100 less 10 with no sign: the net value received")
            << n << cem << 10.0 << 0.0 << u"DI"_qs << none << u"CB"_qs << 90.0 << 0.0 << u"SIM"_qs << u"DI 90,00"_qs << 0 << QString();
        // Sign 50 of a net 90: SALDO 40 stays owed, PAGO is NÃO, and only the 50 received is
        // credited.
        QTest::newRow("private 100 less 10 with a sign of 50: balance 40")
            << n << cem << 10.0 << 50.0 << u"DI"_qs << none << u"CB"_qs << 50.0 << 40.0 << u"NÃO"_qs << u"DI 50,00"_qs << 0 << QString();
        // After the close leaves 40 owed, settling by CH credits those 40 and raises SINAL to the
        // net 90.
        QTest::newRow("settlement credits what is owed, sign at the net value")
            << n << cem << 10.0 << 50.0 << u"DI"_qs << none << u"CBA"_qs << 90.0 << 0.0 << u"SIM"_qs << u"DI 50,00|CH 40,00"_qs << 1 << QString();
        // A sign of 95 above the net 90 is kept as SINAL and credited whole, with no balance.
        QTest::newRow("sign above the net value: paid, the amount received kept")
            << n << cem << 10.0 << 95.0 << u"DI"_qs << none << u"CB"_qs << 95.0 << 0.0 << u"SIM"_qs << u"DI 95,00"_qs << 0 << QString();
        QTest::newRow("post-dated cheque dated on its day")
            << n << cem << 0.0 << 0.0 << u"PR"_qs << pre << u"CB"_qs << 100.0 << 0.0 << u"SIM"_qs << u"PR 100,00 20/01/2026"_qs << 0 << QString();
        // R clears PAGO; closing again with the same boxes must not add a second entry of 90.
        QTest::newRow("closed again after an exam was removed: one cash entry")
            << n << cem << 10.0 << 0.0 << u"DI"_qs << none << u"CBRCB"_qs << 90.0 << 0.0 << u"SIM"_qs << u"DI 90,00"_qs << 0 << QString();
        QTest::newRow("closed again with the same sign: nothing credited again")
            << n << cem << 10.0 << 50.0 << u"DI"_qs << none << u"CBRCB"_qs << 50.0 << 40.0 << u"NÃO"_qs << u"DI 50,00"_qs << 0 << QString();
        // Z empties the sign, so the second close is at the net 90; only the 40 not already in the
        // book is credited.
        QTest::newRow("closed again with no sign after a removal: only the rest credited")
            << n << cem << 10.0 << 50.0 << u"DI"_qs << none << u"CBRZB"_qs << 90.0 << 0.0 << u"SIM"_qs << u"DI 50,00|DI 40,00"_qs << 0 << QString();
        // FATURADO S: one close with no billing step writes a CV entry of the whole 100.
        QTest::newRow("plan requisition closed at once as paid by the plan")
            << s << cem << 0.0 << 0.0 << u"DI"_qs << none << u"C"_qs << 100.0 << 0.0 << u"SIM"_qs << u"CV 100,00"_qs << 0 << QString();
        QTest::newRow("plan requisition closed again after a removal: one entry")
            << s << cem << 0.0 << 0.0 << u"DI"_qs << none << u"CRC"_qs << 100.0 << 0.0 << u"SIM"_qs << u"CV 100,00"_qs << 0 << QString();
        QTest::newRow("plan requisition pressed twice refused")
            << s << cem << 0.0 << 0.0 << u"DI"_qs << none << u"CC"_qs << 100.0 << 0.0 << u"SIM"_qs << u"CV 100,00"_qs << 0
            << CaixaService::alreadyClosed();
        QTest::newRow("private account closed twice refused")
            << n << cem << 10.0 << 50.0 << u"DI"_qs << none << u"CBC"_qs << 50.0 << 40.0 << u"NÃO"_qs << u"DI 50,00"_qs << 0
            << CaixaService::alreadyClosed();
        // No subtotal: no exam is priced and boxes.subtotal is left unset.
        QTest::newRow("no subtotal refused")
            << n << QVariant() << 0.0 << 0.0 << u"DI"_qs << none << u"C"_qs << 0.0 << 0.0 << QString() << QString() << 0
            << CaixaService::noSubtotal();
        // Billing with an empty form is refused with incomplete, and nothing is stored: SINAL 0,
        // PAGO empty, no cash entry.
        QTest::newRow("billing without a form of payment refused, the account left open")
            << n << cem << 0.0 << 0.0 << QString() << none << u"CB"_qs << 0.0 << 0.0 << QString() << QString() << 0
            << CaixaService::incomplete();
        QTest::newRow("post-dated cheque without its date refused, the account left open")
            << n << cem << 0.0 << 0.0 << u"PR"_qs << none << u"CB"_qs << 0.0 << 0.0 << QString() << QString() << 0
            << CaixaService::incomplete();
        // A private close without its billing save writes nothing and reports no error.
        QTest::newRow("billing box never saved (the program stopped): the account left open")
            << n << cem << 10.0 << 50.0 << u"DI"_qs << none << u"C"_qs << 0.0 << 0.0 << QString() << QString() << 0
            << QString();
        QTest::newRow("negative amount received refused")
            << n << cem << 0.0 << -50.0 << u"DI"_qs << none << u"C"_qs << 0.0 << 0.0 << QString() << QString() << 0
            << CaixaService::negativeMoney();
        QTest::newRow("negative discount refused")
            << n << cem << -100.0 << 0.0 << u"DI"_qs << none << u"C"_qs << 0.0 << 0.0 << QString() << QString() << 0
            << CaixaService::negativeMoney();
        QTest::newRow("discount above the price refused")
            << n << cem << 150.0 << 0.0 << u"DI"_qs << none << u"C"_qs << 0.0 << 0.0 << QString() << QString() << 0
            << CaixaService::discountAbovePrice();
        // Settling an account already paid is refused with noDebt; the state from the paid close
        // stays.
        QTest::newRow("settlement of a paid requisition refused")
            << n << cem << 10.0 << 0.0 << u"DI"_qs << none << u"CBA"_qs << 90.0 << 0.0 << u"SIM"_qs << u"DI 90,00"_qs << 0
            << CaixaService::noDebt();
    }
    // Builds one requisition, runs the row's actions in order and checks the resulting record,
    // cash rows and logs.
    void account()
    {
        QFETCH(QString, faturado);
        QFETCH(QVariant, subtotal);
        QFETCH(double, desconto);
        QFETCH(double, sinal);
        QFETCH(QString, forma);
        QFETCH(QDate, dataPre);
        QFETCH(QString, actions);
        QFETCH(double, sinalAfter);
        QFETCH(double, saldoAfter);
        QFETCH(QString, pago);
        QFETCH(QString, cash);
        QFETCH(int, logs);
        QFETCH(QString, error);
        ReceptionFixture f;
        const QString code = u"001-0000000001"_qs;
        // FATURADO comes from the row and SINAL starts null, so any sign comes only from the
        // boxes.
        f.addRequisition(code, u"0001X00001"_qs, QDate(2025, 2, 3),
                         {{u"FATURADO"_qs, faturado}, {u"SINAL"_qs, QVariant()}});
        // The exam is added only when a subtotal is given, so the 'no subtotal' row has no priced
        // exam.
        if (subtotal.isValid())
            f.addPricedExam(code, u"GLI"_qs, subtotal.toDouble());
        CaixaService service(f.session);
        CaixaService::Boxes boxes;
        if (subtotal.isValid())
            boxes.subtotal = subtotal.toDouble();
        boxes.desconto = desconto;
        boxes.sinal = sinal;
        QString got;
        CaixaService::Boxes typed = boxes; // what the billing box goes on with
        // The loop breaks at the first action that yields a message, so later actions never run
        // and the checks below see the state at that point.
        for (QChar action : actions) {
            got = errorOf([&] {
                switch (action.unicode()) {
                case 'C': typed = boxes; service.close(code, typed); break;
                // Same as C but with the sign box emptied, as the removal leaves it.
                case 'Z':
                    typed = boxes;
                    typed.sinal = 0;
                    service.close(code, typed);
                    break;
                case 'B': service.bill(code, typed, forma, dataPre, u"SEM MATERIAL"_qs); break;
                // Settles the balance by CH with no post-dated date.
                case 'A': service.settle(code, u"CH"_qs, QDate()); break;
                case 'R':
                    // Reopens the account by clearing PAGO directly, leaving the existing caixa
                    // rows in place.
                    f.db().exec(u"update paciente set pago = null where codigo_int = :c"_qs, {{u"c"_qs, code}});
                    break;
                }
            });
            if (!got.isEmpty())
                break;
        }
        QCOMPARE(got, error);
        const Record r = RequisitionStore(f.db()).read(code);
        QCOMPARE(r.value(u"SINAL"_qs).toDouble(), sinalAfter);
        QCOMPARE(r.value(u"SALDO"_qs).toDouble(), saldoAfter);
        QCOMPARE(r.value(u"PAGO"_qs).toString(), pago);
        const data::Rows rows = f.db().query(u"select * from caixa order by id"_qs);
        QStringList entries;
        for (int i = 0; i < rows.size(); ++i) {
            // Each entry reads as form and formatted credit, e.g. 'DI 90,00'.
            QString entry = rows.text(i, u"FORMA"_qs) + u' ' + common::formatMoney(rows.value(i, u"CREDITO"_qs).toDouble());
            // A post-dated entry appends its DATA, so the PR row expects the cheque's date there;
            // other entries except CV must be dated today.
            if (rows.value(i, u"DATA_PRE"_qs).isValid())
                entry += u' ' + common::formatDate(rows.value(i, u"DATA"_qs).toDate());
            else if (rows.text(i, u"FORMA"_qs) != u"CV"_qs)
                QCOMPARE(rows.value(i, u"DATA"_qs).toDate(), QDate::currentDate());
            // Every entry is tied to the requisition as DOC, carries no debit and has CODNET 0001.
            QCOMPARE(rows.text(i, u"DOC"_qs), code);
            QCOMPARE(rows.value(i, u"DEBITO"_qs).toDouble(), 0.0);
            QCOMPARE(rows.text(i, u"CODNET"_qs), u"0001"_qs);
            entries << entry;
        }
        QCOMPARE(entries.join(u'|'), cash);
        QCOMPARE(f.count(u"select count(*) from logs where atividade = 'Acerto em DB de cliente: ' "
                         "and codint = :c and usuario = 'ANA' and paciente = 'MARIA DA SILVA'"_qs,
                         {{u"c"_qs, code}}),
                 qint64(logs));
        // The observation passed to bill reaches OBS whenever the script starts with a close and a
        // bill and ends without error.
        if (actions.startsWith(u"CB"_qs) && error.isEmpty())
            QCOMPARE(r.value(u"OBS"_qs).toString(), u"SEM MATERIAL"_qs);
    }

    // Another workstation holds the account mid-close; this one waits, starts again and
    // finds it closed, so the money goes into the cash book once.
    void twoWorkstations_data()
    {
        // One row per action: a plan account closed by C, and a balance owed settled by A.
        QTest::addColumn<QString>("faturado");
        QTest::addColumn<QString>("pagoBefore");
        QTest::addColumn<QChar>("action"); // C "Caixa", A settlement
        QTest::addColumn<QString>("error");
        QTest::newRow("plan account closed at once on two workstations")
            << u"S"_qs << QString() << QChar(u'C') << CaixaService::alreadyClosed();
        QTest::newRow("balance settled at once on two workstations")
            << u"N"_qs << u"NÃO"_qs << QChar(u'A') << CaixaService::noDebt();
    }
    // The competing transaction marks the account paid and adds one XX entry; the service, blocked
    // on the same row, must then refuse instead of crediting again.
    void twoWorkstations()
    {
        QFETCH(QString, faturado);
        QFETCH(QString, pagoBefore);
        QFETCH(QChar, action);
        QFETCH(QString, error);
        ReceptionFixture f;
        // PRECO 100 with SINAL 50; PAGO is null unless the row gives one.
        f.addRequisition(kCode(), u"0001X00001"_qs, QDate(2025, 2, 3),
                         {{u"FATURADO"_qs, faturado}, {u"PRECO"_qs, 100.0}, {u"SINAL"_qs, 50.0},
                          {u"PAGO"_qs, pagoBefore.isEmpty() ? QVariant() : QVariant(pagoBefore)}});
        // A second connection with the same settings plays the other workstation.
        data::Db other(f.database.settings());
        // Kept open until the service is seen waiting; its update holds the paciente row while its
        // insert adds the only caixa row expected at the end.
        auto held = std::make_unique<data::Transaction>(other);
        held->exec(u"update paciente set pago = 'SIM', sinal = 100 where codigo_int = :c"_qs, {{u"c"_qs, kCode()}});
        held->exec(u"insert into caixa (doc, forma, credito) values (:c, 'XX', 50)"_qs, {{u"c"_qs, kCode()}});
        QString got;
        // The service runs on its own thread because it blocks on the held row.
        std::thread workstation([&] {
            got = errorOf([&] {
                CaixaService service(f.session);
                CaixaService::Boxes boxes;
                boxes.subtotal = 100.0;
                // The void cast gives both branches of the conditional the same type.
                action == u'C' ? void(service.close(kCode(), boxes)) : service.settle(kCode(), u"DI"_qs, QDate());
            });
        });
        // This workstation is waiting for the requisition's lock once its statement shows in
        // the monitor.
        data::Db monitor(f.database.settings());
        // Polls until a statement from another attachment, in state 1 and containing 'with lock',
        // is listed; committing earlier would not prove the service waited.
        QTRY_VERIFY(monitor.scalarInt(u"select count(*) from mon$statements where mon$state = 1 and "
                                      "mon$attachment_id <> current_connection and mon$sql_text containing 'with lock'"_qs)
                    > 0);
        // Releases the row; the service then sees PAGO SIM and refuses.
        held->commit();
        // got is written by the thread, so it is read only after the join.
        workstation.join();
        QCOMPARE(got, error);
        // Only the held transaction's XX entry: the refused service credited nothing.
        QCOMPARE(f.count(u"select count(*) from caixa"_qs), 1);
    }

    // shown is the discount and final value as formatted money, e.g. 12,5 percent of 80 gives
    // 10,00 and 70,00.
    void discount_data()
    {
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("pago");
        QTest::addColumn<QString>("shown"); // v_desc and v_final as the box shows them
        QTest::addColumn<QString>("error");
        QTest::newRow("10 percent of 100") << 100.0 << 10.0 << QString() << u"10,00 90,00"_qs << QString();
        QTest::newRow("12,5 percent of 80") << 80.0 << 12.5 << QString() << u"10,00 70,00"_qs << QString();
        // The calculation still succeeds here; acceptDiscount refuses because PAGO is SIM.
        QTest::newRow("account already closed refused")
            << 100.0 << 10.0 << u"SIM"_qs << u"10,00 90,00"_qs << CaixaService::discountClosed();
        // calculate itself refuses, so nothing is shown.
        QTest::newRow("150 percent refused")
            << 100.0 << 150.0 << QString() << QString() << CaixaService::percentOutOfRange();
        QTest::newRow("negative percent refused")
            << 100.0 << -10.0 << QString() << QString() << CaixaService::percentOutOfRange();
        // 33,33 percent of 10 is 3,333, shown as 3,33, leaving 6,67.
        QTest::newRow("a third of a cent rounded to the cent shown")
            << 10.0 << 33.33 << QString() << u"3,33 6,67"_qs << QString();
        // The stored subtotal becomes 100 + 12,50 = 112,50 after the box calculated on 100, so
        // acceptance is refused with staleSubtotal(112.5).
        QTest::newRow("an exam added on another workstation since the box opened")
            << 100.0 << 10.0 << u"+"_qs << u"10,00 90,00"_qs << CaixaService::staleSubtotal(112.5);
    }
    // calculate works on the subtotal alone; acceptDiscount then writes DESCONTO and SINAL to the
    // requisition.
    void discount()
    {
        QFETCH(double, subtotal);
        QFETCH(double, percent);
        QFETCH(QString, pago);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        ReceptionFixture f;
        const QString code = u"001-0000000001"_qs;
        // "+": another workstation adds an exam of 12,50 after the box calculated.
        const bool added = pago == u"+";
        f.addRequisition(code, u"0001X00001"_qs, QDate(2025, 2, 3),
                         {{u"PAGO"_qs, pago.isEmpty() || added ? QVariant() : QVariant(pago)}});
        f.addPricedExam(code, u"GLI"_qs, subtotal);
        CaixaService::Discount d;
        QString got = errorOf([&] { d = CaixaService::calculate(subtotal, percent); });
        if (got.isEmpty()) {
            QCOMPARE(common::formatMoney(d.valor) + u' ' + common::formatMoney(d.final), shown);
            // The second exam is added between the calculation and its acceptance.
            if (added)
                f.addPricedExam(code, u"TSH"_qs, 12.5);
            got = errorOf([&] { CaixaService(f.session).acceptDiscount(code, d); });
        }
        QCOMPARE(got, error);
        const Record r = RequisitionStore(f.db()).read(code);
        // What is stored is what the box showed, to the cent.
        QCOMPARE(r.value(u"DESCONTO"_qs).toDouble(), error.isEmpty() ? d.valor : 0.0);
        // A refused discount is expected to leave SINAL at 35.5.
        QCOMPARE(r.value(u"SINAL"_qs).toDouble(), error.isEmpty() ? d.final : 35.5);
    }
};

// The service tests need no widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(TestCaixa)
#include "tst_caixa.moc"

#include "ErrorText.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "WorkstationSession.h"

#include "reception/CaixaService.h"
#include "reception/OrderingService.h"
#include "reception/RepetitionService.h"
#include "reception/RequisitionDeletion.h"
#include "reception/RequisitionStore.h"

#include "common/Formats.h"
#include "common/UserError.h"
#include "data/DatabaseSetup.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/Session.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace reception;

namespace {

const QString kReq = u"001-0000000001"_qs;
using Moment = data::RequisitionWrite::Moment;

char16_t u8(char c) { return char16_t(c); }

// A laboratory on the loopback server: a plan, five exams with two report lines each (E3
// with a standard observation), a group G of E1, E3 and E4, and the requisition kReq with
// E1 and E2 ordered (PRECO 246,80).
struct ServerLab
{
    QTemporaryDir dir;
    data::ConnectionSettings settings;

    explicit ServerLab(const QString &faturado)
    {
        settings = TestDatabase::createOnServer(dir, u"corrida.fdb"_qs);
        data::Db db(settings);
        data::DatabaseSetup::prepare(db, data::InitialValues{});
        db.exec(u"insert into senhas (usuario, nome, cadastro, faturamento) values ('ANA', 'ANA', 'S', 'S')"_qs);
        db.exec(u"update posto set co_pacient = 1 where co_posto = '001'"_qs);
        db.exec(u"insert into convenio (c_conv, nome, c_tab, v_us, fatura) values ('01', 'PLANO', 'AMB92', 1, :f)"_qs,
                {{u"f"_qs, faturado}});
        const QList<std::pair<QString, double>> exams{
            {u"E1"_qs, 120.0}, {u"E2"_qs, 126.8}, {u"E3"_qs, 15.33}, {u"E4"_qs, 18.0}, {u"E5"_qs, 33.33}};
        for (const auto &[code, price] : exams) {
            insertRecord(db, u"exame"_qs,
                         {{u"C_EXAME"_qs, code}, {u"NOME"_qs, u"EXAME "_qs + code}, {u"ATIVO"_qs, u"S"_qs},
                          {u"TAB1"_qs, u"AMB92"_qs}, {u"CH1"_qs, price}, {u"PRAZO"_qs, 1}});
            for (int line = 1; line <= 2; ++line)
                db.exec(u"insert into define (c_exame, controle, texto, define) values (:e, :n, 'LINHA', '')"_qs,
                        {{u"e"_qs, code}, {u"n"_qs, line}});
        }
        db.exec(u"insert into observ (c_exame, obs) values ('E3', 'JEJUM DE 8 HORAS')"_qs);
        db.exec(u"insert into grupos (grupo) values ('G')"_qs);
        for (const char *exam : {"E1", "E3", "E4"})
            db.exec(u"insert into grupo (grupo, c_exame) values ('G', :e)"_qs, {{u"e"_qs, QString::fromLatin1(exam)}});
        RequisitionStore(db).insert({{u"CODIGO_INT"_qs, kReq}, {u"C_PACIENTE"_qs, u"0000000001"_qs},
                                     {u"PACIENTE"_qs, u"000100100001"_qs}, {u"LAB"_qs, u"001"_qs},
                                     {u"NOME"_qs, u"MARIA DA SILVA"_qs}, {u"C_CONV"_qs, u"01"_qs},
                                     {u"FATURADO"_qs, faturado}, {u"D_CADASTRO"_qs, QDate::currentDate()},
                                     {u"HORARIO"_qs, u"08:00"_qs}});
    }
};

// One workstation: its own connection and logged-in user.
struct Workstation : WorkstationSession
{
    using WorkstationSession::WorkstationSession;

    // Runs one reception action on kReq: S settlement, C "Caixa" (and its billing box) with
    // the subtotal the screen showed, G the group G, A the exam E5, D deletion, R repetition.
    void act(QChar action, double shownSubtotal)
    {
        switch (action.unicode()) {
        case 'S': CaixaService(session).settle(kReq, u"DI"_qs, QDate()); break;
        case 'C': {
            CaixaService::Boxes boxes;
            boxes.subtotal = shownSubtotal;
            CaixaService caixa(session);
            if (caixa.close(kReq, boxes).next == CaixaService::Next::Billing)
                caixa.bill(kReq, boxes, u"DI"_qs, QDate(), QString());
            break;
        }
        case 'G': OrderingService(session).addGroup(kReq, u"G"_qs); break;
        case 'A': OrderingService(session).addExam(kReq, u"E5"_qs); break;
        case 'D': RequisitionDeletion(session).remove(kReq); break;
        case 'R': RepetitionService(session).repeat(kReq, QDate::currentDate(), QTime(9, 0)); break;
        }
    }
};

qint64 cents(const QVariant &v) { return CaixaService::cents(v.toDouble()); }

} // namespace

// Two workstations on the same requisition at the same moment: the first holds its write
// open at its last step while the second starts the same or another action. Whatever the
// order, no money is credited twice, no row outlives its requisition, and the totals are
// those of the stored exams.
class TestRequisitionRaces : public QObject
{
    Q_OBJECT
private slots:
    void twoWorkstations_data()
    {
        QTest::addColumn<QString>("faturado");
        QTest::addColumn<QString>("pago");    // the account before the race: "" open, "NÃO" a balance
        QTest::addColumn<QChar>("first");     // the workstation that holds its write open
        QTest::addColumn<QChar>("second");    // the one that starts meanwhile
        QTest::addColumn<int>("moment");      // where the first is held
        QTest::addColumn<QString>("refusal"); // what the second is told
        QTest::addColumn<double>("cash");     // the cash book's credits for kReq afterwards

        const QString gone = data::RequisitionWrite::gone(kReq);
        const auto pair = [](const char *name, const QString &faturado, const QString &pago, char first, char second,
                             const QString &refusal, double cash) {
            // The first workstation is held either right after it took the requisition or
            // with everything written and its commit next.
            for (const auto &[moment, when] :
                 {std::pair{Moment::Locked, "held before writing"}, std::pair{Moment::Committing, "held before committing"}})
                QTest::addRow("%s, %s", name, when)
                    << faturado << pago << QChar(u8(first)) << QChar(u8(second)) << int(moment) << refusal << cash;
        };
        pair("settle / settle: the balance credited once", u"N"_qs, u"NÃO"_qs, 'S', 'S', CaixaService::noDebt(), 246.8);
        pair("close / close: one cash entry", u"S"_qs, QString(), 'C', 'C', CaixaService::alreadyClosed(), 246.8);
        pair("add group / delete: nothing left behind", u"N"_qs, QString(), 'G', 'D', QString(), 0.0);
        pair("delete / add group: refused, nothing left behind", u"N"_qs, QString(), 'D', 'G', gone, 0.0);
        pair("close / delete: no cash entry left behind", u"S"_qs, QString(), 'C', 'D', QString(), 0.0);
        pair("delete / close: refused", u"S"_qs, QString(), 'D', 'C', gone, 0.0);
        pair("repeat / delete: the copy whole", u"N"_qs, QString(), 'R', 'D', QString(), 0.0);
        pair("delete / repeat: refused, no copy", u"N"_qs, QString(), 'D', 'R', gone, 0.0);
        pair("add / close with the subtotal shown before: refused", u"N"_qs, QString(), 'A', 'C',
             CaixaService::staleSubtotal(280.13), 0.0);
        pair("add / close on a plan: refused, no cash entry", u"S"_qs, QString(), 'A', 'C',
             CaixaService::staleSubtotal(280.13), 0.0);
        pair("close / add: refused, the account stays closed", u"S"_qs, QString(), 'C', 'A',
             OrderingService::finalisedRefusal(kReq), 246.8);
        pair("add group / add group: each exam once", u"N"_qs, QString(), 'G', 'G', QString(), 0.0);
        pair("add / delete: nothing left behind", u"N"_qs, QString(), 'A', 'D', QString(), 0.0);
    }
    void twoWorkstations()
    {
        QFETCH(QString, faturado);
        QFETCH(QString, pago);
        QFETCH(QChar, first);
        QFETCH(QChar, second);
        QFETCH(int, moment);
        QFETCH(QString, refusal);
        QFETCH(double, cash);
        if (!TestDatabase::serverAvailable())
            QSKIP("KESTROVA_TEST_SERVER is not set (scripts/test.sh starts a server and sets it)");
        ServerLab lab(faturado);
        {
            Workstation setup(lab.settings);
            OrderingService(setup.session).addExam(kReq, u"E1"_qs);
            OrderingService(setup.session).addExam(kReq, u"E2"_qs);
            if (pago == u"NÃO") {
                setup.db.exec(u"update paciente set pago = 'NÃO', sinal = 100, saldo = 146.8 where codigo_int = :c"_qs,
                              {{u"c"_qs, kReq}});
                setup.db.exec(u"insert into caixa (doc, forma, credito, debito) values (:c, 'DI', 100, 0)"_qs,
                              {{u"c"_qs, kReq}});
            }
        }
        const double shown = 246.8; // what both screens show before the race

        QSemaphore holding, release;
        QString firstError;
        std::thread holder([&] {
            Workstation w(lab.settings);
            data::RequisitionWrite::setPause([&](Moment now) {
                if (int(now) != moment)
                    return;
                holding.release();
                release.acquire();
            });
            firstError = errorOf([&] { w.act(first, shown); });
            data::RequisitionWrite::setPause({});
            holding.release(); // in case it failed before its commit
        });
        QVERIFY(holding.tryAcquire(1, 20000));

        std::atomic<bool> secondDone = false;
        QString secondError;
        std::thread waiter([&] {
            Workstation w(lab.settings);
            secondError = errorOf([&] { w.act(second, shown); });
            secondDone = true;
        });
        // The second workstation is either waiting for the first (its statement shows as
        // running in the monitor) or already done.
        data::Db monitor(lab.settings);
        QTRY_VERIFY_WITH_TIMEOUT(secondDone || monitor.scalarInt(u"select count(*) from mon$statements where mon$state = 1 "
                                                                 "and mon$attachment_id <> current_connection"_qs) > 0,
                                 20000);
        release.release();
        holder.join();
        waiter.join();
        QCOMPARE(firstError, QString());
        QCOMPARE(secondError, refusal);

        data::Db db(lab.settings);
        // Every requisition's totals are those of its stored exams.
        const data::Rows totals = db.query(
            u"select p.codigo_int, p.preco, p.t_exame, (select coalesce(sum(r.valor), 0) from resultdia r "
            "where r.codigo_int = p.codigo_int) soma, (select count(*) from resultdia r where r.codigo_int = p.codigo_int) n "
            "from paciente p"_qs);
        for (int i = 0; i < totals.size(); ++i) {
            QCOMPARE(cents(totals.value(i, u"PRECO"_qs)), cents(totals.value(i, u"SOMA"_qs)));
            QCOMPARE(totals.value(i, u"T_EXAME"_qs).toLongLong(), totals.value(i, u"N"_qs).toLongLong());
        }
        // Every exam has its two result lines, each exam is ordered once, and no row
        // outlives its requisition.
        QCOMPARE(db.scalarInt(u"select count(*) from resultdia r where (select count(*) from result l "
                              "where l.codigo_int = r.codigo_int and l.c_exame = r.c_exame) <> 2"_qs),
                 0);
        QCOMPARE(db.scalarInt(u"select count(*) from (select codigo_int, c_exame from resultdia "
                              "group by codigo_int, c_exame having count(*) > 1)"_qs),
                 0);
        for (const char *table : {"resultdia", "result", "texto"})
            QCOMPARE(db.scalarInt(u"select count(*) from %1 t where not exists (select 1 from paciente p "
                                  "where p.codigo_int = t.codigo_int)"_qs.arg(QString::fromLatin1(table))),
                     0);
        QCOMPARE(db.scalarInt(u"select count(*) from caixa c where not exists (select 1 from paciente p "
                              "where upper(p.codigo_int) = upper(c.doc))"_qs),
                 0);
        // The money: the cash book holds the amount received once.
        QCOMPARE(cents(db.scalar(u"select coalesce(sum(credito), 0) from caixa where doc = :c"_qs, {{u"c"_qs, kReq}})),
                 CaixaService::cents(cash));
        const data::Rows req = db.query(u"select pago, sinal from paciente where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
        if (!req.isEmpty() && !req.text(0, u"PAGO"_qs).isEmpty() && cash > 0)
            QCOMPARE(cents(req.value(0, u"SINAL"_qs)), CaixaService::cents(cash));
    }
};

QTEST_GUILESS_MAIN(TestRequisitionRaces)
#include "tst_requisitionraces.moc"

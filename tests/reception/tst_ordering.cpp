/*
 * Tests OrderingService against a real database prepared by ReceptionFixture. OrderingFixture adds
 * one plan and one requisition; exam() adds catalog exams with report lines; small helpers read
 * back the requisition, its ordered exams and row counts. Each data-driven slot fixes the expected
 * result of adding an exam or a group, removing one, reopening, or toggling a material mark. Some
 * rows break a table with breakTable, so that the step fails part-way; those rows expect nothing
 * to be left written. Prices come from the plan's V_US times the exam's CH for the table that
 * matches the plan's C_TAB.
 */
#include "ReceptionFixture.h"

#include "reception/OrderingService.h"


#include <QTest>

using namespace reception;
using Status = OrderingService::Added::Status;

namespace {

// The one requisition every test works on.
const QString kReq = u"L01-0000000001"_qs;


// A requisition on plan 01 (table cTab, vUs reais per US) with a discount and a sign.
struct OrderingFixture : ReceptionFixture
{
    // The service shares the fixture's session.
    OrderingService service{session};

    // The defaults match the exam defaults (TAB1 AMB92, CH1 20), so each default exam costs 0.5 ×
    // 20 = 10.
    explicit OrderingFixture(const QString &cTab = u"AMB92"_qs, const QVariant &vUs = 0.5)
    {
        db().exec(u"insert into convenio (c_conv, nome, c_tab, v_us, tabelatiss) values ('01', 'PLANO', :t, :v, '06')"_qs,
                  {{u"t"_qs, cTab}, {u"v"_qs, vUs}});
        // The date and the 09:30 time reappear in the log row that addExam checks. DESCONTO 10 and
        // ENTREGA 2 are the starting values that the failure tests expect to find unchanged.
        addRequisition(kReq, u"000100100001"_qs, QDate(2026, 3, 2),
                       {{u"C_CONV"_qs, u"01"_qs}, {u"CRM"_qs, u"1234"_qs}, {u"HORARIO"_qs, u"09:30"_qs},
                        {u"DESCONTO"_qs, 10.0}, {u"SALDO"_qs, 4.5}, {u"ENTREGA"_qs, 2.0}, {u"NO_USUARIO"_qs, u"BIA"_qs}});
    }

    // An active exam with `lines` report lines; extra sets EXAME columns.
    void exam(const QString &code, const QVariantMap &extra = {}, int lines = 2)
    {
        // COD to COD4 get the prefixes P, S, G and T, so procedureCode can tell which column was
        // copied.
        Record e{{u"C_EXAME"_qs, code}, {u"NOME"_qs, u"EXAME "_qs + code}, {u"ATIVO"_qs, u"S"_qs},
                 {u"PRAZO"_qs, 1}, {u"IMPRESSAO"_qs, 3.0}, {u"TAB1"_qs, u"AMB92"_qs}, {u"CH1"_qs, 20.0},
                 {u"COD"_qs, u"P"_qs + code}, {u"COD2"_qs, u"S"_qs + code}, {u"COD3"_qs, u"G"_qs + code},
                 {u"COD4"_qs, u"T"_qs + code}};
        // extra is applied after the defaults.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            e.insert(it.key(), it.value());
        insertRecord(db(), u"exame"_qs, e);
        for (int i = lines; i >= 1; --i)
            db().exec(u"insert into define (c_exame, controle, texto, define, unidade) values (:e, :n, :t, 'NEG', 'mg')"_qs,
                      {{u"e"_qs, code}, {u"n"_qs, i * 10}, {u"t"_qs, u"LINHA %1"_qs.arg(i)}});
    }

    // Column and table names are formatted into the SQL; only literals from these tests are
    // passed.
    QVariant req(const QString &column) { return db().scalar(u"select %1 from paciente where codigo_int = :c"_qs.arg(column), {{u"c"_qs, kReq}}); }
    QVariant ordered(const QString &exam, const QString &column)
    {
        return db().scalar(u"select %1 from resultdia where codigo_int = :c and c_exame = :e"_qs.arg(column),
                           {{u"c"_qs, kReq}, {u"e"_qs, exam}});
    }
    qint64 rows(const QString &table) { return count(u"select count(*) from %1 where codigo_int = :c"_qs.arg(table), {{u"c"_qs, kReq}}); }
};

} // namespace

// Ordering a requisition's exams on a real database: pricing, marks, totals, all or nothing.
class TestOrdering : public QObject
{
    Q_OBJECT
private slots:
    void pricing_data()
    {
        QTest::addColumn<QString>("cTab");
        QTest::addColumn<QVariant>("vUs");
        QTest::addColumn<QVariantMap>("pairs");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QVariant>("us");
        QTest::addColumn<double>("preco");

        // V_US 2 × CH7 70 gives VALOR 140 and US 70; CH3 30 of the matching TAB3 is not used.
        QTest::newRow("TAB3 and TAB7 both match: CH7 wins")
            << u"CBHPM"_qs << QVariant(2.0)
            << QVariantMap{{u"TAB1"_qs, u"AMB92"_qs}, {u"TAB3"_qs, u"CBHPM"_qs}, {u"CH3"_qs, 30.0},
                           {u"TAB7"_qs, u"CBHPM"_qs}, {u"CH7"_qs, 70.0}}
            << QVariant(140.0) << QVariant(70.0) << 140.0;
        // 0.5 × 100 gives VALOR 50; the US count is CH1 itself, 100.
        QTest::newRow("V_US 0,5 and CH1 100 give 50 and 100 US")
            << u"AMB92"_qs << QVariant(0.5) << QVariantMap{{u"CH1"_qs, 100.0}} << QVariant(50.0) << QVariant(100.0) << 50.0;
        QTest::newRow("no matching table leaves VALOR and US empty, totals unchanged")
            << u"SIASUS"_qs << QVariant(0.5) << QVariantMap{} << QVariant() << QVariant() << 0.0;
        QTest::newRow("table names compared exactly (letter case counts)")
            << u"amb92"_qs << QVariant(0.5) << QVariantMap{} << QVariant() << QVariant() << 0.0;
        // 0.333 × 3 gives 0.999, which must not become 1.00.
        QTest::newRow("money kept unrounded")
            << u"AMB92"_qs << QVariant(0.333) << QVariantMap{{u"CH1"_qs, 3.0}} << QVariant(0.999) << QVariant(3.0) << 0.999;
    }
    void pricing()
    {
        QFETCH(QString, cTab);
        QFETCH(QVariant, vUs);
        QFETCH(QVariantMap, pairs);
        QFETCH(QVariant, valor);
        QFETCH(QVariant, us);
        QFETCH(double, preco);
        OrderingFixture f(cTab, vUs);
        f.exam(u"HEM"_qs, pairs);

        QCOMPARE(f.service.addExam(kReq, u"HEM"_qs).status, Status::Added);
        // Null-ness is compared first, since unpriced rows leave VALOR and US empty.
        QCOMPARE(f.ordered(u"HEM"_qs, u"valor"_qs).isNull(), valor.isNull());
        if (!valor.isNull()) {
            QCOMPARE(f.ordered(u"HEM"_qs, u"valor"_qs).toDouble(), valor.toDouble());
            QCOMPARE(f.ordered(u"HEM"_qs, u"us"_qs).toDouble(), us.toDouble());
        }
        QCOMPARE(f.req(u"preco"_qs).toDouble(), preco);
        // T_EXAME counts the exam even when it has no price.
        QCOMPARE(f.req(u"t_exame"_qs).toInt(), 1);
    }

    // What one exam leaves behind, and the refusals that leave nothing.
    void addExam_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("examRows");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("desconto");
        QTest::addColumn<int>("logs");

        QTest::newRow("added: discount, sign and balance cleared, two result lines, one log row")
            << u"HEM"_qs << int(Status::Added) << 2 << 4 << 0.0 << 1;
        QTest::newRow("already ordered: nothing written, payment kept")
            << u"GLI"_qs << int(Status::Duplicate) << 1 << 2 << 10.0 << 0;
        QTest::newRow("inactive exam not registered") << u"OFF"_qs << int(Status::NotRegistered) << 1 << 2 << 10.0 << 0;
        QTest::newRow("exam without report lines not registered") << u"NOL"_qs << int(Status::NotRegistered) << 1 << 2 << 10.0 << 0;
        QTest::newRow("unknown code not registered") << u"ZZZ"_qs << int(Status::NotRegistered) << 1 << 2 << 10.0 << 0;
    }
    void addExam()
    {
        QFETCH(QString, exam);
        QFETCH(int, status);
        QFETCH(int, examRows);
        QFETCH(int, lines);
        QFETCH(double, desconto);
        QFETCH(int, logs);
        OrderingFixture f;
        f.exam(u"GLI"_qs);
        f.exam(u"HEM"_qs, {{u"PRAZO"_qs, 5}, {u"ALVARO"_qs, u"SIM"_qs}, {u"INTERFC"_qs, u"S"_qs}});
        f.exam(u"OFF"_qs, {{u"ATIVO"_qs, u"N"_qs}});
        f.exam(u"NOL"_qs, {}, 0);
        QCOMPARE(f.service.addExam(kReq, u"GLI"_qs).status, Status::Added);
        // Set after GLI, so only the step under test can change them.
        f.db().exec(u"update paciente set desconto = 10, sinal = 35.5, saldo = 4.5 where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
        const qint64 logsBefore = f.count(u"select count(*) from logs"_qs);

        const OrderingService::Added added = f.service.addExam(kReq, exam);
        QCOMPARE(int(added.status), status);
        QCOMPARE(f.rows(u"resultdia"_qs), qint64(examRows));
        QCOMPARE(f.rows(u"result"_qs), qint64(lines));
        QCOMPARE(f.req(u"desconto"_qs).toDouble(), desconto);
        // Sign and balance are cleared together with the discount, or all three are kept.
        QCOMPARE(f.req(u"sinal"_qs).toDouble(), desconto == 0 ? 0.0 : 35.5);
        QCOMPARE(f.req(u"saldo"_qs).toDouble(), desconto == 0 ? 0.0 : 4.5);
        QCOMPARE(f.count(u"select count(*) from logs"_qs) - logsBefore, qint64(logs));
        if (added.status == Status::Duplicate)
            QCOMPARE(OrderingService::duplicate(added.descricao), u"O exame EXAME GLI já foi cadastrada nesta requisição!"_qs);
        if (added.status != Status::Added)
            return;
        QCOMPARE(f.req(u"t_exame"_qs).toInt(), 2);
        // GLI 10 plus HEM 10.
        QCOMPARE(f.req(u"preco"_qs).toDouble(), 20.0);
        // ENTREGA becomes 5, HEM's PRAZO, from the starting 2 and GLI's 1.
        QCOMPARE(f.req(u"entrega"_qs).toDouble(), 5.0);
        // LABALVARO and INTERFC take HEM's ALVARO and INTERFC.
        QCOMPARE(f.req(u"labalvaro"_qs).toString(), u"SIM"_qs);
        QCOMPARE(f.req(u"envalvaro"_qs).toString(), u"NÃO"_qs);
        QCOMPARE(f.req(u"labdb"_qs).toString(), QString());
        QCOMPARE(f.req(u"interfc"_qs).toString(), u"S"_qs);
        QCOMPARE(f.req(u"lancado"_qs).toString(), u"P"_qs);
        QCOMPARE(f.req(u"transp"_qs).toString(), u"NÃO"_qs);
        QCOMPARE(f.ordered(exam, u"dep"_qs).toString(), u"P"_qs);
        QCOMPARE(f.ordered(exam, u"codigo_proc"_qs).toString(), u"P"_qs + exam);
        QCOMPARE(f.ordered(exam, u"c_medico"_qs).toString(), u"1234"_qs);
        // LINHA 2, defined with controle 20, is expected in result under controle 2, with extenso
        // EXAME HEM and resultado NEG.
        QCOMPARE(f.count(u"select count(*) from result where c_exame = :e and controle = 2 and extenso = 'EXAME HEM' "
                         "and texto = 'LINHA 2' and resultado = 'NEG' and ordem = '3'"_qs, {{u"e"_qs, exam}}), 1);
        // The date and time match the requisition's; the user is ANA.
        QCOMPARE(f.count(u"select count(*) from logs where atividade = 'Inclusão do Exame: HEM' and hora = '09:30' "
                         "and data = '2026-03-02' and usuario = 'ANA'"_qs), 1);
    }

    // A step that fails half-way leaves no exam row without its lines and no total changed.
    void failureLeavesNothing_data()
    {
        // Each row gives breakTable a table and an event, so the step fails at a different point.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::newRow("result line refused") << u"result"_qs << u"insert"_qs;
        QTest::newRow("observation refused") << u"texto"_qs << u"insert"_qs;
        QTest::newRow("log row refused") << u"logs"_qs << u"insert"_qs;
        QTest::newRow("totals refused") << u"paciente"_qs << u"update"_qs;
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        OrderingFixture f;
        // PRAZO 9, DB SIM and the observation make ENTREGA, LABDB and TEXTO change if any write
        // were kept.
        f.exam(u"HEM"_qs, {{u"PRAZO"_qs, 9}, {u"DB"_qs, u"SIM"_qs}});
        f.db().exec(u"insert into observ (c_exame, obs) values ('HEM', 'JEJUM DE 8 HORAS')"_qs);
        f.breakTable(table, event);

        // errorOf returns a non-empty text here; every count and column below must be as it was
        // before the call.
        QVERIFY(!errorOf([&] { f.service.addExam(kReq, u"HEM"_qs); }).isEmpty());
        QCOMPARE(f.rows(u"resultdia"_qs), 0);
        QCOMPARE(f.rows(u"result"_qs), 0);
        QCOMPARE(f.rows(u"texto"_qs), 0);
        QCOMPARE(f.count(u"select count(*) from logs"_qs), 0);
        // PRECO stays empty, as on a requisition with no exam ordered.
        QCOMPARE(f.req(u"preco"_qs), QVariant());
        QCOMPARE(f.req(u"desconto"_qs).toDouble(), 10.0);
        QCOMPARE(f.req(u"entrega"_qs).toDouble(), 2.0);
        QCOMPARE(f.req(u"labdb"_qs), QVariant());
    }

    // The catalog's columns are wider than the requisition's copies of them.
    void widerCatalogValues_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("EXAME.CURVA into one letter") << u"exame"_qs << u"curva"_qs << u"NÃO"_qs << u"N"_qs;
        // Each value is longer than the column it is copied to; stored is what must come out of
        // the copy.
        QTest::newRow("EXAME.MATERIAL cut at 100") << u"exame"_qs << u"material"_qs << QString(150, u'M') << QString(100, u'M');
        QTest::newRow("EXAME.CODPARDINI cut at 15") << u"exame"_qs << u"codpardini"_qs << u"P2345678901234567890"_qs
                                                   << u"P23456789012345"_qs;
        QTest::newRow("DEFINE.FORMULA cut at 50") << u"define"_qs << u"formula"_qs << QString(60, u'F') << QString(50, u'F');
    }
    void widerCatalogValues()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        OrderingFixture f;
        f.exam(u"HEM"_qs, {}, 1);
        f.db().exec(u"update %1 set %2 = :v"_qs.arg(table, column), {{u"v"_qs, value}});
        QCOMPARE(errorOf([&] { f.service.addExam(kReq, u"HEM"_qs); }), QString());
        // DEFINE values are copied into result, EXAME values into resultdia.
        const QString copy = table == u"define"_qs ? u"result"_qs : u"resultdia"_qs;
        QCOMPARE(f.db().scalar(u"select %1 from %2"_qs.arg(column, copy)).toString(), stored);
    }

    void procedureCode_data()
    {
        QTest::addColumn<QString>("cTab");
        QTest::addColumn<bool>("byGroup");
        QTest::addColumn<QString>("code");
        QTest::newRow("AMB92 one exam: COD") << u"AMB92"_qs << false << u"PHEM"_qs;
        QTest::newRow("PROPRIA one exam: COD") << u"PROPRIA"_qs << false << u"PHEM"_qs;
        QTest::newRow("SIASUS one exam: COD2") << u"SIASUS"_qs << false << u"SHEM"_qs;
        QTest::newRow("SIGTAP one exam: COD4") << u"SIGTAP"_qs << false << u"THEM"_qs;
        QTest::newRow("other table one exam: empty") << u"UNIMED"_qs << false << QString();
        QTest::newRow("CBHPM by group: COD3") << u"CBHPM"_qs << true << u"GHEM"_qs;
        QTest::newRow("SIASUS by group: COD2") << u"SIASUS"_qs << true << u"SHEM"_qs;
        QTest::newRow("PROPRIA by group: empty") << u"PROPRIA"_qs << true << QString();
        QTest::newRow("SIGTAP by group: empty") << u"SIGTAP"_qs << true << QString();
    }
    void procedureCode()
    {
        QFETCH(QString, cTab);
        QFETCH(bool, byGroup);
        QFETCH(QString, code);
        OrderingFixture f(cTab);
        f.exam(u"HEM"_qs);
        f.db().exec(u"insert into grupo (grupo, c_exame) values ('ROTINA', 'HEM')"_qs);
        if (byGroup)
            QCOMPARE(f.service.addGroup(kReq, u"ROTINA"_qs), QStringList());
        else
            QCOMPARE(f.service.addExam(kReq, u"HEM"_qs).status, Status::Added);
        QCOMPARE(f.ordered(u"HEM"_qs, u"codigo_proc"_qs).toString(), code);
        // QUANTIDADE is 1 in both paths.
        QCOMPARE(f.ordered(u"HEM"_qs, u"quantidade"_qs).toString(), u"1"_qs);
    }

    void group_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("broken");
        QTest::addColumn<bool>("addNew");
        QTest::addColumn<QStringList>("duplicates");
        QTest::addColumn<int>("examRows");
        QTest::addColumn<double>("preco");
        // Three members at 10 each give PRECO 30. When addNew is false, members already ordered
        // are only reported and nothing is added. When the result table is broken, no member is
        // added at all.
        QTest::newRow("three members added, no log row, no pending marks")
            << QStringList() << QString() << true << QStringList() << 3 << 30.0;
        QTest::newRow("one message for each member already ordered, the others added")
            << QStringList{u"GLI"_qs, u"URE"_qs} << QString() << true << QStringList{u"EXAME GLI"_qs, u"EXAME URE"_qs} << 3 << 30.0;
        QTest::newRow("a single entry in progress: duplicates told, nothing added")
            << QStringList{u"GLI"_qs} << QString() << false << QStringList{u"EXAME GLI"_qs} << 1 << 10.0;
        QTest::newRow("a member's result line refused: none of the group added")
            << QStringList() << u"result"_qs << true << QStringList() << 0 << 0.0;
    }
    void group()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, broken);
        QFETCH(bool, addNew);
        QFETCH(QStringList, duplicates);
        QFETCH(int, examRows);
        QFETCH(double, preco);
        OrderingFixture f;
        for (const QString &e : {u"GLI"_qs, u"HEM"_qs, u"URE"_qs}) {
            f.exam(e, {{u"INTERFC"_qs, u"S"_qs}});
            f.db().exec(u"insert into grupo (grupo, c_exame) values ('ROTINA', :e)"_qs, {{u"e"_qs, e}});
        }
        for (const QString &e : before)
            f.service.addExam(kReq, e);
        const qint64 logsBefore = f.count(u"select count(*) from logs"_qs);
        // LANCADO is emptied and the discount set, so the checks below show whether the group
        // touches them.
        f.db().exec(u"update paciente set lancado = null, desconto = 10 where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
        if (!broken.isEmpty())
            f.breakTable(broken, u"insert"_qs);

        QStringList found;
        const QString error = errorOf([&] { found = f.service.addGroup(kReq, u"ROTINA"_qs, addNew); });
        QCOMPARE(error.isEmpty(), broken.isEmpty());
        QCOMPARE(found, duplicates);
        QCOMPARE(f.rows(u"resultdia"_qs), qint64(examRows));
        // Each ordered exam carries its two report lines.
        QCOMPARE(f.rows(u"result"_qs), qint64(examRows * 2));
        QCOMPARE(f.req(u"preco"_qs).toDouble(), preco);
        // Adding by group writes no log row in any case.
        QCOMPARE(f.count(u"select count(*) from logs"_qs), logsBefore);
        QCOMPARE(f.req(u"lancado"_qs), QVariant());
        // The discount is cleared only when the group was actually added.
        QCOMPARE(f.req(u"desconto"_qs).toDouble(), broken.isEmpty() && addNew ? 0.0 : 10.0);
        if (broken.isEmpty() && before.isEmpty()) {
            // All three new rows have DEP and CAMPO1 empty.
            QCOMPARE(f.count(u"select count(*) from resultdia where dep is null and campo1 is null"_qs), 3);
            QCOMPARE(f.req(u"interfc"_qs).toString(), u"S"_qs);
        }
    }

    void removal_data()
    {
        QTest::addColumn<QStringList>("ordered");
        QTest::addColumn<QString>("broken");
        QTest::addColumn<double>("preco");
        QTest::addColumn<int>("tExame");
        QTest::addColumn<int>("logs");
        // HEM is priced at 0.5 × CH1 70 = 35 and GLI at 10, so removing HEM out of both leaves 10.
        // ENTREGA stays 7, HEM's PRAZO, even after HEM goes.
        QTest::newRow("only exam: PRECO 0, T_EXAME 0, ENTREGA kept") << QStringList{u"HEM"_qs} << QString() << 0.0 << 0 << 1;
        QTest::newRow("one of two: the other's value stays") << QStringList{u"HEM"_qs, u"GLI"_qs} << QString() << 10.0 << 1 << 1;
        QTest::newRow("exam row refused: exam, lines, log and totals stay")
            << QStringList{u"HEM"_qs} << u"resultdia"_qs << 35.0 << 1 << 0;
    }
    void removal()
    {
        QFETCH(QStringList, ordered);
        QFETCH(QString, broken);
        QFETCH(double, preco);
        QFETCH(int, tExame);
        QFETCH(int, logs);
        OrderingFixture f;
        f.exam(u"HEM"_qs, {{u"PRAZO"_qs, 7}, {u"CH1"_qs, 70.0}});
        f.exam(u"GLI"_qs);
        for (const QString &e : ordered)
            f.service.addExam(kReq, e);
        // A TEXTO row for HEM, so the removal can be seen to delete it.
        f.db().exec(u"insert into texto (codigo_int, c_exame, texto) values (:c, 'HEM', 'X')"_qs, {{u"c"_qs, kReq}});
        // Payment set before removal: a successful removal clears PAGO and SINAL, while a refused
        // one keeps them.
        f.db().exec(u"update paciente set pago = 'SIM', sinal = 5 where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
        if (!broken.isEmpty())
            f.breakTable(broken, u"delete"_qs);

        const QString error = errorOf([&] { f.service.removeExam(kReq, u"HEM"_qs); });
        QCOMPARE(error.isEmpty(), broken.isEmpty());
        QCOMPARE(f.req(u"preco"_qs).toDouble(), preco);
        QCOMPARE(f.req(u"t_exame"_qs).toInt(), tExame);
        QCOMPARE(f.req(u"entrega"_qs).toDouble(), 7.0);
        QCOMPARE(f.count(u"select count(*) from logs where atividade = 'Exclusão do exame: HEM' and usuario = 'ANA'"_qs),
                 qint64(logs));
        // On failure, the exam row, its two lines and its text all remain.
        const qint64 left = broken.isEmpty() ? 0 : 1;
        QCOMPARE(f.count(u"select count(*) from resultdia where c_exame = 'HEM'"_qs), left);
        QCOMPARE(f.count(u"select count(*) from result where c_exame = 'HEM'"_qs), left * 2);
        QCOMPARE(f.count(u"select count(*) from texto where c_exame = 'HEM'"_qs), left);
        QCOMPARE(f.req(u"pago"_qs).toString(), broken.isEmpty() ? QString() : u"SIM"_qs);
        QCOMPARE(f.req(u"sinal"_qs).toDouble(), broken.isEmpty() ? 0.0 : 5.0);
    }

    void reopen_data()
    {
        QTest::addColumn<QString>("doc");
        QTest::addColumn<int>("cashLeft");
        // The cash row with the lower-case document is deleted, so the document is matched
        // regardless of letter case.
        QTest::newRow("its cash entry goes, letter case aside") << u"l01-0000000001"_qs << 0;
        QTest::newRow("another requisition's cash entry stays") << u"L01-0000000002"_qs << 1;
    }
    void reopen()
    {
        QFETCH(QString, doc);
        QFETCH(int, cashLeft);
        OrderingFixture f;
        f.db().exec(u"update paciente set pago = 'SIM', sinal = 5 where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
        f.db().exec(u"insert into caixa (doc, credito) values (:d, 5)"_qs, {{u"d"_qs, doc}});
        // With PAGO SIM and a sign, the requisition counts as finalised before reopen.
        QCOMPARE(OrderingService::isFinalised(f.service.requisition(kReq)), true);

        f.service.reopen(kReq);
        QCOMPARE(OrderingService::isFinalised(f.service.requisition(kReq)), false);
        QCOMPARE(f.req(u"pago"_qs).toString(), QString());
        QCOMPARE(f.req(u"sinal"_qs).toDouble(), 0.0);
        QCOMPARE(f.req(u"desconto"_qs).toDouble(), 0.0);
        QCOMPARE(f.count(u"select count(*) from caixa"_qs), qint64(cashLeft));
        QCOMPARE(f.count(u"select count(*) from logs where atividade = 'Reaberta a requisição:' and codint = :c"_qs,
                         {{u"c"_qs, kReq}}),
                 1);
    }

    void materialMark_data()
    {
        QTest::addColumn<QString>("dep");
        QTest::addColumn<QString>("obs");
        QTest::addColumn<bool>("clearingOnly");
        QTest::addColumn<QString>("newDep");
        QTest::addColumn<QString>("newObs");
        QTest::addColumn<QString>("lancado");
        // DEP X or empty becomes P, and the exam name is written or appended to OBS. DEP P is
        // cleared, and OBS is kept. LANCADO becomes P, except when clearingOnly is set, where the
        // X is kept.
        QTest::newRow("marked, first note") << u"X"_qs << QString() << false << u"P"_qs << u"Faltou material para : EXAME HEM"_qs << u"P"_qs;
        QTest::newRow("marked, note appended") << QString() << u"NOTA"_qs << false << u"P"_qs << u"NOTA - EXAME HEM"_qs << u"P"_qs;
        QTest::newRow("cleared, launched again") << u"P"_qs << u"NOTA"_qs << false << QString() << u"NOTA"_qs << u"P"_qs;
        QTest::newRow("cleared only (FrmPedidosIncluir)") << u"P"_qs << u"NOTA"_qs << true << QString() << u"NOTA"_qs << u"X"_qs;
    }
    void materialMark()
    {
        QFETCH(QString, dep);
        QFETCH(QString, obs);
        QFETCH(bool, clearingOnly);
        QFETCH(QString, newDep);
        QFETCH(QString, newObs);
        QFETCH(QString, lancado);
        OrderingFixture f;
        f.exam(u"HEM"_qs);
        f.service.addExam(kReq, u"HEM"_qs);
        f.db().exec(u"update resultdia set dep = :d"_qs, {{u"d"_qs, dep}});
        // An empty obs is stored as NULL, so the first-note row starts with no OBS.
        f.db().exec(u"update paciente set obs = :o, lancado = 'X'"_qs, {{u"o"_qs, obs.isEmpty() ? QVariant() : QVariant(obs)}});

        f.service.toggleMaterialMark(kReq, u"HEM"_qs, clearingOnly);
        QCOMPARE(f.ordered(u"HEM"_qs, u"dep"_qs).toString(), newDep);
        QCOMPARE(data::Rows::textOf(f.req(u"obs"_qs)), newObs);
        QCOMPARE(f.req(u"lancado"_qs).toString(), lancado);
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestOrdering)
#include "tst_ordering.moc"

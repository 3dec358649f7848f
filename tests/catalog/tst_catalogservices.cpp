/*
 * Exercises the catalog services on a fresh TestDatabase per test. Each slot seeds rows with raw
 * SQL through db(), calls one service for plans, price tables, companies, tubes, professionals or
 * exam settings, and checks both its result or UserError text and the rows it leaves behind. Most
 * tests are data-driven: a _data slot declares columns and rows, and the matching slot QFETCHes
 * them by name. The company test opens a second connection through connectAgain, so two services
 * save at once against the same counter.
 */
#include "TestDatabase.h"

#include "catalog/CompanyService.h"
#include "catalog/ExamSettingsService.h"
#include "catalog/PlanService.h"
#include "catalog/PriceTableService.h"
#include "catalog/ProfessionalService.h"
#include "catalog/TubeService.h"
#include "common/UserError.h"

#include <QTest>

#include <map>

using namespace Qt::StringLiterals;

// The rules of plans, price tables, companies, tubes and per-exam settings on a fresh database.
class TestCatalogServices : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;
    // Valid only inside a test slot, because m_fixture exists only between init and cleanup.
    data::Db &db() { return m_fixture->db(); }

    // The code is appended to the name, so the default gives names such as PLANO001 and each
    // plan's name differs; a test that needs an exact name updates it afterwards.
    void addPlan(const QString &code, const QString &nome = u"PLANO"_s)
    {
        db().exec(u"insert into convenio (c_conv, nome) values (:c, :n)"_s, {{u"c"_s, code}, {u"n"_s, nome + code}});
    }
    void addRequisition(int n, const QString &plan)
    {
        // codigo_int is 001- followed by n zero-padded to ten digits, e.g. n=3 gives
        // 001-0000000003, so each n yields a distinct requisition.
        db().exec(u"insert into paciente (codigo_int, c_conv) values (:i, :c)"_s,
                  {{u"i"_s, u"001-%1"_s.arg(n, 10, 10, QChar(u'0'))}, {u"c"_s, plan}});
    }

private slots:
    // QtTest calls init before and cleanup after every test function and every data row, so each
    // row starts on an empty database.
    void init() { m_fixture = std::make_unique<TestDatabase>(); }
    void cleanup() { m_fixture.reset(); }

    void newPlanCode_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("next");     // the number after the last code
        QTest::addColumn<QString>("proposed"); // what "Novo convênio" proposes, or
        QTest::addColumn<QString>("refusal");  // the start of its refusal
        QTest::newRow("no plan yet") << QStringList{} << u"001"_s << u"001"_s << QString();
        QTest::newRow("after 007") << QStringList{u"003"_s, u"007"_s} << u"008"_s << u"008"_s << QString();
        // Stored order does not matter, because the test sorts the codes before asking
        // nextPlanCode, which makes 099 the last here.
        QTest::newRow("after 099") << QStringList{u"099"_s, u"001"_s} << u"100"_s << u"100"_s << QString();
        QTest::newRow("after 998") << QStringList{u"998"_s} << u"999"_s << u"999"_s << QString();
        // nextPlanCode still answers 1000, but newCode refuses because four digits no longer fit,
        // so proposed stays empty.
        QTest::newRow("after 999 no longer fits") << QStringList{u"999"_s, u"500"_s} << u"1000"_s << QString()
                                                  << u"O último código de convênio é 999"_s;
        // XYZ sorts after 001 and is not numeric; next is empty, so nextPlanCode is not called
        // directly for this row.
        QTest::newRow("last code not a number") << QStringList{u"001"_s, u"XYZ"_s} << QString() << QString()
                                                << u"O último código de convênio (\"XYZ\") não é um número"_s;
    }
    void newPlanCode()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        QFETCH(QString, proposed);
        QFETCH(QString, refusal);
        for (const QString &code : stored)
            addPlan(code);
        // A string sort finds the last code; with zero-padded codes this matches numeric order,
        // e.g. {099, 001} ends with 099.
        QStringList sorted = stored;
        sorted.sort();
        // For the no-plan row the list is empty, and value(-1) returns an empty string, so
        // nextPlanCode("") must answer 001.
        if (!next.isEmpty())
            QCOMPARE(catalog::nextPlanCode(sorted.value(sorted.size() - 1)), next);
        catalog::PlanService plans(db());
        QString got, error;
        // newCode either returns a code or throws UserError; both outcomes are captured so the
        // same two comparisons cover every row.
        try {
            got = plans.newCode();
        } catch (const common::UserError &e) {
            error = e.text();
        }
        QCOMPARE(got, proposed);
        // Only the start of the refusal is compared, by cutting error to refusal's length; an
        // empty refusal therefore matches, and the preceding QCOMPARE checks the proposed code
        // instead.
        QCOMPARE(error.left(refusal.size()), refusal);
        // Proposing a code must not insert anything: the plan count stays at the number seeded.
        QCOMPARE(db().scalarInt(u"select count(*) from convenio"_s), qint64(stored.size()));
    }

    void savingPlanCopiesTheTable_data()
    {
        QTest::addColumn<QStringList>("tables"); // C_TAB chosen on each save, in turn
        QTest::addColumn<QString>("tiss");
        QTest::addColumn<QString>("descricao");
        QTest::newRow("first save copies the table") << QStringList{u"AMB92"_s} << u"01"_s << u"AMB 92"_s;
        QTest::newRow("another table replaces it") << QStringList{u"AMB92"_s, u"CBHPM"_s} << u"06"_s << u"CBHPM 5"_s;
        // An unknown C_TAB leaves both copied fields empty rather than keeping the previous
        // table's values.
        QTest::newRow("an unknown table empties it") << QStringList{u"AMB92"_s, u"NADA"_s} << QString() << QString();
    }
    void savingPlanCopiesTheTable()
    {
        QFETCH(QStringList, tables);
        QFETCH(QString, tiss);
        QFETCH(QString, descricao);
        // Two price tables whose descricao and tabtiss the plan save is expected to copy into
        // TABELA_DESCRICAO and TABELATISS.
        db().exec(u"insert into tabpreco (c_tab, descricao, tabtiss) values ('AMB92', 'AMB 92', '01')"_s);
        db().exec(u"insert into tabpreco (c_tab, descricao, tabtiss) values ('CBHPM', 'CBHPM 5', '06')"_s);
        catalog::PlanService plans(db());
        // id starts at 0 so the first save inserts; each later save passes back the returned id
        // and updates the same row, which the final count of 1 confirms.
        int id = 0;
        for (const QString &table : tables)
            id = plans.save(id, {{u"C_CONV"_s, u"001"_s}, {u"NOME"_s, u"UNIMED"_s}, {u"C_TAB"_s, table}}, u"L138"_s);
        const data::Rows row = plans.byId(id);
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.text(0, u"TABELATISS"_s), tiss);
        QCOMPARE(row.text(0, u"TABELA_DESCRICAO"_s), descricao);
        // The third argument to save ends up in CODNET.
        QCOMPARE(row.text(0, u"CODNET"_s), u"L138"_s);
        QCOMPARE(db().scalarInt(u"select count(*) from convenio"_s), 1);
    }

    void deletingAsksNamingTheUsers_data()
    {
        QTest::addColumn<QString>("kind"); // "plan" or "table"
        QTest::addColumn<int>("requisitions");
        QTest::addColumn<QStringList>("examTabs"); // the TABn column of each exam that names the table
        QTest::addColumn<int>("plansUsingTable");
        QTest::addColumn<QString>("question");
        const QString planQuestion = u"Você tem certeza que deseja Excluir o Convênio UNIMED?"_s;
        const QString tableQuestion = u"Você tem certeza que deseja Excluir a tabela AMB92?"_s;
        QTest::newRow("plan nobody uses") << u"plan"_s << 0 << QStringList{} << 0 << planQuestion;
        // The wording follows the count: 1 requisição, but 3 requisições.
        QTest::newRow("plan of one requisition")
            << u"plan"_s << 1 << QStringList{} << 0
            << u"O convênio UNIMED ainda é usado por 1 requisição, que ficarão com um convênio inexistente. "_s
                   + planQuestion;
        QTest::newRow("plan of three requisitions")
            << u"plan"_s << 3 << QStringList{} << 0
            << u"O convênio UNIMED ainda é usado por 3 requisições, que ficarão com um convênio inexistente. "_s
                   + planQuestion;
        QTest::newRow("table nobody uses") << u"table"_s << 0 << QStringList{} << 0 << tableQuestion;
        QTest::newRow("table of exams in TAB1 and TAB15")
            << u"table"_s << 0 << QStringList{u"TAB1"_s, u"TAB15"_s} << 0
            << u"A tabela AMB92 ainda é usada por 2 exames, que ficarão com uma tabela inexistente. "_s + tableQuestion;
        // Exams and plans that use the table are counted separately and joined with "e" in the
        // question.
        QTest::newRow("table of an exam and a plan")
            << u"table"_s << 0 << QStringList{u"TAB7"_s} << 1
            << u"A tabela AMB92 ainda é usada por 1 exame e 1 convênio, que ficarão com uma tabela inexistente. "_s
                   + tableQuestion;
    }
    void deletingAsksNamingTheUsers()
    {
        QFETCH(QString, kind);
        QFETCH(int, requisitions);
        QFETCH(QStringList, examTabs);
        QFETCH(int, plansUsingTable);
        QFETCH(QString, question);
        addPlan(u"001"_s, u"UNIMED"_s); // "UNIMED001"
        // Runs before plan 002 exists, so only plan 001 gets the exact name that the question
        // quotes.
        db().exec(u"update convenio set nome = 'UNIMED'"_s);
        addPlan(u"002"_s); // another plan's requisitions never count
        addRequisition(99, u"002"_s);
        for (int i = 0; i < requisitions; ++i)
            addRequisition(i, u"001"_s);
        db().exec(u"insert into tabpreco (c_tab, descricao) values ('AMB92', 'AMB 92')"_s);
        // An exam naming a different table must not count toward AMB92.
        db().exec(u"insert into exame (c_exame, nome, tab2) values ('OUTRO', 'OUTRA TABELA', 'CBHPM')"_s);
        // Each entry puts AMB92 in a different TABn column of its own exam E0, E1 and so on, so
        // exams are counted whichever column names the table.
        for (int i = 0; i < examTabs.size(); ++i)
            db().exec(u"insert into exame (c_exame, nome, %1) values (:c, 'EXAME', 'AMB92')"_s.arg(examTabs.at(i)),
                      {{u"c"_s, u"E%1"_s.arg(i)}});
        // Plan 002 becomes the table's user; its requisition added above counts only for plan
        // questions, and only for plan 002.
        if (plansUsingTable > 0)
            db().exec(u"update convenio set c_tab = 'AMB92' where c_conv = '002'"_s);
        if (kind == u"plan"_s)
            QCOMPARE(catalog::PlanService(db()).deleteQuestion(u"001"_s, u"UNIMED"_s), question);
        else
            QCOMPARE(catalog::PriceTableService(db()).deleteQuestion(u"AMB92"_s), question);
    }

    // "Limpar DB" leaves an empty value where the others leave "NÃO"; only 'SIM' changes.
    void clearingSupportLab_data()
    {
        // lab indexes the list returned by ExamSettingsService::supportLabs().
        QTest::addColumn<int>("lab");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("cleared");
        QTest::newRow("Limpar Alvaro") << 0 << u"ALVARO"_s << u"NÃO"_s;
        QTest::newRow("Limpar DB leaves empty, not NÃO") << 1 << u"DB"_s << QString();
        QTest::newRow("Limpar Pardini") << 2 << u"PARDINI"_s << u"NÃO"_s;
        QTest::newRow("Limpar SCamilo") << 3 << u"CAMILO"_s << u"NÃO"_s;
    }
    void clearingSupportLab()
    {
        QFETCH(int, lab);
        QFETCH(QString, column);
        QFETCH(QString, cleared);
        const QStringList all{u"ALVARO"_s, u"DB"_s, u"PARDINI"_s, u"CAMILO"_s};
        // Every laboratory column starts 'SIM' in two exams, 'NÃO' in one and NULL in one.
        const QStringList start{u"SIM"_s, u"SIM"_s, u"NÃO"_s, QString()};
        for (int i = 0; i < start.size(); ++i) {
            data::Params p{{u"c"_s, u"E%1"_s.arg(i)}};
            for (const QString &c : all)
                p.insert(c, start.at(i).isNull() ? QVariant() : QVariant(start.at(i)));
            db().exec(u"insert into exame (c_exame, nome, alvaro, db, pardini, camilo) "
                      "values (:c, 'EXAME', :alvaro, :db, :pardini, :camilo)"_s,
                      p);
        }
        // The index must name the expected column, checked first so that a reordered list fails
        // here rather than in the row checks.
        const catalog::SupportLab &support = catalog::ExamSettingsService::supportLabs().at(lab);
        QCOMPARE(support.column, column);
        // clear returns the number of exams changed, which is only the two that held SIM.
        QCOMPARE(catalog::ExamSettingsService(db()).clear(support), 2);
        for (const QString &c : all) {
            const data::Rows rows = db().query(u"select %1 from exame order by c_exame"_s.arg(c));
            for (int i = 0; i < start.size(); ++i) {
                const QVariant v = rows.value(i, 0);
                // Only SIM cells in the cleared column change; other columns and the NÃO and NULL
                // cells keep their start values.
                const QString expected = c == column && start.at(i) == u"SIM"_s ? cleared : start.at(i);
                // Nullness is checked apart from text because a null and an empty QString compare
                // equal: a cleared cell must be non-null even with empty text, while a NULL start
                // must stay NULL.
                QCOMPARE(v.isNull(), expected.isNull() && !(c == column && start.at(i) == u"SIM"_s));
                QCOMPARE(v.toString(), expected);
            }
        }
    }

    // Forms opened at once propose one code; saving draws a number each, never the same.
    void companiesSavedFromFormsOpenedAtOnce_data()
    {
        // counter is the value put into codigos.empresa before either form asks for a code.
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("fresh counter") << 0 << u"L138000"_s << QStringList{u"L138000"_s, u"L138001"_s};
        QTest::newRow("counter at 5") << 5 << u"L138005"_s << QStringList{u"L138005"_s, u"L138006"_s};
        // Numbers below 1000 are zero-padded to three digits, e.g. 5 gives 005, while 1000 is
        // appended whole.
        QTest::newRow("past three digits") << 999 << u"L138999"_s << QStringList{u"L138999"_s, u"L1381000"_s};
    }
    void companiesSavedFromFormsOpenedAtOnce()
    {
        QFETCH(int, counter);
        QFETCH(QString, proposed);
        QFETCH(QStringList, saved);
        db().exec(u"update codigos set empresa = :n"_s, {{u"n"_s, counter}});
        // Two workstations, each with its own connection.
        std::unique_ptr<data::Db> other = m_fixture->connectAgain();
        catalog::CompanyService first(db()), second(*other);
        // Both connections propose the same code, so proposing does not advance the counter.
        QCOMPARE(first.proposedCode(u"L138"_s), proposed);
        QCOMPARE(second.proposedCode(u"L138"_s), proposed);
        QVariantMap a{{u"CODIGO"_s, proposed}, {u"NOME"_s, u"ACME"_s}};
        QVariantMap b{{u"CODIGO"_s, proposed}, {u"NOME"_s, u"BETA"_s}};
        // save is given the map and writes the code it assigned back into CODIGO; the second save
        // draws the next number although both maps held the same proposal.
        first.save(0, a, u"L138"_s);
        second.save(0, b, u"L138"_s);
        QCOMPARE((QStringList{a.value(u"CODIGO"_s).toString(), b.value(u"CODIGO"_s).toString()}), saved);
        const data::Rows rows = db().query(u"select codigo from empresa order by nome"_s);
        QCOMPARE(rows.size(), 2);
        QCOMPARE((QStringList{rows.text(0, u"CODIGO"_s), rows.text(1, u"CODIGO"_s)}), saved);
        // Each save advances the counter by one, and the prefix passed to save is stored in
        // codnet.
        QCOMPARE(db().scalarInt(u"select empresa from codigos"_s), counter + 2);
        QCOMPARE(db().scalar(u"select codnet from codigos"_s).toString(), u"L138"_s);
        // Closes the second connection before cleanup resets the fixture it came from.
        other->close();
    }

    void nextTubeNumber_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<qint64>("next");
        QTest::newRow("empty table starts at 1") << QList<int>{} << qint64(1);
        // Inserting 7 and then 3 makes 3 the last row, yet the next number is 8, one above the
        // highest.
        QTest::newRow("highest plus one, not last plus one") << QList<int>{7, 3} << qint64(8);
    }
    void nextTubeNumber()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(qint64, next);
        // All rows share codigo T; only codnr varies between them.
        for (int n : numbers)
            db().exec(u"insert into tubos (codigo, descricao, codnr) values ('T', 'TUBO', :n)"_s, {{u"n"_s, n}});
        QCOMPARE(catalog::TubeService(db()).nextNumber(), next);
    }
    // A code another row holds is refused in Portuguese before the database refuses it;
    // saving a row again under its own code is no duplicate.
    void duplicateCodesRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("sameRow");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("plan code taken") << u"plan"_s << u"001"_s << false << u"Já existe um convênio com o código 001."_s;
        QTest::newRow("plan saved again") << u"plan"_s << u"001"_s << true << QString();
        QTest::newRow("plan code free") << u"plan"_s << u"002"_s << false << QString();
        QTest::newRow("table code taken") << u"table"_s << u"AMB92"_s << false
                                          << u"Já existe uma tabela com o código AMB92."_s;
        QTest::newRow("table saved again") << u"table"_s << u"AMB92"_s << true << QString();
        QTest::newRow("professional code taken") << u"professional"_s << u"123"_s << false
                                                 << u"Já existe um profissional com o código 123."_s;
        QTest::newRow("professional saved again") << u"professional"_s << u"123"_s << true << QString();
    }
    void duplicateCodesRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(bool, sameRow);
        QFETCH(QString, refusal);
        catalog::PlanService plans(db());
        catalog::PriceTableService tables(db());
        catalog::ProfessionalService professionals(db());
        // Each kind maps to a lambda that saves one row under a given code and returns its id, so
        // the same steps run for every kind.
        const std::map<QString, std::function<int(int, const QString &)>> save{
            {u"plan"_s, [&](int id, const QString &c) {
                 return plans.save(id, {{u"C_CONV"_s, c}, {u"NOME"_s, u"PLANO"_s}}, u"L138"_s);
             }},
            {u"table"_s, [&](int id, const QString &c) {
                 return tables.save(id, {{u"C_TAB"_s, c}, {u"DESCRICAO"_s, u"TABELA"_s}}, u"L138"_s);
             }},
            {u"professional"_s, [&](int id, const QString &c) {
                 return professionals.save(id, {{u"C_MEDI"_s, c}, {u"NOME"_s, u"ANA"_s}}, u"L138"_s);
             }}};
        const auto &store = save.at(kind);
        // A first row takes the kind's usual code; the free row then asks for a different code,
        // e.g. plan 002 next to 001.
        const int first = store(0, kind == u"plan"_s ? u"001"_s : kind == u"table"_s ? u"AMB92"_s : u"123"_s);
        QString error;
        try {
            // With sameRow the first row's id is passed, so the save updates that row under its
            // own code; otherwise id 0 inserts a new row.
            store(sameRow ? first : 0, code);
        } catch (const common::UserError &e) {
            error = e.text();
        }
        // The refusal is compared whole, so any error in the free and same-row cases fails the
        // test as well.
        QCOMPARE(error, refusal);
    }
};

QTEST_MAIN(TestCatalogServices)
#include "tst_catalogservices.moc"

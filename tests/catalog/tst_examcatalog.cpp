/*
 * Tests the exam catalog's stores and service directly against the database, with no screens
 * involved. init() builds a fresh TestDatabase before each test function, once per data row, and
 * cleanup() drops it, so no row carries data into the next. exam() seeds exams through
 * ExamService, and count() counts a table's rows for one exam code. Each _data slot feeds rows to
 * the slot of the same name, which checks the database afterwards by raw SQL or through the
 * stores.
 */
#include "TestDatabase.h"

#include "catalog/ExamService.h"
#include "catalog/ExamStore.h"
#include "catalog/GroupStore.h"
#include "catalog/ReportLineStore.h"
#include "data/Db.h"
#include "data/DbError.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using catalog::ExamService;
using catalog::ExamStore;
using catalog::GroupStore;
using catalog::ReportLineStore;

using Pairs = QList<std::pair<QString, QVariant>>; // TABn / CHn from n = 1

// The catalog's services on a fresh database: exams, their lines, groups and the price list.
class TestExamCatalog : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;
    // Valid only between init() and cleanup(), because cleanup() resets m_fixture and leaves it
    // null.
    data::Db &db() { return m_fixture->db(); }

    // Pair index n is stored as TABn+1/CHn+1, so {{"AMB92", 10.0}, {"PROPRIA", 1.0}} gives
    // TAB1=AMB92, CH1=10, TAB2=PROPRIA, CH2=1; with no pairs only code and name are passed.
    void exam(const QString &code, const QString &name, const Pairs &pairs = {})
    {
        QVariantMap values{{u"C_EXAME"_s, code}, {u"NOME"_s, name}};
        for (int n = 0; n < pairs.size(); ++n) {
            values.insert(u"TAB%1"_s.arg(n + 1), pairs[n].first);
            values.insert(u"CH%1"_s.arg(n + 1), pairs[n].second);
        }
        ExamService(db(), u"0001"_s, u"ADM"_s).create(values);
    }
    qint64 count(const QString &table, const QString &code)
    {
        // The table name is spliced into the SQL text and only the code is bound, so callers pass
        // a fixed table name, never user input.
        return db().scalarInt(u"select count(*) from %1 where c_exame = :v"_s.arg(table), {{u"v"_s, code}});
    }

private slots:
    void init() { m_fixture = std::make_unique<TestDatabase>(); }
    void cleanup() { m_fixture.reset(); }

    // Only an exact "S" turns into "N"; null, empty and lower-case "s" all count as not active and
    // become "S".
    void switchActive_data()
    {
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("null becomes S") << QVariant() << u"S"_s;
        QTest::newRow("empty becomes S") << QVariant(u""_s) << u"S"_s;
        QTest::newRow("S becomes N") << QVariant(u"S"_s) << u"N"_s;
        QTest::newRow("N becomes S") << QVariant(u"N"_s) << u"S"_s;
        QTest::newRow("lower-case s is not S") << QVariant(u"s"_s) << u"S"_s;
    }
    void switchActive()
    {
        QFETCH(QVariant, before);
        QFETCH(QString, after);
        exam(u"GLI"_s, u"GLICOSE"_s);
        // No where clause: the slot creates one exam only, so the update and the read below both
        // touch GLI's row alone.
        db().exec(u"update exame set ativo = :v"_s, {{u"v"_s, before}});
        ExamStore(db()).switchActive(u"GLI"_s);
        QCOMPARE(db().scalar(u"select ativo from exame"_s).toString(), after);
    }

    // What "Gravar" writes for a new exam: defaults only in the boxes left empty.
    void newExam_data()
    {
        QTest::addColumn<QVariantMap>("typed");
        QTest::addColumn<QVariantMap>("stored");
        // What a new exam gets when only its code is typed; CODNET matches the "0001" given to
        // ExamService in newExam().
        const QVariantMap defaults{{u"IMPRESSAO"_s, 0.0}, {u"INTERFC"_s, u"N"_s}, {u"CURVA"_s, u"N"_s},
                                   {u"AMOSTRA"_s, 1},     {u"PRAZO"_s, 1},       {u"VOLUME"_s, u"1 ML"_s},
                                   {u"CODNET"_s, u"0001"_s}};
        QTest::newRow("only the code gets every default") << QVariantMap{{u"C_EXAME"_s, u"X1"_s}} << defaults;
        QVariantMap typed{{u"C_EXAME"_s, u"X1"_s}, {u"PRAZO"_s, 3},      {u"VOLUME"_s, u"5 ML"_s},
                          {u"INTERFC"_s, u"S"_s},  {u"IMPRESSAO"_s, 1.0}, {u"CURVA"_s, u""_s}};
        // Expected row: every default, overlaid with the four values typed as non-empty.
        QVariantMap kept = defaults;
        kept.insert(u"PRAZO"_s, 3);
        kept.insert(u"VOLUME"_s, u"5 ML"_s);
        kept.insert(u"INTERFC"_s, u"S"_s);
        kept.insert(u"IMPRESSAO"_s, 1.0);
        QTest::newRow("typed values are kept, an empty box takes the default") << typed << kept;
    }
    void newExam()
    {
        QFETCH(QVariantMap, typed);
        QFETCH(QVariantMap, stored);
        ExamService(db(), u"0001"_s, u"ADM"_s).create(typed);
        const data::Rows row = ExamStore(db()).find(u"X1"_s);
        QCOMPARE(row.size(), 1);
        // Compared as text, so the stored column's type need not match the map value's type (for
        // example a double 0.0 against a numeric column).
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QCOMPARE(row.value(0, it.key()).toString(), it.value().toString());
        // Creating an exam also writes exactly one report line, with both limits 0, APARECE 0 and
        // the same CODNET.
        const data::Rows lines = ReportLineStore(db()).lines(u"X1"_s);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.value(0, u"LIM"_s).toDouble(), 0.0);
        QCOMPARE(lines.value(0, u"LSM"_s).toDouble(), 0.0);
        QCOMPARE(lines.value(0, u"APARECE"_s).toInt(), 0);
        QCOMPARE(lines.text(0, u"CODNET"_s), u"0001"_s);
    }

    // A code already in use: the database refuses the exam, and its first line goes with it.
    void newExamWithCodeInUseWritesNothing()
    {
        exam(u"GLI"_s, u"GLICOSE"_s);
        // The second create with code GLI throws, and the counts below show it left neither a
        // second exam nor a second line behind.
        QVERIFY_THROWS_EXCEPTION(data::DbError, exam(u"GLI"_s, u"OUTRA"_s));
        QCOMPARE(count(u"exame"_s, u"GLI"_s), 1);
        QCOMPARE(count(u"define"_s, u"GLI"_s), 1);
    }

    void remove_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<qint64>("exams");
        QTest::addColumn<qint64>("lines");
        QTest::addColumn<qint64>("abbreviations");
        QTest::addColumn<qint64>("observations");
        QTest::addColumn<qint64>("logs");
        // Columns are counts left for GLI after removal. "list" clears exam, lines and
        // abbreviations, keeps the observation, and writes one log row.
        QTest::newRow("list removes lines and abbreviations, logs it") << u"list"_s << 0LL << 0LL << 0LL << 1LL << 1LL;
        // "form" deletes the exam row only: both of GLI's lines and its abbreviation stay.
        QTest::newRow("form removes the exam only") << u"form"_s << 0LL << 2LL << 1LL << 1LL << 0LL;
        // The failing removal leaves all counts at their seeded values and writes no log, so the
        // steps taken before the refused exam delete are undone with it.
        QTest::newRow("list failing at the exam leaves everything") << u"list failing"_s << 1LL << 2LL << 1LL << 1LL << 0LL;
    }
    void remove()
    {
        QFETCH(QString, how);
        QFETCH(qint64, exams);
        QFETCH(qint64, lines);
        QFETCH(qint64, abbreviations);
        QFETCH(qint64, observations);
        QFETCH(qint64, logs);
        exam(u"GLI"_s, u"GLICOSE"_s);
        exam(u"URE"_s, u"UREIA"_s);
        // A second line for GLI, so it starts with 2 lines, 1 observation and 1 abbreviation.
        ReportLineStore(db()).addLine(u"GLI"_s, u"0001"_s);
        ReportLineStore(db()).saveObservation(u"GLI"_s, u"OBS"_s, u"0001"_s);
        db().exec(u"insert into abrev (c_exame, c_abrev, descricao) values ('GLI', 'N', 'NORMAL')"_s);
        if (how == u"list failing"_s) {
            // The exam row refuses to go after the log, abbreviations and lines went.
            db().exec(u"create exception e_teste 'exame preso'"_s);
            // The exception has to exist before the trigger that raises it; the trigger fires on
            // any exame delete, but only GLI is deleted here.
            db().exec(u"create trigger t_teste for exame before delete as begin exception e_teste; end"_s);
        }
        if (how == u"form"_s) {
            ExamStore(db()).removeExamOnly(u"GLI"_s);
        } else if (how == u"list"_s) {
            ExamService(db(), u"0001"_s, u"ADM"_s).removeWithLines(u"GLI"_s, u"GLICOSE"_s);
        } else {
            QVERIFY_THROWS_EXCEPTION(data::DbError,
                                     ExamService(db(), u"0001"_s, u"ADM"_s).removeWithLines(u"GLI"_s, u"GLICOSE"_s));
        }
        QCOMPARE(count(u"exame"_s, u"GLI"_s), exams);
        QCOMPARE(count(u"define"_s, u"GLI"_s), lines);
        QCOMPARE(count(u"abrev"_s, u"GLI"_s), abbreviations);
        QCOMPARE(count(u"observ"_s, u"GLI"_s), observations);
        // The log row must carry the exam code inside the activity text, the exam's name in
        // paciente, "----" in codint, and the user and CODNET given to the service.
        QCOMPARE(db().scalarInt(u"select count(*) from logs where atividade = 'Excluiu o exame GLI' and codint = '----' "
                                u"and paciente = 'GLICOSE' and usuario = 'ADM' and codnet = '0001'"_s),
                 logs);
        // URE must be left whole in every row: its exam and its first line.
        QCOMPARE(count(u"exame"_s, u"URE"_s), 1);
        QCOMPARE(count(u"define"_s, u"URE"_s), 1);
    }

    // Every exam priced by its own pairs, as the reception charges it.
    void priceList_data()
    {
        QTest::addColumn<QString>("plan");
        // Each price is the CH of the exam's last pair whose TAB equals the plan's c_tab, times
        // the plan's v_us.
        QTest::addColumn<QVariantList>("prices"); // by name: ALFA, BETA, GAMA, DELTA
        // Rows come back in name order ALFA, BETA, DELTA, GAMA. Plan 001 is AMB92 at 2: ALFA
        // 10×2=20, BETA pair 2 3.5×2=7, DELTA has no AMB92 pair so empty, GAMA pair 3 15×2=30.
        QTest::newRow("each exam by its own pair number") << u"001"_s << QVariantList{20.0, 7.0, QVariant(), 30.0};
        // Plan 002 is PROPRIA at 2: ALFA 1×2=2, BETA matches pairs 1 and 3 and pair 3 wins with
        // 10×2=20, DELTA 20×2=40, GAMA has no PROPRIA pair.
        QTest::newRow("a later matching pair wins") << u"002"_s << QVariantList{2.0, 20.0, 40.0, QVariant()};
        // Plan 003 exists with c_tab CBHPM, which no exam uses.
        QTest::newRow("a plan no exam knows leaves every price empty")
            << u"003"_s << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()};
        // Plan 999 has no convenio row at all, yet all four exams are still listed.
        QTest::newRow("a missing plan leaves every price empty")
            << u"999"_s << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()};
    }
    void priceList()
    {
        QFETCH(QString, plan);
        QFETCH(QVariantList, prices);
        exam(u"A1"_s, u"ALFA"_s, {{u"AMB92"_s, 10.0}, {u"PROPRIA"_s, 1.0}});
        exam(u"B1"_s, u"BETA"_s, {{u"PROPRIA"_s, 3.0}, {u"AMB92"_s, 3.5}, {u"PROPRIA"_s, 10.0}});
        exam(u"G1"_s, u"GAMA"_s, {{u"OUTRA"_s, 1.0}, {u"XX"_s, 2.0}, {u"AMB92"_s, 15.0}});
        exam(u"D1"_s, u"DELTA"_s, {{u"PROPRIA"_s, 20.0}});
        db().exec(u"insert into convenio (c_conv, nome, c_tab, v_us) values "
                  u"('001', 'O''CONVENIO', 'AMB92', 2)"_s);
        db().exec(u"insert into convenio (c_conv, nome, c_tab, v_us) values ('002', 'PARTICULAR', 'PROPRIA', 2)"_s);
        db().exec(u"insert into convenio (c_conv, nome, c_tab, v_us) values ('003', 'NOVO', 'CBHPM', 1)"_s);
        const reports::PrintJob job =
            ExamService(db(), u"0001"_s, u"ADM"_s).priceList(plan, u"/t/frListaExames.fr3"_s);
        QCOMPARE(job.templatePath, u"/t/frListaExames.fr3"_s);
        const data::Rows rows = job.datasets.value(u"protocolo"_s);
        QCOMPARE(rows.size(), 4);
        QVariantList got;
        for (int i = 0; i < rows.size(); ++i)
            got << rows.value(i, u"VPRE1"_s);
        QCOMPARE(got, prices);
        QCOMPARE(rows.text(0, u"NOME"_s), u"ALFA"_s);
        // The dataset must carry columns up to TAB15/CH15 and COD4 even though no exam fills them.
        QVERIFY(rows.indexOf(u"TAB15"_s) >= 0 && rows.indexOf(u"CH15"_s) >= 0 && rows.indexOf(u"COD4"_s) >= 0);
        if (plan == u"001"_s)
            QCOMPARE(job.variables.value(u"vconv"_s).toString(), u"O'CONVENIO"_s);
    }

    // New lines and new members come after those already there, whatever the numbering
    // loaded before them.
    void newComesLast_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("existingNumber");
        QTest::newRow("line after a loaded line numbered high") << u"line"_s << 500;
        QTest::newRow("line after a line numbered 1") << u"line"_s << 1;
        QTest::newRow("member after a loaded member numbered high") << u"member"_s << 500;
        QTest::newRow("member after a member numbered 1") << u"member"_s << 1;
    }
    void newComesLast()
    {
        QFETCH(QString, kind);
        QFETCH(int, existingNumber);
        // GLI's line is inserted directly, with controle set to the row's number; no exam row is
        // created for it.
        if (kind == u"line"_s) {
            db().exec(u"insert into define (c_exame, texto, controle) values ('GLI', 'PRIMEIRA', :n)"_s, {{u"n"_s, existingNumber}});
            ReportLineStore store(db());
            // addLine's returned id must belong to the row listed second, after the loaded one,
            // for 500 as for 1.
            const int id = store.addLine(u"GLI"_s, u"0001"_s);
            const data::Rows lines = store.lines(u"GLI"_s);
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.value(1, u"ID"_s).toInt(), id);
            QCOMPARE(lines.value(1, u"LIM"_s), QVariant()); // an empty line stays empty
        } else {
            GroupStore store(db());
            // create returns an empty string on success and the refusal text otherwise, as
            // createGroup checks.
            QCOMPARE(store.create(u"ROTINA"_s, u"ROTINA"_s, u"0001"_s), QString());
            db().exec(u"insert into grupo (grupo, c_exame, cod) values ('ROTINA', 'URE', :n)"_s, {{u"n"_s, existingNumber}});
            // GLI is added twice on purpose: a repeated member is accepted as a second row, giving
            // three members with URE first.
            store.addMember(u"ROTINA"_s, u"GLI"_s, u"GLICOSE"_s, u"0001"_s);
            store.addMember(u"ROTINA"_s, u"GLI"_s, u"GLICOSE"_s, u"0001"_s);
            const data::Rows members = store.members(u"ROTINA"_s);
            QCOMPARE(members.size(), 3);
            QCOMPARE(members.text(0, u"C_EXAME"_s), u"URE"_s);
            QCOMPARE(members.text(2, u"DESCRICAO"_s), u"GLICOSE"_s);
        }
    }

    // Editing the exam's lines leaves the lines of requisitions already registered.
    void editingLinesLeavesRegisteredResults()
    {
        exam(u"GLI"_s, u"GLICOSE"_s);
        ReportLineStore store(db());
        // The one line created by exam() above.
        const int id = store.lines(u"GLI"_s).value(0, u"ID"_s).toInt();
        // A registered requisition's copy of the line, with its own text, range and limits.
        db().exec(u"insert into result (codigo_int, c_exame, texto, normal, lim, lsm, controle) "
                  u"values ('001-0000000001', 'GLI', 'GLICOSE', '70 A 99', 70, 99, 1)"_s);
        store.saveLine(id, {{u"TEXTO"_s, u"GLICEMIA"_s}, {u"NORMAL"_s, u"60 A 100"_s}, {u"LIM"_s, 60.0}, {u"LSM"_s, 100.0}});
        // Neither the edit nor the removal of the exam's line may reach the result row checked
        // below.
        store.removeLine(id);
        const data::Rows result = db().query(u"select texto, normal, lim, lsm from result"_s);
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.text(0, u"TEXTO"_s), u"GLICOSE"_s);
        QCOMPARE(result.text(0, u"NORMAL"_s), u"70 A 99"_s);
        QCOMPARE(result.value(0, u"LSM"_s).toDouble(), 99.0);
    }

    void saveLine_data()
    {
        QTest::addColumn<QVariantMap>("values");
        QTest::newRow("every edited column") << QVariantMap{
            {u"LIM"_s, 1.5},          {u"LSM"_s, 9.0},          {u"UNIDADE"_s, u"mg/dL"_s},  {u"TEXTO"_s, u"Glicose"_s},
            {u"NORMAL"_s, u"1 a 9"_s}, {u"INTERFACE"_s, u"GL"_s}, {u"ALVARO"_s, u"A"_s},       {u"DB"_s, u"B"_s},
            {u"CAMILO"_s, u"C"_s},    {u"PARDINI"_s, u"P"_s},   {u"APARECE"_s, 1},           {u"TIPO"_s, u"C"_s},
            {u"VARIAVEL"_s, u"gli"_s}, {u"FORMULA"_s, u"a+b"_s}};
        // A null LIM reads back as an empty string, which is what the comparison below expects.
        QTest::newRow("a cleared limit becomes empty") << QVariantMap{{u"LIM"_s, QVariant()}};
    }
    void saveLine()
    {
        QFETCH(QVariantMap, values);
        ReportLineStore store(db());
        const int id = store.addLine(u"GLI"_s, u"0001"_s);
        // LIM is first set to 4.0 so that the cleared-limit row has a value to clear.
        store.saveLine(id, {{u"LIM"_s, 4.0}});
        store.saveLine(id, values);
        const data::Rows line = store.lines(u"GLI"_s);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            QCOMPARE(line.value(0, it.key()).toString(), it.value().toString());
    }

    // "Gravar Obs.": the first save creates the row, even empty; later saves change it.
    void observation_data()
    {
        QTest::addColumn<QStringList>("saves");
        QTest::newRow("empty text creates the row") << QStringList{u""_s};
        QTest::newRow("second save changes the same row") << QStringList{u"PRIMEIRO"_s, u"SEGUNDO"_s};
    }
    void observation()
    {
        QFETCH(QStringList, saves);
        ReportLineStore store(db());
        // No observation row yet: the read gives a null QVariant.
        QCOMPARE(store.observation(u"GLI"_s), QVariant());
        for (const QString &text : saves)
            store.saveObservation(u"GLI"_s, text, u"0001"_s);
        // However many saves, exactly one observation row, holding the last text.
        QCOMPARE(count(u"observ"_s, u"GLI"_s), 1);
        QCOMPARE(store.observation(u"GLI"_s).toString(), saves.last());
    }

    void createGroup_data()
    {
        QTest::addColumn<QString>("name");
        // refusal is empty when the group is created; groups counts every group, ROTINA included.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<qint64>("groups");
        QTest::newRow("new name") << u"TIREOIDE"_s << QString() << 2LL;
        // A name of spaces only is refused as incomplete.
        QTest::newRow("empty name") << u"  "_s << u"Dados incompletos"_s << 1LL;
        QTest::newRow("name in use") << u"ROTINA"_s << u"Já existe um grupo com este nome!"_s << 1LL;
        // The name is stored trimmed, so it is compared trimmed.
        QTest::newRow("name in use typed with a leading space") << u" ROTINA"_s << u"Já existe um grupo com este nome!"_s << 1LL;
        QTest::newRow("name in use typed with a trailing space") << u"ROTINA "_s << u"Já existe um grupo com este nome!"_s << 1LL;
        // Trimmed, "  TIREOIDE " is a new name and is accepted.
        QTest::newRow("new name typed with spaces") << u"  TIREOIDE "_s << QString() << 2LL;
    }
    void createGroup()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        QFETCH(qint64, groups);
        GroupStore store(db());
        QCOMPARE(store.create(u"ROTINA"_s, u"ROTINA"_s, u"0001"_s), QString());
        QString got; // the database's own refusal, when the check let the name through
        try {
            got = store.create(name, u"DESCRICAO"_s, u"0001"_s);
        } catch (const data::DbError &e) {
            // A DbError's text is compared the same way as a returned refusal.
            got = e.text();
        }
        QCOMPARE(got, refusal);
        QCOMPARE(db().scalarInt(u"select count(*) from grupos"_s), groups);
    }

    // Each row removes ROTINA while OUTRO, sharing the member GLI, must keep its own member.
    void removeGroup_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::newRow("members then group") << false;
        QTest::newRow("failing at the group keeps the members") << true;
    }
    void removeGroup()
    {
        QFETCH(bool, failing);
        GroupStore store(db());
        store.create(u"ROTINA"_s, u"ROTINA"_s, u"0001"_s);
        store.create(u"OUTRO"_s, u"OUTRO"_s, u"0001"_s);
        store.addMember(u"ROTINA"_s, u"GLI"_s, u"GLICOSE"_s, u"0001"_s);
        store.addMember(u"OUTRO"_s, u"GLI"_s, u"GLICOSE"_s, u"0001"_s);
        if (failing) {
            db().exec(u"create exception e_teste 'grupo preso'"_s);
            // The trigger refuses the group delete, which comes after the members; both counts
            // staying at 1 show the members' delete is undone too.
            db().exec(u"create trigger t_teste for grupos before delete as begin exception e_teste; end"_s);
            QVERIFY_THROWS_EXCEPTION(data::DbError, GroupStore::remove(db(), u"ROTINA"_s));
        } else {
            GroupStore::remove(db(), u"ROTINA"_s);
        }
        QCOMPARE(db().scalarInt(u"select count(*) from grupo where grupo = 'ROTINA'"_s), failing ? 1 : 0);
        QCOMPARE(db().scalarInt(u"select count(*) from grupos where grupo = 'ROTINA'"_s), failing ? 1 : 0);
        QCOMPARE(db().scalarInt(u"select count(*) from grupo where grupo = 'OUTRO'"_s), 1);
    }
};

// Runs the tests under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestExamCatalog)
#include "tst_examcatalog.moc"

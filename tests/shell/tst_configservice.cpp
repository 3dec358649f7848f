/*
 * Checks the configuration services against a fresh test database that is built in init and
 * dropped in cleanup. The laboratory store is exercised by loading its map, changing keys, saving,
 * and then reading the laborato table back directly. Its backup-file and template-folder rules are
 * checked the same way. Stock reports are checked by seeding estoque rows, loading a session's
 * laboratory record and inspecting the print job's template path and its single dataset. Post
 * numbering and completeness go through PostStore's static helpers, and signature activation goes
 * through SignatureStore rows.
 */
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "session/Session.h"
#include "shell/LaboratoryStore.h"
#include "shell/PostStore.h"
#include "shell/SignatureStore.h"
#include "shell/StockReports.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The services behind the configuration screens and the stock reports of the menu.
class TestConfigService : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;
    // Every test reaches the database through the current fixture, so this is only valid between
    // init and cleanup.
    data::Db &db() { return m_fixture->db(); }

private slots:
    // A new fixture for each test function and each of its data rows means no row sees data
    // another row left behind.
    void init() { m_fixture = std::make_unique<TestDatabase>(); }
    // Destroys the fixture so the next row starts from a new one.
    void cleanup() { m_fixture.reset(); }

    // Each row gives whether the table starts empty, the two in-use flags that are saved, and the
    // logo and signature paths expected afterwards. As the rows show, a flag of "." marks the item
    // as unused, and its path is then expected to be empty.
    void saveLaboratory_data()
    {
        QTest::addColumn<bool>("emptyTable");
        QTest::addColumn<QString>("usarLogomarca");
        QTest::addColumn<QString>("usarAssinatura");
        QTest::addColumn<QString>("logomarca");
        QTest::addColumn<QString>("assinatura");

        QTest::newRow("logo and signature in use keep their paths") << false << u"X"_s << u"X"_s
                                                                     << u"/fotos/logo.png"_s << u"/fotos/ass.png"_s;
        QTest::newRow("unused logo loses its path") << false << u"."_s << u"X"_s << QString() << u"/fotos/ass.png"_s;
        QTest::newRow("unused signature loses its path") << false << u"X"_s << u"."_s << u"/fotos/logo.png"_s << QString();
        // With the table emptied, the seeded signature path is gone too, so the expected signature
        // is empty even though its flag is X.
        QTest::newRow("an empty table gets its row") << true << u"X"_s << u"X"_s << u"/fotos/logo.png"_s << QString();
    }
    void saveLaboratory()
    {
        QFETCH(bool, emptyTable);
        QFETCH(QString, usarLogomarca);
        QFETCH(QString, usarAssinatura);
        QFETCH(QString, logomarca);
        QFETCH(QString, assinatura);
        // The non-empty case seeds a signature path that save must keep or clear by
        // USAR_ASSINATURA alone, since values never sets ASSINATURA itself.
        if (emptyTable)
            db().exec(u"delete from laborato"_s);
        else
            db().exec(u"update laborato set assinatura = '/fotos/ass.png'"_s);

        shell::LaboratoryStore store(db());
        // Starting from load() keeps every other column as stored. On an empty table, save must
        // still produce a row, as checked below.
        QVariantMap values = store.load();
        // Accented letters and an embedded newline check that save stores text unchanged.
        values.insert(u"TITULO1"_s, u"LABORATÓRIO SÃO LUCAS"_s);
        values.insert(u"FRASE"_s, u"Primeira linha\nSegunda linha"_s);
        values.insert(u"USAR_LOGOMARCA"_s, usarLogomarca);
        values.insert(u"USAR_ASSINATURA"_s, usarAssinatura);
        // The logo path is always offered; the LOGOMARCA the row expects shows whether save kept
        // it or cleared it.
        values.insert(u"LOGOMARCA"_s, u"/fotos/logo.png"_s);
        store.save(values);

        const data::Rows rows = db().query(u"select * from laborato"_s);
        // Saving must leave exactly one row, whether it updated the existing row or filled an
        // empty table.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.text(0, u"TITULO1"_s), u"LABORATÓRIO SÃO LUCAS"_s);
        QCOMPARE(rows.text(0, u"FRASE"_s), u"Primeira linha\nSegunda linha"_s);
        QCOMPARE(rows.text(0, u"USAR_LOGOMARCA"_s), usarLogomarca);
        QCOMPARE(rows.text(0, u"LOGOMARCA"_s), logomarca);
        QCOMPARE(rows.text(0, u"ASSINATURA"_s), assinatura);
    }

    // Every report appends a file name to the template folder, so it is kept with a final separator.
    void templateFolder_data()
    {
        // typed is what the configuration receives and stored is the expected RELATORIOS column.
        // Both use native separators so the expectations hold on every platform.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // For example, /dados/relatorios is stored as /dados/relatorios/ in native form.
        QTest::newRow("typed without a final separator broke every report")
            << u"/dados/relatorios"_s << QDir::toNativeSeparators(u"/dados/relatorios/"_s);
        QTest::newRow("with a final separator kept as it is")
            << QDir::toNativeSeparators(u"/dados/relmono/full/"_s) << QDir::toNativeSeparators(u"/dados/relmono/full/"_s);
        // An empty folder gets no separator appended.
        QTest::newRow("empty stays empty") << QString() << QString();
    }
    void templateFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        shell::LaboratoryStore store(db());
        QVariantMap values = store.load();
        values.insert(u"RELATORIOS"_s, typed);
        store.save(values);
        // Read straight from the table, so this is what save wrote rather than what load would
        // present.
        QCOMPARE(db().scalar(u"select relatorios from laborato"_s).toString(), stored);
    }

    // What the configuration saves reaches the running program only at the next start.
    void savingLeavesTheRunningRecord()
    {
        ScriptedDialogs dialogs;
        session::Session session(db(), dialogs);
        // The session takes its copy of the laboratory record here; CODNET holds 0001 in the test
        // database, as the first comparison shows.
        session.loadLaboratory();
        shell::LaboratoryStore store(db());
        QVariantMap values = store.load();
        values.insert(u"CODNET"_s, u"9999"_s);
        store.save(values);
        // The session still answers from the copy it took before save.
        QCOMPARE(session.lab(u"CODNET"_s), u"0001"_s);
        QCOMPARE(db().scalar(u"select codnet from laborato"_s).toString(), u"9999"_s);
    }

    // configured is the BACKUP column and expected is what backupFile() returns. A value ending in
    // a separator is treated as a folder and gets the backup file name shown in the rows appended;
    // anything else is used unchanged.
    void backupFile_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a file is used as it is") << u"/dados/copia.fbk"_s << u"/dados/copia.fbk"_s;
        QTest::newRow("a folder gets the backup file name") << u"/dados/backup/"_s
                                                             << u"/dados/backup/KESTROVAFB17.FBK"_s;
        // A backslash-terminated path counts as a folder too, so the rule does not depend on the
        // platform's separator.
        QTest::newRow("a Windows folder too") << u"C:\\KESTROVA17\\BACKUP\\"_s
                                              << u"C:\\KESTROVA17\\BACKUP\\KESTROVAFB17.FBK"_s;
    }
    void backupFile()
    {
        QFETCH(QString, configured);
        QFETCH(QString, expected);
        db().exec(u"update laborato set backup = :b"_s, {{u"b"_s, configured}});
        QCOMPARE(shell::LaboratoryStore(db()).backupFile(), expected);
    }

    void stockReports_data()
    {
        QTest::addColumn<bool>("minimumOnly");
        QTest::addColumn<QStringList>("products"); // "NAME:stock:minimum"
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("templateFile");
        QTest::addColumn<QStringList>("listed");

        // Rows are inserted unsorted. SERINGA has stock 10 against a minimum of 5, so it is above.
        // AGULHA (2 against 8) and LUVA (0 against 3) are below.
        const QStringList products{u"SERINGA:10:5"_s, u"AGULHA:2:8"_s, u"LUVA:0:3"_s};
        // The stock report orders by product name, giving AGULHA, LUVA, SERINGA.
        QTest::newRow("stock lists every product by name")
            << false << products << u"Estoque"_s << u"frEstoque.fr3"_s
            << QStringList{u"AGULHA"_s, u"LUVA"_s, u"SERINGA"_s};
        QTest::newRow("minimum stock lists products below their minimum")
            << true << products << u"EstMin"_s << u"frEstMin.fr3"_s << QStringList{u"AGULHA"_s, u"LUVA"_s};
        // GAZE has stock equal to its minimum (4 and 4) and is not listed, so "below" means
        // strictly less than the minimum.
        QTest::newRow("minimum stock with none below gives an empty dataset")
            << true << QStringList{u"SERINGA:10:5"_s, u"GAZE:4:4"_s} << u"EstMin"_s << u"frEstMin.fr3"_s
            << QStringList();
    }
    void stockReports()
    {
        QFETCH(bool, minimumOnly);
        QFETCH(QStringList, products);
        QFETCH(QString, dataset);
        QFETCH(QString, templateFile);
        QFETCH(QStringList, listed);
        // Each "NAME:stock:minimum" entry splits into three parts; stock and minimum are bound as
        // numbers.
        for (const QString &product : products) {
            const QStringList p = product.split(u':');
            db().exec(u"insert into estoque (produto, estoque, estoque_min) values (:p, :e, :m)"_s,
                      {{u"p"_s, p.at(0)}, {u"e"_s, p.at(1).toDouble()}, {u"m"_s, p.at(2).toDouble()}});
        }
        ScriptedDialogs dialogs;
        session::Session session(db(), dialogs);
        // The report takes its template folder from the session's laboratory record, so the record
        // must be loaded first.
        session.loadLaboratory();

        const reports::PrintJob job = minimumOnly ? shell::StockReports::minimumStock(session)
                                                  : shell::StockReports::stock(session);
        // The template path is the RELATORIOS folder joined directly to the file name, which is
        // why that folder is stored with a final separator.
        QCOMPARE(job.templatePath, session.lab(u"RELATORIOS"_s) + templateFile);
        // Each report carries exactly one dataset, under the name its template expects.
        QCOMPARE(job.datasets.keys(), QStringList{dataset});
        const data::Rows rows = job.datasets.value(dataset);
        QStringList names;
        for (int i = 0; i < rows.size(); ++i)
            names << rows.text(i, u"PRODUTO"_s);
        QCOMPARE(names, listed);
        QVERIFY(rows.indexOf(u"ESTOQUE_MIN"_s) >= 0); // the template's fields exist even with no row
    }

    // Each post is inserted with its code, name and CODPOSTO; an empty number is stored as NULL.
    void nextPostNumber_data()
    {
        QTest::addColumn<QStringList>("posts"); // "CODE:NAME:number", number may be empty
        QTest::addColumn<int>("expected");
        // The next number follows the post whose name sorts last (ZONA SUL, numbered 3), giving 4.
        // The highest number is ignored, so ALFA's 4 does not push the result to 5.
        QTest::newRow("after the alphabetically last post numbered 3, even if 4 is taken")
            << QStringList{u"ZS:ZONA SUL:3"_s, u"AL:ALFA:4"_s, u"CE:CENTRO:1"_s} << 4;
        // With no posts, numbering starts at 1.
        QTest::newRow("no post yet") << QStringList() << 1;
        // ZONA NORTE sorts last and has no number, so the result is 1 even though ALFA holds 7.
        QTest::newRow("last post without a number") << QStringList{u"AL:ALFA:7"_s, u"ZZ:ZONA NORTE:"_s} << 1;
    }
    void nextPostNumber()
    {
        QFETCH(QStringList, posts);
        QFETCH(int, expected);
        // Clearing posto first makes the rows below the only ones list() returns.
        db().exec(u"delete from posto"_s);
        for (const QString &post : posts) {
            const QStringList p = post.split(u':');
            db().exec(u"insert into posto (co_posto, no_posto, co_pacient, codposto) values (:c, :n, 0, :p)"_s,
                      {{u"c"_s, p.at(0)}, {u"n"_s, p.at(1)}, {u"p"_s, p.at(2).isEmpty() ? QVariant() : QVariant(p.at(2).toInt())}});
        }
        shell::PostStore store(db());
        // nextNumber works only on the list returned by list(), not on the database.
        QCOMPARE(shell::PostStore::nextNumber(store.list()), expected);
    }

    // A post is complete only when its code and description are non-blank and its numbering parses
    // as a number.
    void postCompleteness_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("numeracao");
        QTest::addColumn<bool>("complete");
        QTest::newRow("all three given") << u"02"_s << u"BAIRRO"_s << u"0"_s << true;
        // A single space counts as a missing code.
        QTest::newRow("code missing") << u" "_s << u"BAIRRO"_s << u"0"_s << false;
        QTest::newRow("description missing") << u"02"_s << QString() << u"0"_s << false;
        QTest::newRow("numbering missing") << u"02"_s << u"BAIRRO"_s << QString() << false;
        // DEZ is not digits, so the numbering fails even though it is present.
        QTest::newRow("numbering not a number") << u"02"_s << u"BAIRRO"_s << u"DEZ"_s << false;
    }
    void postCompleteness()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, descricao);
        QFETCH(QString, numeracao);
        QFETCH(bool, complete);
        // Only the three fields isComplete checks are set; the rest keep their defaults.
        shell::PostRecord post;
        post.coPosto = codigo;
        post.noPosto = descricao;
        post.numeracao = numeracao;
        QCOMPARE(shell::PostStore::isComplete(post), complete);
    }

    // chosen indexes the three signatures added in the test; index 0 is the one made active before
    // activate is called.
    void activateSignature_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::newRow("an inactive one among three") << 2;
        QTest::newRow("the one already active") << 0;
    }
    void activateSignature()
    {
        QFETCH(int, chosen);
        shell::SignatureStore store(db());
        QList<int> ids;
        for (const QString &name : {u"ANA"_s, u"BRUNO"_s, u"CARLA"_s})
            ids << store.add(name, QString(), u"0001"_s);
        // The test starts from one active signature, so activating another must also clear that
        // one.
        db().exec(u"update assinatura set ativo = 'S' where id = :id"_s, {{u"id"_s, ids.first()}});
        store.activate(ids.at(chosen));
        // Exactly one active row remains after activate, including when the chosen signature was
        // already active.
        QCOMPARE(db().scalarInt(u"select count(*) from assinatura where ativo = 'S'"_s), 1);
        QCOMPARE(db().scalarInt(u"select id from assinatura where ativo = 'S'"_s), qint64(ids.at(chosen)));
        // list() must place the active row at index 0.
        QCOMPARE(store.list().value(0, u"ID"_s).toInt(), ids.at(chosen)); // the active one comes first
    }
};

// QTEST_MAIN supplies main() and runs every private slot in declaration order.
QTEST_MAIN(TestConfigService)
#include "tst_configservice.moc"

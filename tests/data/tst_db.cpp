/*
 * Checks data::Db, data::Transaction and data::Rows against a test database kept for the whole
 * class. Some cases are also run against a loopback server, which is skipped when none was
 * started. The tests cover several areas: ids and CONTROLE values filled on insert, Latin-1 text
 * round trips and refusals, and text longer than its column. Others cover reconnection after a
 * server restart, nothing being held after a rollback or failure, duplicate keys, and parameter
 * binding. The rest cover typed values, NULL handling, suffixed duplicate columns, statements
 * staying usable after a failed fetch, and error text. Rows written by one test stay for later
 * tests, so each test uses its own keys.
 */
#include "TestDatabase.h"

#include "data/Db.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using data::DbError;
using data::Params;
using data::Rows;

class TestDb : public QObject
{
    Q_OBJECT
private:
    // Created once in initTestCase and shared by every test, so inserted rows accumulate across
    // tests.
    std::unique_ptr<TestDatabase> m_fixture;
    data::Db &db() { return m_fixture->db(); }
    // A database on the loopback test server, when the test command started one.
    QTemporaryDir m_serverDir;
    std::unique_ptr<data::Db> m_serverDb;
    // Each textos_limite case takes a fresh id, shared by both engines, so its lookups only ever
    // see its own row.
    int m_nextId = 1;

    static QString limitsTable()
    {
        return u"create table textos_limite (id integer, curto varchar(50), longo varchar(32765), "
               "corpo blob sub_type text)"_qs;
    }

    // The embedded database or the server's; null when no server was started.
    data::Db *engine(bool server) { return server ? m_serverDb.get() : &db(); }

    // Stops and starts the server the test command started, as a power cut or an
    // administrator would; false when this run did not start one.
    static bool restartServer()
    {
        // Without this variable the run started no server that this test can stop, and the caller
        // skips.
        const QString dir = qEnvironmentVariable("KESTROVA_TEST_SERVER_DIR");
        if (dir.isEmpty())
            return false;
        const QString script = qEnvironmentVariable("KESTROVA_SOURCE_DIR") + u"/scripts/fbserver.sh"_qs;
        for (const QString &step : {u"stop"_qs, u"start"_qs}) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            p.start(script, {step, dir});
            // Each step gets 60 seconds. A stop or start that fails aborts the whole run, because
            // later tests would meet a dead server.
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                qFatal("fbserver.sh %s failed", qPrintable(step));
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<TestDatabase>();
        db().executeScript(limitsTable());
        if (TestDatabase::serverAvailable()) {
            // The folder is also opened to other users, so a server process not running as this
            // user can create and write server.fdb in it.
            QFile::setPermissions(m_serverDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                          | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
            const auto settings = TestDatabase::serverSettings(m_serverDir.filePath(u"server.fdb"_qs));
            data::Db::createDatabase(settings);
            m_serverDb = std::make_unique<data::Db>(settings);
            m_serverDb->executeScript(limitsTable());
        }
    }
    void cleanupTestCase()
    {
        // The server database is released before the fixture, in the reverse order of creation.
        m_serverDb.reset();
        m_fixture.reset();
    }

    void insertWithoutIdFillsId_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("table");
        QTest::newRow("PACIENTE") << u"insert into paciente (codigo_int, nome) values ('001-0000000001', 'ANA')"_qs
                                  << u"paciente"_qs;
        QTest::newRow("RESULTDIA") << u"insert into resultdia (codigo_int, c_exame) values ('001-0000000001', 'GLI')"_qs
                                   << u"resultdia"_qs;
        QTest::newRow("LOGS") << u"insert into logs (atividade) values ('X')"_qs << u"logs"_qs;
        QTest::newRow("CAIXA") << u"insert into caixa (doc) values ('D1')"_qs << u"caixa"_qs;
        QTest::newRow("SENHAS") << u"insert into senhas (usuario) values ('IDTEST')"_qs << u"senhas"_qs;
    }
    void insertWithoutIdFillsId()
    {
        QFETCH(QString, insert);
        QFETCH(QString, table);
        // exec returns the number of affected rows; one row is inserted without an id.
        QCOMPARE(db().exec(insert), 1);
        const qint64 nullIds = db().scalarInt(u"select count(*) from "_qs + table + u" where id is null"_qs);
        QCOMPARE(nullIds, 0);
        // The filled ids are positive.
        QVERIFY(db().scalarInt(u"select max(id) from "_qs + table) > 0);
    }

    void accentsRoundTrip_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("varchar NÃO") << u"nome"_qs << u"NÃO"_qs;
        QTest::newRow("varchar SEÇÃO") << u"nome"_qs << u"SEÇÃO DE BIOQUÍMICA"_qs;
        QTest::newRow("varchar all accents") << u"nome"_qs << u"àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ"_qs;
        QTest::newRow("blob text NÃO") << u"obs"_qs << u"NÃO"_qs;
        // 6 characters repeated 20000 times gives 120000 characters, to exercise a long text blob.
        QTest::newRow("blob text long") << u"obs"_qs << QString(u"SEÇÃO "_qs).repeated(20000);
    }
    void accentsRoundTrip()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        // The first 20 characters of the data tag act as a key distinct for each case.
        const QString code = QString::fromLatin1(QTest::currentDataTag()).left(20);
        db().exec(u"insert into paciente (codigo_int, "_qs + column + u") values (:c, :t)"_qs,
                  {{u"c"_qs, code}, {u"t"_qs, text}});
        const QVariant back = db().scalar(u"select "_qs + column + u" from paciente where codigo_int = :c"_qs,
                                          {{u"c"_qs, code}});
        QCOMPARE(back.toString(), text);
    }

    void characterOutsideLatin1IsRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("euro sign") << u"curto"_qs << u"R$ 10 €"_qs << u"€"_qs;
        QTest::newRow("polish l") << u"curto"_qs << u"ŁÓDŹ"_qs << u"Ł"_qs;
        QTest::newRow("emoji named whole") << u"curto"_qs << u"OK 😀"_qs << u"😀"_qs;
        QTest::newRow("euro sign into a blob text") << u"corpo"_qs << u"R$ 10 €"_qs << u"€"_qs;
        QTest::newRow("emoji into a blob text") << u"corpo"_qs << u"OK 😀 FIM"_qs << u"😀"_qs;
    }
    void characterOutsideLatin1IsRefused()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, named);
        // Counting before and after shows the refused insert left no row behind.
        const qint64 before = db().scalarInt(u"select count(*) from textos_limite"_qs);
        try {
            db().exec(u"insert into textos_limite ("_qs + column + u") values (:t)"_qs, {{u"t"_qs, text}});
            QFAIL("a character outside Latin-1 was accepted");
        } catch (const DbError &e) {
            // The error quotes the offending character; an emoji, stored as a surrogate pair, must
            // be quoted whole rather than half.
            QVERIFY2(e.text().contains(u"caractere '"_qs + named + u"'"_qs), qPrintable(e.text()));
        }
        QCOMPARE(db().scalarInt(u"select count(*) from textos_limite"_qs), before);
    }

    // Text longer than its column, however long, is refused naming the field: never cut,
    // never NULL, never its length modulo 65,536.
    void textLongerThanItsColumnIsRefused_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("use");
        QTest::addColumn<bool>("accepted");
        // Every case is generated twice, once per engine; the server rows skip when no server was
        // started.
        for (const bool server : {false, true}) {
            const QString where = server ? u"server"_qs : u"embedded"_qs;
            auto row = [&](const QString &column, int length, const QString &use, bool accepted) {
                // Names read like "embedded curto 51 chars in values".
                const QString name = u"%1 %2 %3 chars in %4"_qs.arg(where, column, QString::number(length), use);
                QTest::newRow(qPrintable(name)) << server << column << length << use << accepted;
            };
            row(u"curto"_qs, 50, u"values"_qs, true);
            row(u"longo"_qs, 32765, u"values"_qs, true);
            row(u"longo"_qs, 32765, u"condition"_qs, true);
            row(u"curto"_qs, 51, u"values"_qs, false);
            // 65546 is 65536 + 10. Had the length wrapped around 65536, this text would have
            // shrunk to 10 characters and fitted curto; at 65536 it would have wrapped to nothing.
            for (const int length : {32766, 65535, 65536, 65546}) {
                row(u"curto"_qs, length, u"values"_qs, false);
                row(u"longo"_qs, length, u"values"_qs, false);
                row(u"curto"_qs, length, u"update"_qs, false);
                row(u"curto"_qs, length, u"condition"_qs, false);
                row(u"longo"_qs, length, u"condition"_qs, false);
            }
        }
    }
    void textLongerThanItsColumnIsRefused()
    {
        QFETCH(bool, server);
        QFETCH(QString, column);
        QFETCH(int, length);
        QFETCH(QString, use);
        QFETCH(bool, accepted);
        if (!engine(server))
            QSKIP("KESTROVA_TEST_SERVER is not set (scripts/test.sh starts a server and sets it)");
        data::Db &target = *engine(server);
        const int id = m_nextId++;
        const QString text = QString(length, QLatin1Char('A'));
        const Params params{{u"id"_qs, id}, {u"t"_qs, text}};
        QString sql;
        if (use == u"values"_qs) {
            sql = u"insert into textos_limite (id, "_qs + column + u") values (:id, :t)"_qs;
        } else if (use == u"update"_qs) {
            target.exec(u"insert into textos_limite (id, "_qs + column + u") values (:id, 'OLD')"_qs, {{u"id"_qs, id}});
            sql = u"update textos_limite set "_qs + column + u" = :t where id = :id"_qs;
        } else {
            // The condition case stores the first 50 characters, then compares them with the full
            // text. Equal texts leave 0 rows and differing ones 1; the accepted 32765-character
            // longo case differs from its stored 50 and counts 1.
            target.exec(u"insert into textos_limite (id, "_qs + column + u") values (:id, :t)"_qs,
                        {{u"id"_qs, id}, {u"t"_qs, text.left(50)}});
            sql = u"select count(*) from textos_limite where id = :id and "_qs + column + u" <> :t"_qs;
        }
        QString error;
        try {
            if (use == u"condition"_qs)
                QCOMPARE(target.scalarInt(sql, params), qint64(length == 50 ? 0 : 1));
            else
                QCOMPARE(target.exec(sql, params), 1);
        } catch (const DbError &e) {
            error = e.text();
        }
        QCOMPARE(error.isEmpty(), accepted);
        // Read back in every case, so a refused update can be checked for leaving the old value.
        const QString stored = target.scalar(u"select "_qs + column + u" from textos_limite where id = :id"_qs,
                                             {{u"id"_qs, id}}).toString();
        if (accepted && use == u"values"_qs)
            QCOMPARE(stored.size(), length);
        if (accepted)
            return;
        // The error must name the field in upper case and the full length, not a truncated or
        // wrapped one.
        QVERIFY2(error.contains(column.toUpper()) && error.contains(QString::number(length)), qPrintable(error));
        if (use == u"values"_qs)
            QCOMPARE(target.scalarInt(u"select count(*) from textos_limite where id = :id"_qs, {{u"id"_qs, id}}), 0);
        else if (use == u"update"_qs)
            QCOMPARE(stored, u"OLD"_qs);
    }

    // A server restart drops the connection under the program: the next call attaches
    // again; a transaction that was open across the restart reports its loss.
    void serverRestartIsSurvived_data()
    {
        QTest::addColumn<QString>("next");
        QTest::newRow("query") << u"query"_qs;
        QTest::newRow("exec") << u"exec"_qs;
        QTest::newRow("transaction") << u"transaction"_qs;
    }
    void serverRestartIsSurvived()
    {
        QFETCH(QString, next);
        if (!engine(true))
            QSKIP("KESTROVA_TEST_SERVER is not set (scripts/test.sh starts a server and sets it)");
        data::Db &server = *engine(true);
        const int id = m_nextId++;
        server.exec(u"insert into textos_limite (id, curto) values (:id, 'ANTES')"_qs, {{u"id"_qs, id}});
        // Opened before the restart, so it belongs to the connection the restart drops.
        auto across = std::make_unique<data::Transaction>(server);
        if (!restartServer())
            QSKIP("KESTROVA_TEST_SERVER_DIR is not set (scripts/test.sh sets it for the server it starts)");
        // The transaction's loss is reported as DbError rather than hidden by reconnecting.
        QVERIFY_THROWS_EXCEPTION(DbError, across->query(u"select count(*) from textos_limite"_qs));
        // The dead transaction is released before the new calls, so only fresh work follows.
        across.reset();

        const Params params{{u"id"_qs, id}};
        try {
            if (next == u"query"_qs) {
                QCOMPARE(server.scalar(u"select curto from textos_limite where id = :id"_qs, params).toString(),
                         u"ANTES"_qs);
            } else if (next == u"exec"_qs) {
                QCOMPARE(server.exec(u"update textos_limite set curto = 'DEPOIS' where id = :id"_qs, params), 1);
            } else {
                data::Transaction tx(server);
                QCOMPARE(tx.exec(u"update textos_limite set curto = 'DEPOIS' where id = :id"_qs, params), 1);
                tx.commit();
            }
        } catch (const DbError &e) {
            QFAIL(qPrintable(u"the first call after the restart failed: "_qs + e.text()));
        }
        // After the first call succeeds the connection is open again, and the value read confirms
        // the write reached the restarted server.
        QVERIFY(server.isOpen());
        const QString expected = next == u"query"_qs ? u"ANTES"_qs : u"DEPOIS"_qs;
        QCOMPARE(server.scalar(u"select curto from textos_limite where id = :id"_qs, params).toString(), expected);
    }

    // What a transaction leaves behind once it ended without commit or a statement failed:
    // no lock on the row for another workstation, no transaction left open.
    void nothingHeldAfterRollbackOrFailure_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Transaction destroyed without commit") << u"destroyed"_qs;
        QTest::newRow("Transaction rolled back") << u"rolled back"_qs;
        QTest::newRow("failed exec after changing the row") << u"failed exec"_qs;
        QTest::newRow("failed statement inside a Transaction") << u"failed in transaction"_qs;
    }
    void nothingHeldAfterRollbackOrFailure()
    {
        QFETCH(QString, how);
        const QString change = u"update posto set no_posto = 'PRESO' where co_posto = '001'"_qs;
        // RETURNING runs after the row has changed: the statement fails holding it.
        const QString changeThenFail = change + u" returning 1 / 0"_qs;
        if (how == u"destroyed"_qs) {
            data::Transaction tx(db());
            QCOMPARE(tx.exec(change), 1);
        } else if (how == u"rolled back"_qs) {
            data::Transaction tx(db());
            QCOMPARE(tx.exec(change), 1);
            tx.rollback();
        } else if (how == u"failed exec"_qs) {
            QVERIFY_THROWS_EXCEPTION(DbError, db().exec(changeThenFail));
        } else {
            data::Transaction tx(db());
            QVERIFY_THROWS_EXCEPTION(DbError, tx.exec(changeThenFail));
        }
        // No PRESO row remains in any case, so every change was undone.
        QCOMPARE(db().scalarInt(u"select count(*) from posto where no_posto = 'PRESO'"_qs), 0);
        // Only the counting query's own transaction is open on this connection.
        QCOMPARE(db().scalarInt(u"select count(*) from mon$transactions where mon$attachment_id = current_connection"_qs),
                 1);

        // A second connection with a lock timeout of 1 can update the row only if no lock was left
        // on it; a leftover lock would make this throw.
        auto other = m_fixture->connectAgain();
        other->setLockTimeout(1);
        QCOMPARE(other->exec(u"update posto set no_posto = no_posto where co_posto = '001'"_qs), 1);
    }

    // The natural keys the screens look rows up by.
    void duplicateNaturalKeyIsRefused_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::newRow("POSTO.CO_POSTO") << u"insert into posto (co_posto, no_posto) values ('DUP', 'X')"_qs;
        QTest::newRow("SENHAS.USUARIO") << u"insert into senhas (usuario) values ('DUPLICADO')"_qs;
        QTest::newRow("CONVENIO.C_CONV") << u"insert into convenio (c_conv, nome) values ('DUP', 'X')"_qs;
        QTest::newRow("EXAME.C_EXAME") << u"insert into exame (c_exame, nome) values ('DUP', 'X')"_qs;
    }
    void duplicateNaturalKeyIsRefused()
    {
        QFETCH(QString, insert);
        // The duplicate's error must come from the key alone, since the first insert succeeded in
        // this same transaction.
        data::Transaction tx(db()); // rolled back: the seed rows stay as they were
        QCOMPARE(tx.exec(insert), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, tx.exec(insert));
    }

    // A row inserted without CONTROLE gets a value strictly above every existing one.
    void newControleIsAboveTheExisting_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QString>("markColumn");
        QTest::addColumn<int>("existing");
        QTest::newRow("DEFINE after 5") << u"define"_qs << u"c_exame"_qs << u"texto"_qs << 5;
        QTest::newRow("DEFINE after 100000") << u"define"_qs << u"c_exame"_qs << u"texto"_qs << 100000;
        QTest::newRow("RESULTDIA after 5") << u"resultdia"_qs << u"codigo_int"_qs << u"c_exame"_qs << 5;
        QTest::newRow("RESULTDIA after 100000") << u"resultdia"_qs << u"codigo_int"_qs << u"c_exame"_qs << 100000;
    }
    void newControleIsAboveTheExisting()
    {
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QString, markColumn);
        QFETCH(int, existing);
        // The key is existing % 997, so 5 gives K5 and 100000 gives K300 (100000 - 99700).
        const QString key = u"K%1"_qs.arg(existing % 997); // short enough for C_EXAME
        db().exec(u"insert into %1 (%2, %3, controle) values (:k, 'OLD', :c)"_qs.arg(table, keyColumn, markColumn),
                  {{u"k"_qs, key}, {u"c"_qs, existing}});
        // The second row under the same key leaves CONTROLE unset, for the database to fill.
        db().exec(u"insert into %1 (%2, %3) values (:k, 'NEW')"_qs.arg(table, keyColumn, markColumn), {{u"k"_qs, key}});
        const qint64 highest = db().scalarInt(u"select max(controle) from %1 where %2 = :k and %3 = 'OLD'"_qs
                                                  .arg(table, keyColumn, markColumn), {{u"k"_qs, key}});
        const qint64 added = db().scalarInt(u"select controle from %1 where %2 = :k and %3 = 'NEW'"_qs
                                                .arg(table, keyColumn, markColumn), {{u"k"_qs, key}});
        QCOMPARE(added > highest, true);
    }

    void newDefineLineSortsLast_data()
    {
        QTest::addColumn<int>("existing");
        QTest::newRow("after 5") << 5;
        QTest::newRow("after 100") << 100;
    }
    void newDefineLineSortsLast()
    {
        QFETCH(int, existing);
        const QString exam = u"D"_qs + QString::number(existing);
        db().exec(u"insert into define (c_exame, controle, texto) values (:e, :c, 'OLD')"_qs,
                  {{u"e"_qs, exam}, {u"c"_qs, existing}});
        db().exec(u"insert into define (c_exame, texto) values (:e, 'NEW1')"_qs, {{u"e"_qs, exam}});
        db().exec(u"insert into define (c_exame, texto) values (:e, 'NEW2')"_qs, {{u"e"_qs, exam}});
        // Both new lines must sort after OLD and in insertion order, so their filled CONTROLE
        // values keep increasing.
        const Rows rows = db().query(u"select texto from define where c_exame = :e order by controle"_qs,
                                     {{u"e"_qs, exam}});
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.text(0, u"TEXTO"_qs), u"OLD"_qs);
        QCOMPARE(rows.text(1, u"TEXTO"_qs), u"NEW1"_qs);
        QCOMPARE(rows.text(2, u"TEXTO"_qs), u"NEW2"_qs);
    }

    void repeatedColumnsAreSuffixed()
    {
        db().exec(u"insert into result (codigo_int, c_exame, controle, texto) values ('J-1', 'HEM', 1, 'HEMACIAS')"_qs);
        db().exec(u"insert into texto (codigo_int, c_exame, texto) values ('J-1', 'HEM', 'OBSERVAÇÃO')"_qs);
        // Both tables have CODIGO_INT, C_EXAME and TEXTO. The first occurrence, from result, keeps
        // the plain name and the repeat gets _1, so TEXTO is HEMACIAS and TEXTO_1 is the
        // observation.
        const Rows rows = db().query(u"select * from result join texto on (result.codigo_int = texto.codigo_int "
                                     "and texto.c_exame = result.c_exame) where result.codigo_int = 'J-1'"_qs);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.text(0, u"TEXTO"_qs), u"HEMACIAS"_qs);
        QCOMPARE(rows.text(0, u"TEXTO_1"_qs), u"OBSERVAÇÃO"_qs);
        QCOMPARE(rows.text(0, u"CODIGO_INT_1"_qs), u"J-1"_qs);
    }

    void parameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<Params>("params");
        QTest::addColumn<qint64>("expected");
        // Inserted while the data is built, so the row exists before any case of parameters()
        // runs.
        db().exec(u"insert into logs (usuario, atividade, data, hora) values ('MARIA', 'MARIA', '2026-03-01', '10:00')"_qs);
        QTest::newRow("same name twice") << u"select count(*) from logs where usuario = :u and atividade = :u"_qs
                                         << Params{{u"u"_qs, u"MARIA"_qs}} << qint64(1);
        // The parameter name given in lower case binds :VUSU, so the matching ignores case.
        QTest::newRow("name in other case") << u"select count(*) from logs where usuario = :VUSU"_qs
                                            << Params{{u"vusu"_qs, u"MARIA"_qs}} << qint64(1);
        QTest::newRow("date range includes both ends")
            << u"select count(*) from logs where data >= :idata and data <= :fdata and usuario = 'MARIA'"_qs
            << Params{{u"idata"_qs, QDate(2026, 3, 1)}, {u"fdata"_qs, QDate(2026, 3, 1)}} << qint64(1);
        // Comparing with a NULL parameter never matches, so the count is 0 even though a MARIA row
        // exists.
        QTest::newRow("null parameter") << u"select count(*) from logs where usuario = :u"_qs
                                        << Params{{u"u"_qs, QVariant()}} << qint64(0);
    }
    void parameters()
    {
        QFETCH(QString, sql);
        QFETCH(Params, params);
        QFETCH(qint64, expected);
        QCOMPARE(db().scalarInt(sql, params), expected);
    }

    void valueLongerThanTheColumnIsRefusedNotCut()
    {
        // 51 characters into atividade must throw; the next count confirms no shortened copy was
        // stored.
        QVERIFY_THROWS_EXCEPTION(DbError, db().exec(u"insert into logs (atividade) values (:t)"_qs,
                                                    {{u"t"_qs, QString(u"X"_qs).repeated(51)}}));
        QCOMPARE(db().scalarInt(u"select count(*) from logs where atividade starting with 'XXXXX'"_qs), 0);
    }

    void missingParameterIsAnError()
    {
        // A placeholder with no matching parameter is an error rather than a NULL.
        QVERIFY_THROWS_EXCEPTION(DbError, db().query(u"select * from logs where usuario = :nobody"_qs));
    }

    void valuesComeBackTyped()
    {
        db().exec(u"insert into laborato (titulo1, et_quant, tam_cab) values ('TYPED', :q, :t)"_qs,
                  {{u"q"_qs, u"12.3"_qs}, {u"t"_qs, 0.1}});
        const Rows rows = db().query(u"select et_quant, tam_cab from laborato where titulo1 = 'TYPED'"_qs);
        QCOMPARE(rows.text(0, u"ET_QUANT"_qs), u"12.3"_qs); // exact NUMERIC, no binary float on the way
        QCOMPARE(rows.value(0, u"TAM_CAB"_qs).toDouble(), 0.1);
        db().exec(u"delete from laborato where titulo1 = 'TYPED'"_qs);

        db().exec(u"insert into logs (data, hora, usuario) values (:d, :h, 'TYPES')"_qs,
                  {{u"d"_qs, QDate(2024, 2, 29)}, {u"h"_qs, QTime(23, 59, 58)}});
        const Rows logs = db().query(u"select data, hora from logs where usuario = 'TYPES'"_qs);
        QCOMPARE(logs.value(0, u"DATA"_qs).toDate(), QDate(2024, 2, 29));
        QCOMPARE(logs.value(0, u"HORA"_qs).toTime(), QTime(23, 59, 58));
    }

    void transactionRollsBackUnlessCommitted()
    {
        {
            data::Transaction tx(db());
            tx.exec(u"insert into logs (usuario) values ('ROLLBACK')"_qs);
            // Inside the transaction the insert is visible, and it vanishes once tx is destroyed
            // without commit.
            QCOMPARE(tx.scalarInt(u"select count(*) from logs where usuario = 'ROLLBACK'"_qs), 1);
        }
        QCOMPARE(db().scalarInt(u"select count(*) from logs where usuario = 'ROLLBACK'"_qs), 0);
        {
            data::Transaction tx(db());
            tx.exec(u"insert into logs (usuario) values ('COMMIT')"_qs);
            tx.commit();
        }
        QCOMPARE(db().scalarInt(u"select count(*) from logs where usuario = 'COMMIT'"_qs), 1);
    }

    void updateReturningWithoutMatchGivesNoRow_data()
    {
        QTest::addColumn<QString>("sql");
        // Each form, with one line, a line break after the verb, or leading blanks before a
        // DELETE, must return an empty result when no row matches.
        QTest::newRow("one line") << u"update posto set co_pacient = co_pacient + 1 where co_posto = 'ZZZ' returning co_pacient"_qs;
        QTest::newRow("line break after the verb") << u"update\nposto set co_pacient = co_pacient + 1\nwhere co_posto = 'ZZZ' returning co_pacient"_qs;
        QTest::newRow("leading blanks") << u"  \n delete from posto where co_posto = 'ZZZ' returning id"_qs;
    }
    void updateReturningWithoutMatchGivesNoRow()
    {
        QFETCH(QString, sql);
        QCOMPARE(db().execReturning(sql).size(), 0);
    }

    void emptyDatesAndTimesAreNull()
    {
        // An invalid QDate or QTime is stored as NULL.
        db().exec(u"insert into logs (usuario, data, hora) values ('NULOS', :d, :h)"_qs,
                  {{u"d"_qs, QDate()}, {u"h"_qs, QTime()}});
        const Rows rows = db().query(u"select data, hora from logs where usuario = 'NULOS'"_qs);
        QVERIFY(rows.value(0, u"DATA"_qs).isNull());
        QVERIFY(rows.value(0, u"HORA"_qs).isNull());
    }

    void unsupportedValueTypeIsRefused()
    {
        // A QStringList cannot be bound and is refused with DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, db().exec(u"insert into logs (usuario) values (:u)"_qs,
                                                    {{u"u"_qs, QStringList{u"A"_qs}}}));
    }

    void textInABinaryBlobReadsBackAsLatin1()
    {
        db().exec(u"insert into logs (usuario, obs) values ('BINARIO', :o)"_qs, {{u"o"_qs, u"OBSERVAÇÃO"_qs}});
        const Rows rows = db().query(u"select obs from logs where usuario = 'BINARIO'"_qs);
        // OBS comes back as raw bytes, and text() decodes them as Latin-1 to restore the accents.
        QCOMPARE(rows.value(0, 0).typeId(), int(QMetaType::QByteArray));
        QCOMPARE(rows.text(0, u"OBS"_qs), u"OBSERVAÇÃO"_qs);
    }

    void failedFetchLeavesTheStatementUsable()
    {
        db().exec(u"insert into define (c_exame, controle, texto) values ('DIV', 1, 'A')"_qs);
        db().exec(u"insert into define (c_exame, controle, texto) values ('DIV', 2, 'B')"_qs);
        // Row 1 gives 10 / (1 - 2) = -10 and row 2 divides by zero, so the fetch fails partway
        // through the result.
        const QString sql = u"select 10 / (controle - 2) as q from define where c_exame = 'DIV'"_qs;
        data::Transaction tx(db());
        QVERIFY_THROWS_EXCEPTION(DbError, tx.query(sql)); // division by zero on the second row
        // The same transaction and statement must still work, and once row 2 is deleted the query
        // returns just one row.
        tx.exec(u"delete from define where c_exame = 'DIV' and controle = 2"_qs);
        QCOMPARE(tx.query(sql).size(), 1);
        // The same must hold outside a transaction, on the connection itself.
        QVERIFY_THROWS_EXCEPTION(DbError, db().query(u"select 1 / 0 from rdb$database"_qs));
        QCOMPARE(db().query(u"select 1 / 1 from rdb$database"_qs).size(), 1);
    }

    void serverTextKeepsAccents()
    {
        db().exec(u"insert into exame (c_exame, nome) values ('JOSÉ', 'A')"_qs);
        try {
            db().exec(u"insert into exame (c_exame, nome) values ('JOSÉ', 'B')"_qs);
            QFAIL("a duplicate exam code was accepted");
        } catch (const DbError &e) {
            // The duplicate key's error must carry the accented value as the server reported it.
            QVERIFY2(e.text().contains(u"JOSÉ"_qs), qPrintable(e.text()));
        }
    }

    void serverErrorTextIsKept()
    {
        try {
            db().query(u"select * from tabela_que_nao_existe"_qs);
            QFAIL("no error");
        } catch (const DbError &e) {
            // The server's own message, with the table name in upper case, must reach DbError.
            QVERIFY2(e.text().contains(u"TABELA_QUE_NAO_EXISTE"_qs), qPrintable(e.text()));
        }
    }

    void seedRowsExist()
    {
        QCOMPARE(db().scalarInt(u"select count(*) from codigos"_qs), 1);
        QCOMPARE(db().scalarInt(u"select count(*) from prior"_qs), 3);
        QCOMPARE(db().scalarInt(u"select count(*) from posto where co_posto is not null"_qs), 1);
        // A query with no rows gives an invalid QVariant from scalar.
        QCOMPARE(db().scalar(u"select ativo from exame where 1 = 0"_qs), QVariant());
        db().exec(u"insert into exame (c_exame, nome) values ('NEW', 'NOVO')"_qs);
        // An exam inserted without ATIVO gets 'S'.
        QCOMPARE(db().scalar(u"select ativo from exame where c_exame = 'NEW'"_qs).toString(), u"S"_qs);
    }
};

QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"

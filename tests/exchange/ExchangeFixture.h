/*
 * Fixture for the exchange tests. It owns a fresh test database, scripted dialogs, a session over
 * both, and a temporary root for the exchange folders. The constructor seeds a user, one
 * laboratory row, the convenio, posto and tubos rows and two exams, then loads the session's user,
 * laboratory and rights in that order. Tests register requisitions with order, which goes through
 * RequisitionStore and OrderingService as the reception does, and read the outcome with value,
 * flag and allValues. fixture and place move sample files into the exchange folders.
 */
#pragma once

#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "exchange/ExchangeFolders.h"
#include "reception/OrderingService.h"
#include "reception/RequisitionStore.h"
#include "session/Session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A laboratory (network code ABC) whose catalog sends glucose (one result line) and the
// blood count (two lines) to the four support laboratories and to the analysers, and a
// user with the results and registration rights; the exchange folders under a temporary root.
struct ExchangeFixture
{
    TestDatabase database;
    ScriptedDialogs dialogs;
    // Members are built in declaration order, and session takes database.db() and dialogs, so both
    // must stay declared above it.
    session::Session session{database.db(), dialogs};
    QTemporaryDir root;

    ExchangeFixture()
    {
        try { // a fixture that cannot be built says why
            setUp();
        } catch (const std::exception &e) {
            // qFatal ends the process, so no test runs on a half-built fixture.
            qFatal("%s", e.what());
        }
    }
    void setUp()
    {
        db().exec(u"insert into senhas (usuario, nome, resultado, cadastro, mapas) values ('ANA', 'ANA', 'S', 'S', 'S')"_qs);
        // Deleting laborato first leaves exactly one laboratory row, whatever the database held
        // before.
        db().exec(u"delete from laborato"_qs);
        db().exec(u"insert into laborato (codnet, alvaro, senhaalvaro, db, senhadb, pardini, camilo, senhacamilo) "
                  "values ('ABC', '55120', 'chave-alvaro', 'DB77', 'senha-db', 'HP31', 'SC9', 'senha-sc')"_qs);
        db().exec(u"insert into convenio (c_conv, nome, c_tab, v_us) values ('01', 'PARTICULAR', 'AMB92', 1)"_qs);
        // update or insert matching co_posto works whether site 001 already exists or not.
        db().exec(u"update or insert into posto (co_posto, no_posto, codposto) values ('001', 'CENTRAL', 1) matching (co_posto)"_qs);
        db().exec(u"insert into tubos (codigo, descricao, codnr) values ('SORO', 'TUBO SECO', 2)"_qs);
        // GLI has one report line and HEM two; each line gives its keys for the support
        // laboratories and the analyser.
        exam(u"GLI"_qs, u"GLICOSE"_qs, u"GLICO"_qs, u"GLIDB"_qs, u"GLI"_qs, {{u"1"_qs, u"GLI"_qs, u"GLI"_qs, u"GLU"_qs}});
        exam(u"HEM"_qs, u"HEMOGRAMA"_qs, u"HEMOG"_qs, u"HEMDB"_qs, u"HMG"_qs,
             {{u"1"_qs, u"HB"_qs, u"HB"_qs, u"HGB"_qs}, {u"2"_qs, u"HT"_qs, u"HT"_qs, u"HCT"_qs}});
        // The session is loaded only after all rows exist, so it sees the user and laboratory
        // inserted above.
        session.setUser(u"ANA"_qs, u"ANA"_qs);
        session.loadLaboratory();
        session.loadRights();
    }

    data::Db &db() { return database.db(); }
    // Returns a new ExchangeFolders on each call, always over the same root path.
    exchange::ExchangeFolders folders() const { return exchange::ExchangeFolders(root.path()); }

    // An exam for every support laboratory and the analysers; lines: for each report line
    // its key at Álvaro and São Camilo, at DB, at Pardini and at the analyser.
    void exam(const QString &code, const QString &name, const QString &alvaro, const QString &db_, const QString &pardini,
              const QList<QStringList> &lines)
    {
        // Every support laboratory flag is SIM and each has a code; CODCAMILO reuses the exam code
        // itself.
        reception::insertRecord(
            db(), u"exame"_qs,
            {{u"C_EXAME"_qs, code}, {u"NOME"_qs, name}, {u"ATIVO"_qs, u"S"_qs}, {u"TAB1"_qs, u"AMB92"_qs}, {u"CH1"_qs, 10.0},
             {u"ALVARO"_qs, u"SIM"_qs}, {u"DB"_qs, u"SIM"_qs}, {u"PARDINI"_qs, u"SIM"_qs}, {u"CAMILO"_qs, u"SIM"_qs},
             {u"CODALVARO"_qs, alvaro}, {u"MATALVARO"_qs, u"SORO"_qs}, {u"CURVA"_qs, u"N"_qs}, {u"CODDB"_qs, db_},
             {u"CODPARDINI"_qs, pardini}, {u"MATPARDINI"_qs, u"SORO"_qs}, {u"CONSPARDINI"_qs, u"REFRIGERADO"_qs},
             {u"CODCAMILO"_qs, code}, {u"MATCAMILO"_qs, u"SORO"_qs}, {u"INTERFC"_qs, u"S"_qs}, {u"AMOSTRA"_qs, 1},
             {u"TUBO"_qs, u"SORO"_qs}, {u"MATERIAL"_qs, u"SORO"_qs}});
        // Each line's controle is its 1-based place and its text is LINHA n; lines[i][0] fills
        // both alvaro and camilo, since :a appears twice.
        for (int i = 0; i < lines.size(); ++i)
            db().exec(u"insert into define (c_exame, controle, texto, alvaro, camilo, db, pardini, interface) "
                      "values (:e, :n, :t, :a, :a, :d, :p, :i)"_qs,
                      {{u"e"_qs, code}, {u"n"_qs, i + 1}, {u"t"_qs, u"LINHA %1"_qs.arg(i + 1)}, {u"a"_qs, lines[i][0]},
                       {u"d"_qs, lines[i][1]}, {u"p"_qs, lines[i][2]}, {u"i"_qs, lines[i][3]}});
    }

    // A requisition registered and its exams ordered as the reception does.
    void order(const QString &code, const QString &nome, const QStringList &exams, const reception::Record &extra = {})
    {
        // PACIENTE is 0001 plus the last eight characters of code, C_PACIENTE the part after the
        // first dash and LAB the part before it; 001-0000000042 gives 000100000042, 0000000042 and
        // 001.
        reception::Record r{{u"CODIGO_INT"_qs, code}, {u"PACIENTE"_qs, u"0001"_qs + code.right(8)},
                            {u"C_PACIENTE"_qs, code.section(u'-', 1)}, {u"LAB"_qs, code.section(u'-', 0, 0)},
                            {u"NOME"_qs, nome}, {u"SEXO"_qs, u"F"_qs}, {u"DATA_NASC"_qs, QDate(1975, 4, 30)},
                            {u"D_CADASTRO"_qs, QDate(2024, 2, 1)}, {u"HORARIO"_qs, u"08:15"_qs}, {u"C_CONV"_qs, u"01"_qs},
                            {u"CRM"_qs, u"52123"_qs}, {u"NO_MEDICO"_qs, u"DRA. LÚCIA"_qs}, {u"NO_USUARIO"_qs, u"ANA"_qs},
                            {u"IDADE"_qs, u"48 A"_qs}};
        // Entries of extra are inserted over the defaults so a test can add or set columns.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            r.insert(it.key(), it.value());
        // The requisition row must exist before addExam is called for its code.
        reception::RequisitionStore(db()).insert(r);
        reception::OrderingService ordering(session);
        for (const QString &exam : exams)
            ordering.addExam(code, exam);
    }

    QString value(const QString &code, const QString &exam, int controle)
    {
        const QVariant v = db().scalar(u"select resultado from result where codigo_int = :c and c_exame = :e and controle = :n"_qs,
                                       {{u"c"_qs, code}, {u"e"_qs, exam}, {u"n"_qs, controle}});
        // A null result reads as the text null, so tests can tell it from an empty string.
        return v.isNull() ? u"null"_qs : v.toString();
    }
    QString flag(const QString &code, const QString &column)
    {
        // column is pasted into the text, so callers pass a fixed column name.
        return db().scalar(u"select %1 from paciente where codigo_int = :c"_qs.arg(column), {{u"c"_qs, code}}).toString();
    }
    // Every result value of the laboratory, to see that a refused import changed none.
    QStringList allValues()
    {
        // Ordered by id so two calls can be compared entry by entry.
        const data::Rows rows = db().query(u"select codigo_int, c_exame, controle, resultado from result order by id"_qs);
        QStringList out;
        for (int i = 0; i < rows.size(); ++i)
            out << rows.text(i, u"CODIGO_INT"_qs) + u'|' + rows.text(i, u"C_EXAME"_qs) + u'|' + rows.text(i, u"RESULTADO"_qs);
        return out;
    }

    static QByteArray fixture(const QString &name)
    {
        // Sample files come from an exchange folder under the directory named by an environment
        // variable; a file that cannot be opened gives an empty array.
        QFile f(qEnvironmentVariable("KESTROVA_FIXTURES") + u"/exchange/"_qs + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void place(const QString &path, const QByteArray &bytes)
    {
        // Creates the parent folders first so a file can be placed deep in the exchange tree; a
        // failed open writes nothing and reports no error.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
};

/*
 * A test fixture that gives each test a fresh database, scripted dialogs and a session logged in
 * as user ANA, plus helpers that add requisitions, ordered exams and priced exams, and one that
 * makes a table's statements fail. The session is built from the database and the dialogs, so
 * those two members must stay declared before it. The constructor adds the user row first and only
 * then sets the user and loads the laboratory and the rights.
 */
#pragma once

#include "ErrorText.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "reception/RequisitionStore.h"

#include "common/UserError.h"
#include "data/DatabaseSetup.h"
#include "data/Db.h"
#include "session/Session.h"

#include <functional>
#include <memory>

// A fresh laboratory (network code 0001, post 001 numbered 1) with a logged-in user.
struct ReceptionFixture
{
    TestDatabase database;
    ScriptedDialogs dialogs;
    // Members are built in declaration order, so database and dialogs already exist when the
    // session takes them.
    session::Session session{database.db(), dialogs};

    // The flag is stored as 'S' or 'N' in the user's faturamento column.
    explicit ReceptionFixture(bool faturamento = true)
    {
        database.db().exec(u"insert into senhas (usuario, nome, cadastro, faturamento) values ('ANA', 'ANA', 'S', :f)"_qs,
                           {{u"f"_qs, faturamento ? u"S"_qs : u"N"_qs}});
        session.setUser(u"ANA"_qs, u"ANA"_qs);
        session.loadLaboratory();
        session.loadRights();
    }

    data::Db &db() { return database.db(); }

    // A requisition with what the tests look at; extra columns override.
    void addRequisition(const QString &code, const QString &paciente, const QDate &date,
                        const reception::Record &extra = {})
    {
        // From code 001-0000000001, C_PACIENTE becomes 0000000001 (after the dash) and LAB becomes
        // 001 (before it).
        reception::Record r{{u"CODIGO_INT"_qs, code},
                            {u"PACIENTE"_qs, paciente},
                            {u"C_PACIENTE"_qs, code.section(u'-', 1)},
                            {u"LAB"_qs, code.section(u'-', 0, 0)},
                            {u"NOME"_qs, u"MARIA DA SILVA"_qs},
                            {u"DATA_NASC"_qs, QDate(1980, 6, 15)},
                            {u"D_CADASTRO"_qs, date},
                            {u"SENHA"_qs, u"ABC123"_qs},
                            {u"SINAL"_qs, 35.5},
                            {u"FATURADO"_qs, u"N"_qs}};
        // A key already present is replaced, so extra overrides any default above.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            r.insert(it.key(), it.value());
        reception::RequisitionStore(db()).insert(r);
    }

    void addExam(const QString &code, const QString &exam, int lines)
    {
        db().exec(u"insert into resultdia (codigo_int, c_exame, descricao, valor, dep, net) "
                  "values (:c, :e, :d, 12.5, 'X', 'X')"_qs,
                  {{u"c"_qs, code}, {u"e"_qs, exam}, {u"d"_qs, u"EXAME "_qs + exam}});
        // Result lines are numbered 1 to lines in controle; with lines at 0, only the resultdia
        // row is added.
        for (int i = 1; i <= lines; ++i)
            db().exec(u"insert into result (codigo_int, c_exame, controle, extenso, resultado, unidade) "
                      "values (:c, :e, :n, :d, '99', 'mg/dL')"_qs,
                      {{u"c"_qs, code}, {u"e"_qs, exam}, {u"n"_qs, i}, {u"d"_qs, u"EXAME "_qs + exam}});
    }

    // An ordered exam worth valor, with the requisition's totals as the ordering keeps them.
    void addPricedExam(const QString &code, const QString &exam, double valor)
    {
        db().exec(u"insert into resultdia (codigo_int, c_exame, descricao, valor) values (:c, :e, :d, :v)"_qs,
                  {{u"c"_qs, code}, {u"e"_qs, exam}, {u"d"_qs, u"EXAME "_qs + exam}, {u"v"_qs, valor}});
        // Totals are recounted from every resultdia row of the requisition: exams of 10 and 5 give
        // preco 15 and t_exame 2.
        db().exec(u"update paciente set preco = (select sum(valor) from resultdia where codigo_int = :c), "
                  "t_exame = (select count(*) from resultdia where codigo_int = :c) where codigo_int = :c"_qs,
                  {{u"c"_qs, code}});
    }

    // The Portuguese text of the refusal act threw; empty when it went through.
    static QString errorOf(const std::function<void()> &act) { return ::errorOf(act); }

    qint64 count(const QString &sql, const data::Params &params = {}) { return db().scalarInt(sql, params); }

    // A statement of the given table fails from now on: a step that breaks mid-way.
    void breakTable(const QString &table, const QString &event)
    {
        // The set term lines change the statement terminator, so the semicolons inside the trigger
        // body do not end the script early.
        db().executeScript(u"create exception e_quebrada 'falha provocada';\n"
                           "set term ^ ;\n"
                           "create trigger t_quebrada for %1 before %2 as begin exception e_quebrada; end^\n"
                           "set term ; ^\n"_qs.arg(table, event));
    }
};

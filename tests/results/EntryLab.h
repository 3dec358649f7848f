/*
 * Builds fixture rows for the result-entry tests by inserting straight into paciente, resultdia,
 * result, define and senhas through data::Db::exec with named parameters. addRequisition writes a
 * requisition header, and addExam writes one pending exam row plus its numbered result lines.
 * addMaria combines these into three requisitions and six exams spread over three dates. obsOf and
 * resultOf read back single values afterwards, so a test can check what the code under test wrote.
 */
#pragma once

#include "data/Db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// Requisitions with exams and result lines written straight into the tables, for the
// result-entry tests.
namespace entrylab {

// kReq and kOld share kMariaCode as their patient, while kOther uses kOtherCode. addMaria gives
// kOther no nome, so it gets the default kMaria name too: the same name under a different patient
// code.
inline const QString kReq = QStringLiteral("001-0000000002");  // today's requisition of MARIA
inline const QString kOld = QStringLiteral("001-0000000001");  // her visit in January
inline const QString kOther = QStringLiteral("002-0000000001"); // another MARIA DA SILVA
inline const QString kMaria = QStringLiteral("MARIA DA SILVA");
inline const QString kMariaCode = QStringLiteral("000100100001");
inline const QString kOtherCode = QStringLiteral("000100200001");
// The three dates run kDecember < kJanuary < kToday, so both earlier visits come before the
// requisition being entered.
inline const QDate kToday(2026, 3, 2);
inline const QDate kJanuary(2026, 1, 10);
inline const QDate kDecember(2025, 12, 1);

// One result line as bound by addExam. The brace lists in addMaria fill only texto, resultado,
// unidade and normal in declaration order, leaving variavel, formula and tipo empty and aparece at
// 1.
struct Line
{
    QString texto;
    QString resultado;
    QString unidade;
    QString normal;
    QString variavel;
    QString formula;
    QString tipo;
    int aparece = 1;
};

// Every requisition gets the same age, sex, medication and lancado 'P'; only code, patient code,
// name and date vary.
inline void addRequisition(data::Db &db, const QString &code, const QString &paciente, const QDate &date,
                           const QString &nome = kMaria)
{
    db.exec(QStringLiteral("insert into paciente (codigo_int, paciente, nome, d_cadastro, idade, sexo, medicamentos, lancado) "
                           "values (:c, :p, :n, :d, '42 A', 'F', 'METFORMINA', 'P')"),
            {{QStringLiteral("c"), code}, {QStringLiteral("p"), paciente}, {QStringLiteral("n"), nome}, {QStringLiteral("d"), date}});
}

// The exam's RESULTDIA row (pending, with obs) and its lines, CONTROLE 1, 2...
inline void addExam(data::Db &db, const QString &code, const QString &paciente, const QDate &date, const QString &exam,
                    const QString &descricao, const QList<Line> &lines, const QString &obs = QString())
{
    db.exec(QStringLiteral("insert into resultdia (codigo_int, paciente, c_exame, descricao, data, dep, obs) "
                           "values (:c, :p, :e, :ds, :d, 'P', :o)"),
            {{QStringLiteral("c"), code}, {QStringLiteral("p"), paciente}, {QStringLiteral("e"), exam},
             {QStringLiteral("ds"), descricao}, {QStringLiteral("d"), date}, {QStringLiteral("o"), obs}});
    // Pre-incremented from 0, so an exam's lines get controle 1, 2, 3... in list order, restarting
    // at 1 for each addExam call; every line shares the extenso text descricao plus " (EXTENSO)".
    int controle = 0;
    for (const Line &l : lines)
        db.exec(QStringLiteral("insert into result (codigo_int, paciente, c_exame, data, controle, extenso, texto, resultado, "
                               "unidade, normal, aparece, tipo, variavel, formula) values (:c, :p, :e, :d, :n, :x, :t, :r, "
                               ":u, :nm, :a, :tp, :v, :f)"),
                {{QStringLiteral("c"), code}, {QStringLiteral("p"), paciente}, {QStringLiteral("e"), exam},
                 {QStringLiteral("d"), date}, {QStringLiteral("n"), ++controle}, {QStringLiteral("x"), descricao + QStringLiteral(" (EXTENSO)")},
                 {QStringLiteral("t"), l.texto}, {QStringLiteral("r"), l.resultado}, {QStringLiteral("u"), l.unidade},
                 {QStringLiteral("nm"), l.normal}, {QStringLiteral("a"), l.aparece}, {QStringLiteral("tp"), l.tipo},
                 {QStringLiteral("v"), l.variavel}, {QStringLiteral("f"), l.formula}});
}

// Writes one define row with texto fixed to 'LINHA' and an empty define column. lim and lsm are
// taken as QVariant and bound as given.
inline void addDefinition(data::Db &db, const QString &exam, const QString &normal, const QVariant &lim, const QVariant &lsm)
{
    db.exec(QStringLiteral("insert into define (c_exame, texto, normal, lim, lsm, define) values (:e, 'LINHA', :n, :l, :s, '')"),
            {{QStringLiteral("e"), exam}, {QStringLiteral("n"), normal}, {QStringLiteral("l"), lim}, {QStringLiteral("s"), lsm}});
}

// Adds a single user, ANA, with resultado 'S'.
inline void addUser(data::Db &db)
{
    db.exec(QStringLiteral("insert into senhas (usuario, nome, resultado) values ('ANA', 'ANA SOUZA', 'S')"));
}

// MARIA today with GLI (one line, earlier results in January and, under the other
// MARIA's code, in December), TSH (none earlier) and HC (earlier too, never listed).
inline void addMaria(data::Db &db)
{
    // Headers for all three requisitions are written first; each exam below is tied to one of them
    // by code, patient code and date.
    addRequisition(db, kReq, kMariaCode, kToday);
    addRequisition(db, kOld, kMariaCode, kJanuary);
    addRequisition(db, kOther, kOtherCode, kDecember);
    addExam(db, kReq, kMariaCode, kToday, QStringLiteral("GLI"), QStringLiteral("GLICOSE"),
            {{QStringLiteral("GLICOSE"), QStringLiteral("101"), QStringLiteral("mg/dL"), QStringLiteral("70 a 99")}});
    addExam(db, kReq, kMariaCode, kToday, QStringLiteral("TSH"), QStringLiteral("TSH"),
            {{QStringLiteral("TSH"), QStringLiteral("2,1"), QStringLiteral("uUI/mL"), QStringLiteral("0,4 a 4,0")}});
    addExam(db, kReq, kMariaCode, kToday, QStringLiteral("HC"), QStringLiteral("HEMOGRAMA"),
            {{QStringLiteral("HEMACIAS"), QStringLiteral("4,6"), QStringLiteral("milhoes"), QString()}});
    addExam(db, kOld, kMariaCode, kJanuary, QStringLiteral("GLI"), QStringLiteral("GLICOSE"),
            {{QStringLiteral("GLICOSE"), QStringLiteral("92"), QStringLiteral("mg/dL"), QStringLiteral("70 a 99")}});
    addExam(db, kOld, kMariaCode, kJanuary, QStringLiteral("HC"), QStringLiteral("HEMOGRAMA"),
            {{QStringLiteral("HEMACIAS"), QStringLiteral("4,4"), QStringLiteral("milhoes"), QString()}});
    addExam(db, kOther, kOtherCode, kDecember, QStringLiteral("GLI"), QStringLiteral("GLICOSE"),
            {{QStringLiteral("GLICOSE"), QStringLiteral("110"), QStringLiteral("mg/dL"), QStringLiteral("70 a 99")}});
}

// Filters only by requisition code and exam, which is enough here because addExam writes one
// resultdia row per exam and requisition.
inline QString obsOf(data::Db &db, const QString &code, const QString &exam)
{
    return data::Rows::textOf(db.scalar(QStringLiteral("select obs from resultdia where codigo_int = :c and c_exame = :e"),
                                        {{QStringLiteral("c"), code}, {QStringLiteral("e"), exam}}));
}

// controle 1 is the first line passed to addExam for that exam, e.g. resultOf(db, kReq, "GLI", 1)
// reads the "101" written by addMaria.
inline QString resultOf(data::Db &db, const QString &code, const QString &exam, int controle)
{
    return db.scalar(QStringLiteral("select resultado from result where codigo_int = :c and c_exame = :e and controle = :n"),
                     {{QStringLiteral("c"), code}, {QStringLiteral("e"), exam}, {QStringLiteral("n"), controle}})
        .toString();
}

} // namespace entrylab

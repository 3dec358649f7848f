/*
 * Checks WorkbenchService against a fresh TestDatabase. Each slot builds a Lab, which inserts ANA
 * into SENHAS, loads the session's laboratory and rights and registers one requisition. The slot
 * then makes one service call and reads PACIENTE, RESULTDIA or RESULT back to compare. Data-driven
 * slots pair a _data function, which declares the columns and rows, with a body that QFETCHes them
 * by the same names. Refusals are captured as text through errorOf, so a row that expects a
 * message also shows, through its unchanged column, that nothing was written.
 */
#include "ErrorText.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "results/WorkbenchService.h"

#include "common/UserError.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QTest>

using namespace results;

namespace {

// The requisition every Lab registers and most calls target. Its last five digits also build the
// patient number in addRequisition.
const QString kReq = u"001-0000000001"_qs;
// The registration day and the default exam date; the day slot registers a requisition on
// kDay.addDays(1) to show that other days are left out.
const QDate kDay(2026, 3, 2);

// A laboratory with one requisition of kDay and a user whose LIB_RESULTADO is given.
struct Lab
{
    TestDatabase database;
    ScriptedDialogs dialogs;
    // Members are initialised in declaration order, so database already exists when session is
    // built from database.db() and dialogs.
    session::Session session{database.db(), dialogs};

    // The flag becomes 'S' or 'N' in LIB_RESULTADO, the right that the requisitionMarks rows
    // switch. RESULTADO is always 'S'. The default is true, unlike Desk in the screen file.
    explicit Lab(bool libResultado = true)
    {
        db().exec(u"insert into senhas (usuario, nome, resultado, lib_resultado) values ('ANA', 'ANA', 'S', :r)"_qs,
                  {{u"r"_qs, libResultado ? u"S"_qs : u"N"_qs}});
        // The SENHAS row is inserted first, so the rights loaded here are the ones it holds.
        session.setUser(u"ANA"_qs, u"ANA"_qs);
        session.loadLaboratory();
        session.loadRights();
        addRequisition(kReq, u"MARIA DA SILVA"_qs);
    }
    data::Db &db() { return database.db(); }

    void addRequisition(const QString &code, const QString &nome, const QDate &date = kDay)
    {
        // The patient number is "0001" plus the code's last five characters: kReq gives "0001" +
        // "00001" = "000100001". Two codes that share those digits get the same patient number.
        db().exec(u"insert into paciente (codigo_int, paciente, nome, d_cadastro) values (:c, :p, :n, :d)"_qs,
                  {{u"c"_qs, code}, {u"p"_qs, u"0001"_qs + code.right(5)}, {u"n"_qs, nome}, {u"d"_qs, date}});
    }
    // Registers one exam of kReq as a RESULTDIA row, with the exam code as its description, plus
    // one RESULT line with CONTROLE 1 and result '99'. Both rows get the same NET. A null dep
    // writes NULL, which the launched rows treat as pending.
    void addExam(const QString &exam, const QVariant &dep, const QDate &date = kDay, const QVariant &net = {})
    {
        db().exec(u"insert into resultdia (codigo_int, c_exame, descricao, data, dep, net) values (:c, :e, :e, :d, :dep, :net)"_qs,
                  {{u"c"_qs, kReq}, {u"e"_qs, exam}, {u"d"_qs, date}, {u"dep"_qs, dep}, {u"net"_qs, net}});
        db().exec(u"insert into result (codigo_int, c_exame, controle, resultado, net) values (:c, :e, 1, '99', :net)"_qs,
                  {{u"c"_qs, kReq}, {u"e"_qs, exam}, {u"net"_qs, net}});
    }
    // Reads one PACIENTE column of kReq. The column name is spliced into the SQL, so callers pass
    // only fixed names from this file.
    QVariant req(const char *column)
    {
        return db().scalar(u"select %1 from paciente where codigo_int = :c"_qs.arg(QString::fromLatin1(column)),
                           {{u"c"_qs, kReq}});
    }
};

} // namespace

// The workbench's marks on a real database: who may move them and what each one writes.
class TestWorkbench : public QObject
{
    Q_OBJECT
private slots:
    // One row per menu entry. It gives whether the user holds LIB_RESULTADO, the PACIENTE column
    // that entry writes, its value before and after, DATA_EMISSAO afterwards, and the refusal
    // text, which is empty when the call must succeed.
    void requisitionMarks_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("right");       // LIB_RESULTADO
        QTest::addColumn<QString>("column");   // the PACIENTE column looked at
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        QTest::addColumn<QVariant>("emission"); // DATA_EMISSAO afterwards (set to 01/01/2020 before)
        QTest::addColumn<QString>("error");
        // Every row starts DATA_EMISSAO at old. A row that expects old proves the entry left the
        // date alone, and only the single release expects today.
        const QDate old(2020, 1, 1);
        const QDate today = QDate::currentDate();
        const QString refused = WorkbenchService::notAuthorised();
        QTest::newRow("Todos Lançados on an empty mark sets P, not X")
            << u"Todos Lançados"_qs << false << u"LANCADO"_qs << QVariant() << QVariant(u"P"_qs) << QVariant(old) << QString();
        QTest::newRow("Todos Lançados turns P into X")
            << u"Todos Lançados"_qs << false << u"LANCADO"_qs << QVariant(u"P"_qs) << QVariant(u"X"_qs) << QVariant(old) << QString();
        QTest::newRow("Todos Lançados turns X into P")
            << u"Todos Lançados"_qs << false << u"LANCADO"_qs << QVariant(u"X"_qs) << QVariant(u"P"_qs) << QVariant(old) << QString();
        QTest::newRow("Liberar Requisição stamps today")
            << u"Liberar Requisição"_qs << true << u"LIBERADO"_qs << QVariant(u"N"_qs) << QVariant(u"S"_qs) << QVariant(today)
            << QString();
        // A refused single release or block leaves LIBERADO as it was (N stays N, S stays S) and
        // returns the notAuthorised text.
        QTest::newRow("Liberar Requisição without the right refused")
            << u"Liberar Requisição"_qs << false << u"LIBERADO"_qs << QVariant(u"N"_qs) << QVariant(u"N"_qs) << QVariant(old)
            << refused;
        QTest::newRow("Bloquear Requisição without the right refused")
            << u"Bloquear Requisição"_qs << false << u"LIBERADO"_qs << QVariant(u"S"_qs) << QVariant(u"S"_qs) << QVariant(old)
            << refused;
        QTest::newRow("Bloquear Requisição")
            << u"Bloquear Requisição"_qs << true << u"LIBERADO"_qs << QVariant(u"S"_qs) << QVariant(u"N"_qs) << QVariant(old)
            << QString();
        // The bulk entries succeed without the right, unlike the single ones, and the bulk release
        // leaves DATA_EMISSAO at old.
        QTest::newRow("Liberar todas without the right, the emission date kept")
            << u"Liberar todas Requisições"_qs << false << u"LIBERADO"_qs << QVariant(u"N"_qs) << QVariant(u"S"_qs)
            << QVariant(old) << QString();
        QTest::newRow("Bloquear todas without the right")
            << u"Bloquear todas Requisições"_qs << false << u"LIBERADO"_qs << QVariant(u"S"_qs) << QVariant(u"N"_qs)
            << QVariant(old) << QString();
        QTest::newRow("Liberar Interface without the right refused")
            << u"Liberar Interface"_qs << false << u"INTERFC"_qs << QVariant(u"N"_qs) << QVariant(u"N"_qs) << QVariant(old)
            << refused;
        QTest::newRow("Liberar Interface")
            << u"Liberar Interface"_qs << true << u"INTERFC"_qs << QVariant(u"N"_qs) << QVariant(u"S"_qs) << QVariant(old)
            << QString();
        QTest::newRow("Bloquear todas Interface without the right")
            << u"Bloquear todas Interface"_qs << false << u"INTERFC"_qs << QVariant(u"S"_qs) << QVariant(u"N"_qs)
            << QVariant(old) << QString();
        // The expected value is an empty text, not a null QVariant, so clearing must write ''
        // rather than NULL.
        QTest::newRow("Desmarcar Impressão")
            << u"Desmarcar Impressão"_qs << false << u"IMPRESSO"_qs << QVariant(u"S"_qs) << QVariant(u""_qs) << QVariant(old)
            << QString();
    }
    void requisitionMarks()
    {
        QFETCH(QString, entry);
        QFETCH(bool, right);
        QFETCH(QString, column);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        QFETCH(QVariant, emission);
        QFETCH(QString, error);
        Lab lab(right);
        // column comes from this table, not from user text
        lab.db().exec(u"update paciente set %1 = :v, data_emissao = '2020-01-01'"_qs.arg(column), {{u"v"_qs, before}});
        WorkbenchService service(lab.session);
        // The entry text picks the service call. The bulk calls take a one-element list of kReq.
        const QString got = errorOf([&] {
            if (entry == u"Todos Lançados") service.toggleLaunched(kReq);
            else if (entry == u"Liberar Requisição") service.setReleased(kReq, true);
            else if (entry == u"Bloquear Requisição") service.setReleased(kReq, false);
            else if (entry == u"Liberar todas Requisições") service.setAllReleased({kReq}, true);
            else if (entry == u"Bloquear todas Requisições") service.setAllReleased({kReq}, false);
            else if (entry == u"Liberar Interface") service.setInterface(kReq, true);
            else if (entry == u"Bloquear todas Interface") service.setAllInterface({kReq}, false);
            else if (entry == u"Desmarcar Impressão") service.clearPrinted({kReq});
        });
        QCOMPARE(got, error);
        QCOMPARE(lab.req(column.toLatin1().constData()), after);
        // Both sides are compared as QDate, so the stamp is checked by day.
        QCOMPARE(lab.req("DATA_EMISSAO").toDate(), emission.toDate());
    }

    // "Lançados": a requisition is launched when none of its exams of the day is pending.
    void launched_data()
    {
        // A plain entry becomes an exam of kDay with that DEP. A QDate entry becomes an exam with
        // DEP 'P' on that other date.
        QTest::addColumn<QVariantList>("deps"); // DEP of the exams of the day; a date: an exam of another day
        QTest::addColumn<QString>("lancado");
        QTest::newRow("every exam released") << QVariantList{u"X"_qs, u"X"_qs} << u"X"_qs;
        QTest::newRow("one exam pending keeps the mark") << QVariantList{u"X"_qs, u"P"_qs} << u"P"_qs;
        QTest::newRow("an exam without a mark counts as pending") << QVariantList{u"X"_qs, QVariant()} << u"P"_qs;
        // The one exam is dated 2026-03-01, so kDay has none pending and the mark becomes X even
        // though that exam's DEP is 'P'.
        QTest::newRow("no exam that day: launched") << QVariantList{QVariant(QDate(2026, 3, 1))} << u"X"_qs;
    }
    void launched()
    {
        QFETCH(QVariantList, deps);
        QFETCH(QString, lancado);
        Lab lab;
        // LANCADO starts at 'P', so a row expecting 'P' shows the mark was kept rather than never
        // set.
        lab.db().exec(u"update paciente set lancado = 'P'"_qs);
        for (int i = 0; i < deps.size(); ++i) {
            const QVariant &d = deps.at(i);
            // Exams are named E0, E1, … by position, so two deps never collide on C_EXAME.
            if (d.typeId() == QMetaType::QDate)
                lab.addExam(u"E%1"_qs.arg(i), u"P"_qs, d.toDate());
            else
                lab.addExam(u"E%1"_qs.arg(i), d);
        }
        WorkbenchService(lab.session).markLaunched(kDay, {kReq});
        QCOMPARE(lab.req("LANCADO").toString(), lancado);
    }

    // "Corrigir Laudo": the exam's lines start again, blank, from its definition.
    void correctReport_data()
    {
        // The number of DEFINE lines given to GLI. Zero shows that the old '99' line is removed
        // even when nothing replaces it.
        QTest::addColumn<int>("definitions");
        QTest::newRow("two definition lines") << 2;
        QTest::newRow("no definition line: none left, pending") << 0;
    }
    void correctReport()
    {
        QFETCH(int, definitions);
        Lab lab;
        lab.db().exec(u"insert into exame (c_exame, nome, ativo) values ('GLI', 'GLICOSE', 'S')"_qs);
        // Definitions are inserted from the highest down, with CONTROLE i*10 (20, then 10). The
        // expected lines come out as 1 "LINHA 1" and 2 "LINHA 2", so the service follows DEFINE's
        // CONTROLE order and renumbers from 1, not in insertion order.
        for (int i = definitions; i >= 1; --i)
            lab.db().exec(u"insert into define (c_exame, controle, texto, define, unidade) values ('GLI', :n, :t, 'NEG', 'mg/dL')"_qs,
                          {{u"n"_qs, i * 10}, {u"t"_qs, u"LINHA %1"_qs.arg(i)}});
        // The exam starts released (DEP 'X') with a '99' line, so the later checks show both the
        // line replaced and the release undone.
        lab.addExam(u"GLI"_qs, u"X"_qs);
        WorkbenchService(lab.session).correctReport(kReq, u"GLI"_qs);
        const data::Rows lines = lab.db().query(
            u"select controle, texto, resultado, lab, extenso, unidade from result where codigo_int = :c order by controle"_qs,
            {{u"c"_qs, kReq}});
        // With two definitions the single line from addExam becomes two; with none it becomes
        // zero.
        QCOMPARE(lines.size(), definitions);
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines.value(i, u"CONTROLE"_qs).toInt(), i + 1);
            QCOMPARE(lines.text(i, u"TEXTO"_qs), u"LINHA %1"_qs.arg(i + 1));
            QCOMPARE(lines.value(i, u"RESULTADO"_qs), QVariant()); // blank, not the default result
            QCOMPARE(lines.text(i, u"LAB"_qs), u"CT"_qs);
            QCOMPARE(lines.text(i, u"EXTENSO"_qs), u"GLICOSE"_qs);
            QCOMPARE(lines.text(i, u"UNIDADE"_qs), u"mg/dL"_qs);
        }
        // DEP goes back to 'P' in both rows, including the one where no line is left.
        QCOMPARE(lab.db().scalar(u"select dep from resultdia where codigo_int = :c"_qs, {{u"c"_qs, kReq}}).toString(), u"P"_qs);
    }

    // "Liberar Resultado" marks the exam for the partial print and clears the mark again.
    void examRelease_data()
    {
        QTest::addColumn<QVariant>("net");
        QTest::addColumn<QString>("dep");
        QTest::addColumn<QString>("netAfter");
        QTest::addColumn<QString>("depAfter");
        // NET null and DEP 'P' become NET 'X' and DEP 'X': marked and released in one call.
        QTest::newRow("unmarked: marked and released") << QVariant() << u"P"_qs << u"X"_qs << u"X"_qs;
        // NET 'X' becomes empty and DEP stays 'X', so a second toggle clears only the mark and
        // does not block the exam again.
        QTest::newRow("marked: only the mark cleared") << QVariant(u"X"_qs) << u"X"_qs << QString() << u"X"_qs;
    }
    void examRelease()
    {
        QFETCH(QVariant, net);
        QFETCH(QString, dep);
        QFETCH(QString, netAfter);
        QFETCH(QString, depAfter);
        Lab lab;
        lab.addExam(u"GLI"_qs, dep, kDay, net);
        WorkbenchService(lab.session).toggleExamRelease(kReq, u"GLI"_qs);
        const data::Rows exam = lab.db().query(u"select net, dep from resultdia"_qs);
        QCOMPARE(exam.text(0, u"NET"_qs), netAfter);
        QCOMPARE(exam.text(0, u"DEP"_qs), depAfter);
        // The RESULT line's NET must follow RESULTDIA's.
        QCOMPARE(lab.db().scalar(u"select net from result"_qs).toString(), netAfter);
    }

    // The day by exam: the patient's name from the first requisition of that patient number
    // (empty, and first, when there is none), the first line's text and the first result
    // typed, skipping blank lines.
    void patientsOfExam()
    {
        Lab lab;
        data::Db &db = lab.db();
        // A second requisition of MARIA (same patient number), and one whose number has no
        // requisition at all.
        db.exec(u"insert into paciente (codigo_int, paciente, nome, d_cadastro) values ('001-0000000009', :p, 'MARIA DA SILVA', :d)"_qs,
                {{u"p"_qs, lab.req("PACIENTE")}, {u"d"_qs, kDay}});
        for (const auto &[code, paciente] : {std::pair{u"001-0000000001"_qs, lab.req("PACIENTE").toString()},
                                              std::pair{u"001-0000000008"_qs, u"SEMCADASTRO"_qs}}) {
            db.exec(u"insert into resultdia (codigo_int, paciente, c_exame, descricao, data, dep) values (:c, :p, 'GLI', 'GLICOSE', :d, 'P')"_qs,
                    {{u"c"_qs, code}, {u"p"_qs, paciente}, {u"d"_qs, kDay}});
            db.exec(u"insert into result (codigo_int, c_exame, controle, texto, resultado) values (:c, 'GLI', 2, 'SEGUNDA', '99')"_qs,
                    {{u"c"_qs, code}});
            db.exec(u"insert into result (codigo_int, c_exame, controle, texto, resultado) values (:c, 'GLI', 1, 'PRIMEIRA', '  ')"_qs,
                    {{u"c"_qs, code}});
        }
        WorkbenchService service(lab.session);
        const data::Rows exams = service.examsOfDay(kDay);
        QCOMPARE(exams.size(), 1);
        // VEXAME counts GLI's two RESULTDIA rows of the day.
        QCOMPARE(exams.value(0, u"VEXAME"_qs).toInt(), 2);
        const data::Rows rows = service.patientsOfExam(kDay, u"GLI"_qs);
        QCOMPARE(rows.size(), 2);
        // The unregistered number gives an empty name and sorts before MARIA.
        QCOMPARE(rows.text(0, u"NOME"_qs), QString());
        QCOMPARE(rows.text(1, u"NOME"_qs), u"MARIA DA SILVA"_qs);
        QCOMPARE(rows.text(1, u"TEXTO"_qs), u"PRIMEIRA"_qs);
        QCOMPARE(rows.text(1, u"RESULTADO"_qs), u"99"_qs);
        QCOMPARE(rows.text(1, u"LANCADO"_qs), u"P"_qs);
    }

    // The day's list: one row a requisition of that day, in the order a title click asks,
    // an unknown column ordering by code; no date refused.
    void day_data()
    {
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("names");
        // Codes 01, 02 and 03 belong to MARIA, BRUNO and ANA, so code order is the reverse of name
        // order.
        QTest::newRow("by name ascending") << u"NOME"_qs << true << QStringList{u"ANA"_qs, u"BRUNO"_qs, u"MARIA DA SILVA"_qs};
        QTest::newRow("by name descending") << u"NOME"_qs << false << QStringList{u"MARIA DA SILVA"_qs, u"BRUNO"_qs, u"ANA"_qs};
        QTest::newRow("by code") << u"CODIGO_INT"_qs << true << QStringList{u"MARIA DA SILVA"_qs, u"BRUNO"_qs, u"ANA"_qs};
        // Text that is not a known column, here holding SQL, falls back to code order and does not
        // fail.
        QTest::newRow("a column not in the list orders by code")
            << u"NOME; drop table paciente"_qs << true << QStringList{u"MARIA DA SILVA"_qs, u"BRUNO"_qs, u"ANA"_qs};
    }
    void day()
    {
        QFETCH(QString, orderBy);
        QFETCH(bool, ascending);
        QFETCH(QStringList, names);
        Lab lab;
        lab.addRequisition(u"001-0000000002"_qs, u"BRUNO"_qs);
        lab.addRequisition(u"001-0000000003"_qs, u"ANA"_qs);
        // The requisition of kDay+1 never appears in any row's names.
        lab.addRequisition(u"001-0000000004"_qs, u"OUTRO DIA"_qs, kDay.addDays(1));
        WorkbenchService service(lab.session);
        const data::Rows rows = service.day(kDay, orderBy, ascending);
        QStringList got;
        for (int i = 0; i < rows.size(); ++i)
            got << rows.text(i, u"NOME"_qs);
        QCOMPARE(got, names);
        // day is called with the date alone, so the order arguments take their defaults. An
        // invalid QDate is refused with noDate.
        QCOMPARE(errorOf([&] { service.day(QDate()); }), WorkbenchService::noDate());
    }
};

QTEST_GUILESS_MAIN(TestWorkbench)
#include "tst_workbench.moc"

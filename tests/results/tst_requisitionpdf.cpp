/*
 * Checks that RequisitionPdf writes a requisition's report to a PDF file for sending. Each data
 * row builds a fresh Lab: a test database, scripted dialogs, a session and a temporary folder
 * holding the installed templates. The test then calls write on a path under a new temporary
 * folder. It compares the returned flag, the last dialog text, whether the file exists, and which
 * texts the extracted PDF text holds or lacks. In the fixture, session.loadLaboratory is called
 * last, after the laboratory row has been updated.
 */
#include "PdfText.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "results/RequisitionPdf.h"

#include "data/Db.h"
#include "reports/TemplateInstaller.h"
#include "session/Session.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace results;

namespace {

const QString kReq = u"001-0000000007"_qs;

// A released requisition with a released exam and a pending one, the shipped templates and
// an active signature; the laboratory prints unsigned reports on paper.
struct Lab
{
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};
    QTemporaryDir folder;

    // A null relatorios points the laboratory at the templates just installed in folder; any other
    // value is stored as given, which is how the missing-folder row reaches the notPrepared
    // message.
    explicit Lab(const QString &relatorios)
    {
        data::Db &db = database.db();
        const QString templates = folder.path() + u"/modelos/"_qs;
        reports::installTemplates({templates});
        // The signature's description is one of the texts the first data row expects in the PDF;
        // its file column is left empty.
        db.exec(u"insert into assinatura (descricao, arquivo, ativo) values ('DRA. HELENA ASSINANTE', '', 'S')"_qs);
        db.exec(u"update laborato set relatorios = :r, ordem = 'CADASTRO', usar_assinatura = '.', "
                u"resp1 = 'Dr. Responsavel Sem Assinatura'"_qs,
                {{u"r"_qs, relatorios.isNull() ? templates : relatorios}});
        db.exec(u"insert into paciente (codigo_int, paciente, nome, liberado, pago, lancado) "
                u"values (:c, '000100007', 'JOANA PDF', 'S', 'SIM', 'X')"_qs,
                {{u"c"_qs, kReq}});
        // GLI is marked 'X' and PEN 'P'. The first row expects GLICOSE in the PDF and PENDENTE
        // absent, so this mark decides which exam is printed.
        addExam(u"GLI"_qs, u"GLICOSE"_qs, u"X"_qs, u"98"_qs);
        addExam(u"PEN"_qs, u"PENDENTE"_qs, u"P"_qs, u"77"_qs);
        session.loadLaboratory();
    }
    // Adds one exam to kReq in resultdia with the given dep mark, and its single result line with
    // controle 1 holding the value.
    void addExam(const QString &exam, const QString &name, const QString &dep, const QString &result)
    {
        data::Db &db = database.db();
        db.exec(u"insert into resultdia (codigo_int, c_exame, descricao, dep) values (:c, :e, :n, :d)"_qs,
                {{u"c"_qs, kReq}, {u"e"_qs, exam}, {u"n"_qs, name}, {u"d"_qs, dep}});
        db.exec(u"insert into result (codigo_int, c_exame, controle, resultado, ordem) "
                u"values (:c, :e, 1, :r, '0')"_qs,
                {{u"c"_qs, kReq}, {u"e"_qs, exam}, {u"r"_qs, result}});
    }
};

} // namespace

// The report written to a file for sending: always the signed template, pending exams
// left out, and a template folder without the template told in the user's words.
class TestRequisitionPdf : public QObject
{
    Q_OBJECT
private slots:
    void write_data()
    {
        QTest::addColumn<QString>("relatorios");    // null: the installed templates
        QTest::addColumn<QString>("subfolder");     // where the PDF goes, under a new folder
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("shown");     // texts the PDF holds
        QTest::addColumn<QStringList>("absent");    // texts it must not hold
        QTest::addColumn<QString>("message");
        QTest::newRow("signed although paper is unsigned, pending exam out")
            << QString() << u"email"_qs << true << QStringList{u"JOANA PDF"_qs, u"GLICOSE"_qs, u"DRA. HELENA ASSINANTE"_qs}
            << QStringList{u"PENDENTE"_qs} << QString();
        QTest::newRow("missing folder is created")
            << QString() << u"whatsapp/novo"_qs << true << QStringList{u"GLICOSE"_qs} << QStringList{} << QString();
        QTest::newRow("template folder without templates")
            << u"/nao/existe/"_qs << u"email"_qs << false << QStringList{} << QStringList{} << RequisitionPdf::notPrepared();
    }
    void write()
    {
        QFETCH(QString, relatorios);
        QFETCH(QString, subfolder);
        QFETCH(bool, written);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        QFETCH(QString, message);
        Lab lab(relatorios);
        QTemporaryDir out;
        // Example: for the subfolder "whatsapp/novo" the path is
        // <out>/whatsapp/novo/resultados-001-0000000007.pdf. Neither folder exists yet, so a true
        // result also means write created them.
        const QString pdf = out.path() + u"/"_qs + subfolder + u"/resultados-"_qs + kReq + u".pdf"_qs;
        QCOMPARE(RequisitionPdf(lab.session).write(kReq, pdf), written);
        // On success no dialog text is expected; with a template folder that has no templates, the
        // text is notPrepared().
        QCOMPARE(lab.dialogs.lastText(), message);
        QCOMPARE(QFileInfo::exists(pdf), written);
        // pdfText is also called when nothing was written; in that row both text lists are empty,
        // so its result goes unchecked.
        const QString text = pdfText(pdf);
        for (const QString &t : shown)
            QVERIFY2(text.contains(t), qPrintable(t + u" not in:\n"_qs + text));
        for (const QString &t : absent)
            QVERIFY2(!text.contains(t), qPrintable(t));
        // Writing for sending must leave the requisition's printed mark empty and add no row to
        // logs, whichever row ran.
        QCOMPARE(lab.database.db().scalar(u"select impresso from paciente"_qs).toString(), QString());
        QCOMPARE(lab.database.db().scalar(u"select count(*) from logs"_qs).toInt(), 0);
    }
};

QTEST_MAIN(TestRequisitionPdf)
#include "tst_requisitionpdf.moc"

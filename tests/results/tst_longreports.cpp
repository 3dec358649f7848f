/*
 * Drives the long-report screen over a one-exam requisition whose stored text and catalog model
 * text are chosen per test. gabarito checks that the "Gabarito" button fills in the model only
 * over an empty box, storing it at once, and how that affects "Imprimir Laudo" before and after
 * "Gravar". print checks that printing asks first and does nothing on No. On Yes it stores the box
 * and previews the template chosen by the signature setting, with e-mail offered only when the
 * screen is opened by requisition.
 */
#include "ScreenTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "results/ui/FrmLongos.h"

#include "data/Db.h"
#include "session/Session.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace results;

namespace {

// Requisition code used by the fixture's rows, by stored() and by every screen opened here.
const QString kReq = u"001-0000000001"_qs;

// A requisition with the exam "USG" whose catalog row may hold a model text.
struct Lab
{
    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session{database.db(), dialogs};

    // Either argument may be a null QVariant, which leaves the exam's model or the stored long
    // text empty.
    Lab(const QVariant &stored, const QVariant &model)
    {
        data::Db &db = database.db();
        session.loadLaboratory();
        db.exec(u"insert into exame (c_exame, nome, longo) values ('USG', 'ULTRASSOM', :m)"_qs, {{u"m"_qs, model}});
        db.exec(u"insert into paciente (codigo_int, nome, email) values (:c, 'MARIA', 'maria@exemplo.com.br')"_qs,
                {{u"c"_qs, kReq}});
        db.exec(u"insert into resultdia (codigo_int, c_exame, descricao, longo) values (:c, 'USG', 'ULTRASSOM', :l)"_qs,
                {{u"c"_qs, kReq}, {u"l"_qs, stored}});
    }
    // Reads the requisition's stored long text. The tests compare it with an empty QString when
    // nothing was stored.
    QString stored()
    {
        return data::Rows::textOf(database.db().scalar(u"select longo from resultdia where codigo_int = :c"_qs,
                                                       {{u"c"_qs, kReq}}));
    }
};

} // namespace

// The long report screen: the model never over a written text, printing only what was stored.
class TestLongReports : public QObject
{
    Q_OBJECT
private slots:
    // Four rows. Only when the box is empty and the exam has a model is the model both shown and
    // stored. In that row printing stays disabled until "Gravar".
    void gabarito_data()
    {
        QTest::addColumn<QVariant>("stored");   // RESULTDIA.LONGO when the screen opens
        QTest::addColumn<QString>("typed");     // typed before "Gabarito", not stored
        QTest::addColumn<QVariant>("model");    // EXAME.LONGO
        QTest::addColumn<QString>("text");      // in the box afterwards
        QTest::addColumn<QString>("after");     // RESULTDIA.LONGO afterwards
        QTest::addColumn<bool>("printable");    // "Imprimir Laudo" enabled
        const QVariant model(u"FÍGADO DE DIMENSÕES NORMAIS."_qs);
        QTest::newRow("a stored text is kept and may be printed")
            << QVariant(u"LAUDO DA DRA."_qs) << QString() << model << u"LAUDO DA DRA."_qs << u"LAUDO DA DRA."_qs << true;
        QTest::newRow("a typed text, not stored yet, is kept")
            << QVariant() << u"DIGITADO"_qs << model << u"DIGITADO"_qs << QString() << true;
        QTest::newRow("an empty text takes the model, stored; printing waits for Gravar")
            << QVariant() << QString() << model << model.toString() << model.toString() << false;
        QTest::newRow("an exam without a model gives an empty text")
            << QVariant() << QString() << QVariant() << QString() << QString() << false;
    }
    void gabarito()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, typed);
        QFETCH(QVariant, model);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(bool, printable);
        Lab lab(stored, model);
        FrmLongos screen(lab.session, FrmLongos::Opener::ByRequisition, kReq, u"USG"_qs);
        auto *box = child<QPlainTextEdit>(&screen, "edLongo");
        auto *print = child<QPushButton>(&screen, "btnImprimir");
        // Printing is enabled when the screen opens, whatever is stored.
        QVERIFY(print->isEnabled());
        if (!typed.isEmpty())
            box->setPlainText(typed);
        child<QPushButton>(&screen, "btnGabarito")->click();
        QCOMPARE(box->toPlainText(), text);
        QCOMPARE(lab.stored(), after);
        QCOMPARE(print->isEnabled(), printable);
        QVERIFY(child<QPushButton>(&screen, "btnGravar")->isEnabled());
        // In every row, an edit followed by "Gravar" stores the box's text and enables printing
        // again.
        box->setPlainText(text + u" EDITADO"_qs);
        child<QPushButton>(&screen, "btnGravar")->click();
        QVERIFY(print->isEnabled());
        QCOMPARE(lab.stored(), text + u" EDITADO"_qs);
    }

    // "Imprimir Laudo" asks, stores the box and previews the template of the signature
    // setting with its two datasets; only the per-requisition screen offers e-mail.
    void print_data()
    {
        QTest::addColumn<int>("opener");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("email");
        QTest::newRow("FrmLongos unsigned") << int(FrmLongos::Opener::ByRequisition) << u"."_qs << u"frlongo.fr3"_qs << true;
        QTest::newRow("FrmLongosEx signed") << int(FrmLongos::Opener::ByExam) << u"X"_qs << u"frlongo_ass.fr3"_qs << false;
    }
    void print()
    {
        QFETCH(int, opener);
        QFETCH(QString, signature);
        QFETCH(QString, file);
        QFETCH(bool, email);
        Lab lab{QVariant(), QVariant()};
        lab.database.db().exec(u"update laborato set usar_assinatura = :u"_qs, {{u"u"_qs, signature}});
        FrmLongos screen(lab.session, FrmLongos::Opener(opener), kReq, u"USG"_qs);
        child<QPlainTextEdit>(&screen, "edLongo")->setPlainText(u"TEXTO NOVO"_qs);
        // Answering No to the question must neither preview anything nor store the typed text.
        lab.dialogs.answer(false);
        screen.print();
        QCOMPARE(lab.dialogs.previews.size(), 0);
        QCOMPARE(lab.stored(), QString());
        lab.dialogs.answer(true);
        screen.print();
        // The same question is asked once for each print call, the refused one and the accepted
        // one.
        QCOMPARE(lab.dialogs.texts(), (QStringList{u"Imprimir somente este Laudo ?"_qs, u"Imprimir somente este Laudo ?"_qs}));
        QCOMPARE(lab.dialogs.previews.size(), 1);
        const reports::PrintJob &job = lab.dialogs.previews.first();
        // The unsigned setting uses frlongo.fr3 and the signed one uses frlongo_ass.fr3.
        QCOMPARE(QFileInfo(job.templatePath).fileName(), file);
        // The preview carries exactly these three datasets, and Longo_result holds the box's text
        // as it was stored.
        QCOMPARE(QStringList(job.datasets.keys()), (QStringList{u"FrAssina"_qs, u"Longo_result"_qs, u"longoLab"_qs}));
        QCOMPARE(job.datasets.value(u"Longo_result"_qs).text(0, u"LONGO"_qs), u"TEXTO NOVO"_qs);
        QCOMPARE(job.rangePictureDataset, QString());
        QCOMPARE(job.offerEmail, email);
    }
};

QTEST_MAIN(TestLongReports)
#include "tst_longreports.moc"

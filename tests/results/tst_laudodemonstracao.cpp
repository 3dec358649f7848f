/*
 * Builds a demonstration laboratory day in a throwaway database and prints its requisition through
 * the real report path. DemoDay installs the templates, draws and saves a logo and a signature,
 * fills the laboratory row, loads the catalog and the session, orders five exams, types and
 * computes the results and leaves TSH pending. requisitionReport checks the dataset's exam list
 * and the laid-out texts, then writes a PDF, unsigned or signed. headingLines sends every kind of
 * result print through the scripted dialogs and checks that each hemogram heading prints once, in
 * bold, right above its first line.
 */
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "results/FormulaService.h"
#include "results/ReportPrinting.h"

#include "catalog/DemoCatalog.h"
#include "common/UserError.h"
#include "data/Db.h"
#include "reception/OrderingService.h"
#include "reports/ReportBuilder.h"
#include "reports/TemplateInstaller.h"
#include "reports/engine/Layout.h"
#include "reports/engine/PdfExport.h"
#include "session/Session.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace results;

namespace {

// Requisition code shared by the fixture and every test; each query and print here is filtered by
// it.
const QString kReq = u"001-0000000123"_qs;

// qFatal stops the whole test process when an image cannot be saved, so no later step runs with a
// laboratory row that points at a missing file.
#define QVERIFY_LOGO(saved) \
    if (!(saved))           \
        qFatal("could not write the demonstration logo")

// The demonstration laboratory's mark: a drop over a test tube's outline, in the
// laboratory's teal, with its initials.
// A signature as a pen leaves it, for the signed variants.
QImage drawSignature()
{
    // Transparent ARGB background, so only the pen strokes show once the image is placed on the
    // report.
    QImage image(600, 140, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 40, 120), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath pen;
    pen.moveTo(30, 100);
    // Six joined cubic curves from x 30 to x 570 make the handwriting, and the straight line below
    // underlines it.
    pen.cubicTo(60, 10, 90, 10, 95, 95);
    pen.cubicTo(110, 40, 150, 40, 160, 90);
    pen.cubicTo(190, 60, 220, 120, 250, 70);
    pen.cubicTo(280, 20, 300, 110, 340, 80);
    pen.cubicTo(380, 50, 400, 100, 440, 75);
    pen.cubicTo(480, 50, 520, 95, 570, 60);
    p.drawPath(pen);
    p.drawLine(QPointF(60, 120), QPointF(520, 112));
    return image;
}

// A teal rounded square on the left holding a white drop with a teal circle inside it, and the
// bold initials centred in the right half of the 480 by 240 image.
QImage drawLogo()
{
    QImage image(480, 240, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor teal(0, 118, 128);
    p.setBrush(teal);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(10, 10, 220, 220), 40, 40);
    QPainterPath drop;
    drop.moveTo(120, 40);
    drop.cubicTo(120, 40, 190, 120, 190, 150);
    // The arc's rectangle is centred at (120, 150) with radius 70. Starting at 0 degrees (190,
    // 150) and sweeping -180 degrees, it runs clockwise on screen through the bottom point (120,
    // 220) to (50, 150), which rounds the drop's base before the last curve closes it at the tip.
    drop.arcTo(QRectF(50, 80, 140, 140), 0, -180);
    drop.cubicTo(50, 120, 120, 40, 120, 40);
    p.setBrush(Qt::white);
    p.drawPath(drop);
    p.setBrush(teal);
    // The teal circle is drawn over the white drop after the brush is switched back, so the drop
    // shows as a white ring around it.
    p.drawEllipse(QPointF(120, 155), 30, 30);
    p.setPen(teal);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(120);
    p.setFont(font);
    p.drawText(QRectF(240, 10, 240, 220), Qt::AlignCenter, QStringLiteral("LD"));
    return image;
}

// The demonstration laboratory with one requisition ordered at the reception, its results
// typed (two out of range) and computed, released and paid; the thyroid exam still pending.
struct DemoDay
{
    TestDatabase database;
    ScriptedDialogs dialogs;
    // Members are built in declaration order, so the session is created only after the database
    // and the dialogs it is given.
    session::Session session{database.db(), dialogs};
    // The temporary folder lives as long as the fixture, so the template, logo and signature paths
    // stored in the database stay valid through the whole test.
    QTemporaryDir folder;

    DemoDay()
    {
        data::Db &db = database.db();
        db.exec(u"insert into senhas (usuario, nome, cadastro, resultado, lib_resultado) "
                u"values ('ANA', 'ANA LÚCIA MENDES', 'S', 'S', 'S')"_qs);
        // The templates are installed under the fixture's own folder, and the laboratory row
        // points relatorios at it, so prints read only these copies.
        const QString templates = folder.path() + u"/RELCOLOR/FULL/"_qs;
        reports::installTemplates({templates});
        const QString logo = folder.path() + u"/logo.png"_qs;
        QVERIFY_LOGO(drawLogo().save(logo));
        const QString signature = folder.path() + u"/assinatura.png"_qs;
        QVERIFY_LOGO(drawSignature().save(signature));
        // The signature row is active ('S') and names the file just saved. Its description is the
        // text the signed variant expects under the signature line.
        db.exec(u"insert into assinatura (descricao, arquivo, ativo) values ('DRA. HELENA P. VASCONCELOS - CRF 23.456', :a, 'S')"_qs,
                {{u"a"_qs, signature}});
        // The row starts unsigned ('.'). The tests switch usar_assinatura afterwards to choose
        // which name is printed under the signature line.
        db.exec(u"update laborato set relatorios = :r, titulo1 = 'LABORATÓRIO DEMONSTRAÇÃO DE ANÁLISES CLÍNICAS', "
                u"titulo2 = 'Responsável técnica: Dra. Helena Prado Vasconcelos - CRF-SP 23.456', "
                u"endereco = 'Rua Visconde de Inhaúma, 1200 - Centro - Ribeirão Preto - SP - CEP 14010-100', "
                u"telefone = 'Fone: (16) 3610-2200 - WhatsApp: (16) 99120-2200', "
                u"cabecalho = 'X', usar_logomarca = 'X', logomarca = :logo, usar_assinatura = '.', "
                u"frase = 'Resultados liberados após conferência técnica. Interpretar junto aos dados clínicos.', "
                u"resp1 = 'Dra. Helena Prado Vasconcelos', crf1 = 'CRF-SP 23.456', cnes = '2081234', "
                u"ordem = 'CADASTRO', codnet = '0001'"_qs,
                {{u"r"_qs, templates}, {u"logo"_qs, logo}});
        // The catalog goes in after the laboratory row is filled and before the session reads the
        // laboratory and the user's rights.
        catalog::DemoCatalog::load(db);
        session.setUser(u"ANA"_qs, u"ANA LÚCIA MENDES"_qs);
        // loadLaboratory reads the row updated above, and loadRights comes after setUser, whose
        // user it checks.
        session.loadLaboratory();
        session.loadRights();
        db.exec(u"insert into paciente (codigo_int, paciente, c_paciente, lab, nome, data_nasc, idade, sexo, idt, "
                u"no_medico, crm, d_conv, c_conv, d_cadastro, horario, no_usuario, data_emissao, liberado, pago, "
                u"lancado, codnet) values (:c, '000100123', '0000000123', '001', 'MARIA APARECIDA DOS SANTOS', "
                u"'1979-08-14', '46 A', 'F', '123.456.789-09', 'ANA PAULA FERREIRA', '52341', 'PARTICULAR', '1', "
                u"'2026-03-02', '07:42', 'ANA', '2026-03-03', 'S', null, 'X', '0001')"_qs,
                {{u"c"_qs, kReq}});
        // The result updates below match rows by exam and texto, so they change nothing unless
        // ordering has added those rows for the requisition.
        reception::OrderingService ordering(session);
        for (const char *exam : {"HEMO", "GLI", "COL", "CRE", "TSH"})
            ordering.addExam(kReq, QString::fromLatin1(exam));
        // Values are kept as typed at the screen, with a comma for decimals and a dot for
        // thousands, for example "7.800" leukocytes.
        const QList<std::tuple<const char *, const char *, const char *>> typed{
            {"HEMO", "Hemácias", "4,52"},        {"HEMO", "Hemoglobina", "13,4"},  {"HEMO", "Hematócrito", "40,1"},
            {"HEMO", "RDW", "13,2"},             {"HEMO", "Leucócitos", "7.800"},  {"HEMO", "Bastonetes", "2"},
            {"HEMO", "Segmentados", "58"},       {"HEMO", "Eosinófilos", "3"},     {"HEMO", "Basófilos", "1"},
            {"HEMO", "Linfócitos", "30"},        {"HEMO", "Monócitos", "6"},       {"HEMO", "Plaquetas", "248.000"},
            {"GLI", "Glicose", "112"},           {"COL", "Colesterol total", "214"}, {"COL", "HDL colesterol", "52"},
            {"COL", "Triglicerídeos", "138"},    {"CRE", "Creatinina", "0,82"}};
        for (const auto &[exam, texto, value] : typed)
            db.exec(u"update result set resultado = :v where codigo_int = :c and c_exame = :e and texto = :t"_qs,
                    {{u"v"_qs, QString::fromUtf8(value)}, {u"c"_qs, kReq}, {u"e"_qs, QString::fromLatin1(exam)},
                     {u"t"_qs, QString::fromUtf8(texto)}});
        // The formulas run only for HEMO and COL, the two exams whose computed lines are filled in
        // from the typed ones.
        for (const char *exam : {"HEMO", "COL"})
            FormulaService(session).run(kReq, QString::fromLatin1(exam), FormulaRules::ResultScreen);
        // Every exam is marked 'X' first and TSH is set to 'P' afterwards. In the reverse order
        // TSH would be overwritten and printed.
        db.exec(u"update resultdia set dep = 'X' where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
        db.exec(u"update paciente set pago = 'SIM' where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
        db.exec(u"update resultdia set dep = 'P' where codigo_int = :c and c_exame = 'TSH'"_qs, {{u"c"_qs, kReq}});
    }
};

} // namespace

// One requisition of the demonstration laboratory printed as the laboratory prints it: kept
// as laudo-demonstracao.pdf in KESTROVA_PRINT_DIR when that is set, to be looked at.
class TestLaudoDemonstracao : public QObject
{
    Q_OBJECT
private slots:
    // Two rows: '.' prints the responsible technician from resp1, and 'X' prints the active
    // signature's description, each into its own PDF.
    void requisitionReport_data()
    {
        QTest::addColumn<QString>("usarAssinatura");
        QTest::addColumn<QString>("signedBy");   // the name under the signature line
        QTest::addColumn<QString>("pdf");
        QTest::newRow("unsigned: the responsible technician") << u"."_qs << u"Dra. Helena Prado Vasconcelos"_qs << u"laudo-demonstracao.pdf"_qs;
        QTest::newRow("signed: the signature in use") << u"X"_qs << u"DRA. HELENA P. VASCONCELOS - CRF 23.456"_qs
                                                     << u"laudo-demonstracao-assinado.pdf"_qs;
    }
    void requisitionReport()
    {
        QFETCH(QString, usarAssinatura);
        QFETCH(QString, signedBy);
        QFETCH(QString, pdf);
        // A UserError raised while building or printing becomes a test failure carrying the
        // message the user would have seen.
        try {
            print(usarAssinatura, signedBy, pdf);
        } catch (const common::UserError &e) {
            QFAIL(qPrintable(e.text()));
        }
    }

    // Heading lines (no value to type) print once each, in bold, right above the lines they
    // head, in every print of result rows: one requisition, the exam choice, the day and one
    // exam from either result-entry screen.
    void headingLines_data()
    {
        // Five prints times two signature settings give ten rows, so both templates are checked
        // for the heading rule.
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("usarAssinatura");
        for (const QString &signature : {u"."_qs, u"X"_qs}) {
            const QString variant = signature == u"X" ? u" (signed)"_qs : u" (unsigned)"_qs;
            for (const QString &print : {u"requisition"_qs, u"exam choice"_qs, u"day"_qs, u"one exam"_qs,
                                         u"one exam by exam"_qs})
                QTest::newRow(qPrintable(print + variant)) << print << signature;
        }
    }
    void headingLines()
    {
        QFETCH(QString, print);
        QFETCH(QString, usarAssinatura);
        DemoDay day;
        data::Db &db = day.database.db();
        // The session caches the laboratory row, so it is reloaded after the update for the new
        // signature setting to take effect.
        db.exec(u"update laborato set usar_assinatura = :u"_qs, {{u"u"_qs, usarAssinatura}});
        day.session.loadLaboratory();
        // Every question the print asks is answered Yes, so each print goes straight to a preview.
        day.dialogs.answer(true);
        ReportPrinting printing(day.session);
        if (print == u"requisition") {
            // requisitionJob returns the job without previewing it, so it is appended by hand and
            // the single-preview check below holds for every branch.
            day.dialogs.previews.append(printing.requisitionJob(kReq));
        } else if (print == u"exam choice") {
            // HEMO is marked for printing so that the exam-choice print has a chosen exam to
            // print.
            db.exec(u"update result set net = 'X' where codigo_int = :c and c_exame = 'HEMO'"_qs, {{u"c"_qs, kReq}});
            printing.printChosen(kReq);
        } else if (print.startsWith(u"one exam")) {
            printing.printExam(print == u"one exam" ? EntryScreen::Requisition : EntryScreen::Exam, kReq, u"HEMO"_qs);
        } else {
            // Launched and released, as the day's print takes it.
            db.exec(u"update paciente set lancado = 'X', liberado = 'S' where codigo_int = :c"_qs, {{u"c"_qs, kReq}});
            // The list looks as it would after a search of the day, with one loaded row and a date
            // entered, whose code is the demonstration requisition.
            ReportPrinting::ListState list;
            list.loaded = true;
            list.rows = 1;
            list.dateEntered = true;
            list.code = kReq;
            // The day the exams were ordered on.
            const QDate ordered =
                db.scalar(u"select first 1 data from resultdia where codigo_int = :c"_qs, {{u"c"_qs, kReq}}).toDate();
            // On failure the message shows whatever the dialogs displayed, which is where printDay
            // reports why it refused.
            QVERIFY2(printing.printDay(ordered, ordered.toString(u"dd/MM/yyyy"_qs), list),
                     qPrintable(day.dialogs.texts().join(u'\n')));
        }
        QCOMPARE(day.dialogs.previews.size(), 1);

        const reports::Document doc = reports::Layout::run(reports::buildReport(day.dialogs.previews.first()));
        QStringList texts;
        QStringList bold;
        for (const reports::Page &page : doc.pages)
            for (const reports::PageItem &item : page.items) {
                // Blank items are skipped, so a heading's next entry is the next visible text and
                // not spacing.
                if (item.lines.join(QString()).trimmed().isEmpty())
                    continue;
                texts << item.lines.join(u' ');
                bold << (item.style && item.style->font.bold() ? u"bold"_qs : u"plain"_qs);
            }
        // For example, "ERITROGRAMA" must appear exactly once, be bold, and be followed directly
        // by "Hemácias"; the same holds for LEUCOGRAMA and PLAQUETOGRAMA.
        for (const auto &[heading, first] : {std::pair{u"ERITROGRAMA"_qs, u"Hemácias"_qs},
                                             std::pair{u"LEUCOGRAMA"_qs, u"Leucócitos"_qs},
                                             std::pair{u"PLAQUETOGRAMA"_qs, u"Plaquetas"_qs}}) {
            QCOMPARE(texts.count(heading), 1);
            const int at = int(texts.indexOf(heading));
            QCOMPARE(bold.at(at), u"bold"_qs);
            QCOMPARE(texts.at(at + 1), first);
        }
    }

private:
    void print(const QString &usarAssinatura, const QString &signedBy, const QString &pdfName)
    {
        DemoDay day;
        day.database.db().exec(u"update laborato set usar_assinatura = :u"_qs, {{u"u"_qs, usarAssinatura}});
        const reports::PrintJob job = ReportPrinting(day.session).requisitionJob(kReq);
        // Distinct C_EXAME values are collected in first-seen order. The expected list leaves out
        // TSH, which the fixture left pending ('P').
        const data::Rows rows = job.datasets.value(u"frxDBDataset2"_qs);
        QStringList exams;
        for (int r = 0; r < rows.size(); ++r)
            if (!exams.contains(rows.text(r, u"C_EXAME"_qs)))
                exams << rows.text(r, u"C_EXAME"_qs);
        QCOMPARE(exams, (QStringList{u"HEMO"_qs, u"GLI"_qs, u"COL"_qs, u"CRE"_qs}));

        const reports::Document doc = reports::Layout::run(reports::buildReport(job));
        QStringList texts;
        for (const reports::Page &page : doc.pages)
            for (const reports::PageItem &item : page.items)
                texts << item.lines.join(u' ');
        const QString all = texts.join(u'\n');
        // The page counter is checked against the real page count, for example "Página 1 de 2"
        // when the layout gives two pages.
        for (const QString &expected : {u"LABORATÓRIO DEMONSTRAÇÃO DE ANÁLISES CLÍNICAS"_qs,
                                        u"Nome: Sr(a). MARIA APARECIDA DOS SANTOS"_qs, u"HEMOGRAMA COMPLETO"_qs,
                                        u"Material: PLASMA FLUORETADO"_qs, u"Valores de referência"_qs,
                                        signedBy,
                                        u"Página 1 de %1"_qs.arg(doc.pages.size())})
            QVERIFY2(all.contains(expected), qPrintable(expected));
        // TSH is still pending, so its name must not appear anywhere in the print.
        QVERIFY(!all.contains(u"TSH"_qs));

        QTemporaryDir temp;
        // With KESTROVA_PRINT_DIR set, the PDF is kept there to be looked at. Otherwise it goes
        // into a temporary folder that is removed at the end of the test.
        const QString out = qEnvironmentVariableIsSet("KESTROVA_PRINT_DIR") ? qEnvironmentVariable("KESTROVA_PRINT_DIR")
                                                                            : temp.path();
        QDir().mkpath(out);
        const QString pdf = out + u"/"_qs + pdfName;
        // The report is built again from the same job for the PDF export. The test only checks
        // that a non-empty file came out.
        reports::PdfExport::write(reports::buildReport(job), pdf);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }
};

QTEST_MAIN(TestLaudoDemonstracao)
#include "tst_laudodemonstracao.moc"

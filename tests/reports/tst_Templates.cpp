/*
 * Checks the default report templates from install to print. Each test loads a template as the
 * installer produces it, fills its datasets with invented rows, runs Layout::run and inspects the
 * pages and items of the resulting Document. Some tests also export the document to PDF and
 * compare its text layer. The anonymous-namespace helpers build the data: longestValue and
 * longestDatasets fill every sampled column with a long realistic value, requisitionRows expands
 * an exam catalog into result rows, and laboratoryRow supplies one laboratory header row.
 * printedTexts flattens a laid-out document into one string per text item, which most assertions
 * search with regular expressions or compare as lists.
 */
#include "Fifo.h"
#include "ReportFixtures.h"

#include "reports/LaudoGrafico.h"
#include "reports/TemplateInstaller.h"
#include "reports/TemplateSet.h"
#include "reports/engine/Layout.h"
#include "reports/engine/SampleRows.h"
#include "reports/engine/TemplateError.h"
#include "reports/engine/TemplateFile.h"

#include "reports/engine/PdfExport.h"

#include <QColor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

using namespace reports;

namespace {

// The longest value each printed column allows (its width in the database), as real data
// would fill it; columns read by conditions get the value that shows what they guard.
QVariant longestValue(const QString &dataset, const QString &column)
{
    // A dataset counts as the laboratory's when its name contains "lab" in any letter case or is
    // frxDBDataset3, the name the day-print tests give the laboratory row. Only those datasets get
    // the long address and telephone.
    const bool laboratory = dataset.contains(QStringLiteral("lab"), Qt::CaseInsensitive) || dataset == u"frxDBDataset3";
    // Built once per process. The keys are upper case because the lookup upper-cases the column
    // name first.
    static const QHash<QString, QVariant> values = {
        {QStringLiteral("NOME"), QStringLiteral("MARIA APARECIDA CONCEIÇÃO DOS SANTOS FERREIRA LIMA")},
        {QStringLiteral("TITULO1"), QStringLiteral("LABORATÓRIO DE ANÁLISES CLÍNICAS SÃO LUCAS")},
        {QStringLiteral("TITULO2"), QStringLiteral("ANÁLISES CLÍNICAS, IMUNOLOGIA, MICROBIOLOGIA, HORMÔNIOS E BIOLOGIA MOLECULAR - RESPONSÁVEL TÉCNICO")},
        {QStringLiteral("DESCRICAO"), QStringLiteral("HEMOGRAMA COMPLETO COM CONTAGEM DE PLAQUETAS E PESQUISA DE HEMATOZOÁRIOS EM SORO")},
        {QStringLiteral("MATERIAL"), QStringLiteral("Sangue total colhido em tubo com EDTA K2 (tampa roxa) após jejum mínimo de oito horas.")},
        {QStringLiteral("NO_MEDICO"), QStringLiteral("DR. FRANCISCO DE ASSIS MEDEIRO")},
        {QStringLiteral("D_CONV"), QStringLiteral("UNIMED COOPERATIVA DE TRABALHO MÉDICO DE SÃO PAULO")},
        {QStringLiteral("TEXTO"), QStringLiteral("Gama Glutamil Transf")},
        {QStringLiteral("UNIDADE"), QStringLiteral("milhões/µL")},
        {QStringLiteral("RESULTADO"), QStringLiteral("Não reagente (0,21)")},
        {QStringLiteral("RESULTADO1"), QStringLiteral("Indeterminado (1,05)")},
        {QStringLiteral("NORMAL"), QStringLiteral("Adultos: 4,5 a 5,9 milhões/µL; crianças de 2 a 12 anos: 4,0 a 5,2 milhões/µL; gestantes: ver tabela.")},
        {QStringLiteral("IDT"), QStringLiteral("CPF 123.456.789-00 RG 12345678")},
        {QStringLiteral("IDADE"), QStringLiteral("100 A")},
        {QStringLiteral("SEXO"), QStringLiteral("F")},
        {QStringLiteral("NO_USUARIO"), QStringLiteral("RECEPCAO02")},
        {QStringLiteral("CODIGO_INT"), QStringLiteral("001-0000012345")},
        {QStringLiteral("PACIENTE"), QStringLiteral("LAB1010000012345")},
        {QStringLiteral("C_EXAME"), QStringLiteral("HEMOG")},
        {QStringLiteral("SENHA"), QStringLiteral("X7K2P9")},
        {QStringLiteral("HORARIO"), QStringLiteral("14:35")},
        {QStringLiteral("SECAO"), QStringLiteral("EDTA-ROXO2")},
        {QStringLiteral("AMOSTRA"), QStringLiteral("0100000123450102")},
        {QStringLiteral("CNES"), QStringLiteral("2077485")},
        {QStringLiteral("CEP"), QStringLiteral("15015-000")},
        {QStringLiteral("METODO"), QStringLiteral("Citometria de fluxo fluorescente com contagem automatizada e revisão microscópica da lâmina.")},
        {QStringLiteral("OBS"), QStringLiteral("Amostra colhida após uso de anticoagulante; resultado confirmado em segunda dosagem.")},
        {QStringLiteral("TEXTO_1"), QStringLiteral("Interpretação: valores compatíveis com a normalidade para a idade e o sexo do paciente.")},
        {QStringLiteral("FRASE"), QStringLiteral("Os resultados devem ser interpretados pelo médico, considerando os dados clínicos do paciente.")},
        {QStringLiteral("RESP1"), QStringLiteral("DRA. ANA CRISTINA DE ALBUQUERQUE MONTENEGRO SOUZA")},
        {QStringLiteral("CRF1"), QStringLiteral("CRF-SP 123456")},
        {QStringLiteral("CABECALHO"), QStringLiteral("X")},
        {QStringLiteral("USAR_LOGOMARCA"), QStringLiteral("X")},
        {QStringLiteral("CAMPO4"), QStringLiteral("0")},
        {QStringLiteral("LIM"), 10.0},
        {QStringLiteral("LSM"), 30.0},
    };
    // Upper-casing makes the lookup independent of how the template spells the column, so
    // [ds.nome] and [ds.NOME] get the same value.
    const QString c = column.toUpper();
    if (laboratory && c == u"ENDERECO")
        return QStringLiteral("RUA DOUTOR JOSÉ BONIFÁCIO DE ANDRADA E SILVA, 1234, SALA 56, CENTRO - SÃO JOSÉ DO RIO PRETO - SP");
    if (laboratory && c == u"TELEFONE")
        return QStringLiteral("(17) 3232-4545 / (17) 3232-4546 / (17) 99123-4567 WhatsApp / laboratorio@saolucas.com.br");
    // Any column whose name starts with HORA gets a time with seconds. This lets the label tests
    // see whether the seconds are dropped in print.
    if (c.startsWith(u"HORA"))
        return QTime(14, 35, 27);
    if (c.startsWith(u"D_") || c.startsWith(u"DATA"))
        return QDate(2026, 12, 10); // not today: a map prints its own date, not the print's
    // Columns the table does not list get the placeholder "VALOR", which longestValuesPrintWhole
    // skips. Only the listed text columns are therefore checked for printing whole.
    return values.value(c, QStringLiteral("VALOR"));
}

// Keeps the dataset names and column lists that sampleDatasets derives from the template, but
// replaces every row. Each dataset gets exactly two identical rows of longest values, which lets
// tests see whether a value meant for a group heading repeats once per row.
QMap<QString, data::Rows> longestDatasets(const Template &tmpl)
{
    QMap<QString, data::Rows> out = sampleDatasets(tmpl);
    for (auto it = out.begin(); it != out.end(); ++it) {
        // Same columns, no rows. Assigning it at the end replaces the sampled rows instead of
        // appending to them.
        data::Rows filled(it.value().columns());
        for (int r = 0; r < 2; ++r) {
            QVariantList row;
            for (const QString &c : it.value().columns())
                row << longestValue(it.key(), c);
            filled.append(row);
        }
        it.value() = filled;
    }
    return out;
}

// One requisition's report rows as the result query returns them, with realistic exams.
struct Line
{
    // Each field is UTF-8 text, converted with QString::fromUtf8 when the row is built. An empty
    // unit or range prints as an empty column.
    const char *texto, *resultado, *unidade, *normal;
    double lim = qQNaN(), lsm = qQNaN(); // NaN: no limit
};

// One catalog exam. Its code goes to C_EXAME, its name to DESCRICAO and its material to MATERIAL,
// and each of its Lines becomes one row.
struct Exam
{
    const char *code;
    const char *name;
    const char *material;
    QList<Line> lines;
};

// Produces one row per exam line for a requisition, taking the first `exams` catalog entries in
// order and wrapping around past the twelfth. With exams = 12 every exam appears once: 11 hemogram
// lines, 10 single-line exams and 5 urine lines give 26 rows. With exams = 36 the catalog is
// walked three times, giving 78 rows. With exams = 0 the result has the columns and no rows.
data::Rows requisitionRows(const QString &requisition, const QString &name, int exams)
{
    // Three results lie above their LSM: Leucócitos 11.800 above 11.000, Glicose 112 above 99 and
    // TGP 47 above 41. The out-of-range tests expect exactly these, plus the low value
    // templateSetsDiffer writes in.
    const QList<Exam> catalog = {
        {"HEMO", "HEMOGRAMA COMPLETO", "Sangue total (EDTA)",
         {{"Hemácias", "4,85", "milhões/µL", "4,50 a 5,90 milhões/µL", 4.5, 5.9},
          {"Hemoglobina", "14,2", "g/dL", "13,5 a 17,5 g/dL", 13.5, 17.5},
          {"Hematócrito", "42,1", "%", "41,0 a 53,0 %", 41.0, 53.0},
          {"VCM", "86,8", "fL", "80,0 a 100,0 fL", 80.0, 100.0},
          {"HCM", "29,3", "pg", "26,0 a 34,0 pg", 26.0, 34.0},
          {"CHCM", "33,7", "g/dL", "31,0 a 36,0 g/dL", 31.0, 36.0},
          {"RDW", "13,1", "%", "11,5 a 14,5 %", 11.5, 14.5},
          {"Leucócitos", "11.800", "/mm³", "4.000 a 11.000 /mm³", 4000.0, 11000.0},
          {"Neutrófilos", "68", "%", "40 a 75 %", 40.0, 75.0},
          {"Linfócitos", "24", "%", "20 a 45 %", 20.0, 45.0},
          {"Plaquetas", "245.000", "/mm³", "150.000 a 450.000 /mm³", 150000.0, 450000.0}}},
        {"GLI", "GLICOSE", "Soro", {{"Glicose", "112", "mg/dL", "70 a 99 mg/dL", 70.0, 99.0}}},
        {"COL", "COLESTEROL TOTAL", "Soro", {{"Colesterol total", "186", "mg/dL", "Desejável: menor que 190 mg/dL", 0.0, 190.0}}},
        {"HDL", "COLESTEROL HDL", "Soro", {{"HDL", "52", "mg/dL", "Maior que 40 mg/dL", 40.0, 100.0}}},
        {"TRI", "TRIGLICERÍDEOS", "Soro", {{"Triglicerídeos", "134", "mg/dL", "Menor que 150 mg/dL", 0.0, 150.0}}},
        {"CRE", "CREATININA", "Soro", {{"Creatinina", "0,92", "mg/dL", "0,70 a 1,30 mg/dL", 0.7, 1.3}}},
        {"URE", "UREIA", "Soro", {{"Ureia", "31", "mg/dL", "15 a 45 mg/dL", 15.0, 45.0}}},
        {"TGO", "TRANSAMINASE OXALACÉTICA (TGO/AST)", "Soro", {{"TGO", "24", "U/L", "Até 40 U/L", 0.0, 40.0}}},
        {"TGP", "TRANSAMINASE PIRÚVICA (TGP/ALT)", "Soro", {{"TGP", "47", "U/L", "Até 41 U/L", 0.0, 41.0}}},
        {"TSH", "HORMÔNIO TIREOESTIMULANTE (TSH)", "Soro", {{"TSH", "2,15", "µUI/mL", "0,27 a 4,20 µUI/mL", 0.27, 4.2}}},
        {"HIV", "ANTI-HIV 1 E 2 (ANTICORPOS E ANTÍGENO P24)", "Soro",
         {{"Anti-HIV", "Não reagente (0,21)", "", "Não reagente: índice menor que 1,00", qQNaN(), qQNaN()}}},
        {"EAS", "URINA TIPO I (EAS)", "Urina (jato médio)",
         {{"Cor", "Amarelo citrino", "", "Amarelo citrino", qQNaN(), qQNaN()},
          {"Aspecto", "Límpido", "", "Límpido", qQNaN(), qQNaN()},
          {"Densidade", "1.020", "", "1.005 a 1.030", 1005.0, 1030.0},
          {"pH", "6,0", "", "5,0 a 7,0", 5.0, 7.0},
          {"Leucócitos", "3", "/campo", "Até 5 por campo", 0.0, 5.0}}},
    };
    // The column order must match the value order in each append below; the 28 columns and the 28
    // values line up one to one.
    data::Rows rows(QStringList{QStringLiteral("CODIGO_INT"), QStringLiteral("PACIENTE"), QStringLiteral("CODNET"),
                                QStringLiteral("NOME"), QStringLiteral("DATA_NASC"), QStringLiteral("IDADE"),
                                QStringLiteral("SEXO"), QStringLiteral("IDT"), QStringLiteral("NO_MEDICO"),
                                QStringLiteral("D_CONV"), QStringLiteral("D_CADASTRO"), QStringLiteral("HORARIO"),
                                QStringLiteral("DATA_EMISSAO"), QStringLiteral("NO_USUARIO"), QStringLiteral("C_EXAME"),
                                QStringLiteral("DESCRICAO"), QStringLiteral("MATERIAL"), QStringLiteral("CAMPO4"),
                                QStringLiteral("CONTROLE"), QStringLiteral("TEXTO"), QStringLiteral("RESULTADO"),
                                QStringLiteral("RESULTADO1"), QStringLiteral("UNIDADE"), QStringLiteral("NORMAL"),
                                QStringLiteral("LIM"), QStringLiteral("LSM"), QStringLiteral("OBS"), QStringLiteral("TEXTO_1")});
    for (int e = 0; e < exams; ++e) {
        // The modulo wraps the catalog: with twelve entries, e = 13 picks GLI again.
        const Exam &exam = catalog.at(e % catalog.size());
        for (int l = 0; l < exam.lines.size(); ++l) {
            const Line &line = exam.lines.at(l);
            // A NaN limit becomes a null QVariant, so the row carries no LIM or LSM instead of a
            // number.
            const auto limit = [](double v) { return qIsNaN(v) ? QVariant() : QVariant(v); };
            // CONTROLE gets l + 1, numbering lines from 1 within each exam. RESULTADO1 and TEXTO_1
            // stay empty, and OBS is set only on the first line of the first exam.
            rows.append({requisition, QStringLiteral("0001010001234"), QStringLiteral("0001"), name, QDate(1961, 4, 23),
                         QStringLiteral("65 A"), QStringLiteral("F"), QStringLiteral("123.456.789-00"),
                         QStringLiteral("DR. JOÃO PEDRO ALVES"), QStringLiteral("UNIMED"), QDate(2026, 12, 10),
                         QStringLiteral("07:42"), QDate(2026, 12, 11), QStringLiteral("RECEPCAO"),
                         QString::fromUtf8(exam.code), QString::fromUtf8(exam.name), QString::fromUtf8(exam.material),
                         QStringLiteral("0"), l + 1, QString::fromUtf8(line.texto), QString::fromUtf8(line.resultado), QString(),
                         QString::fromUtf8(line.unidade), QString::fromUtf8(line.normal), limit(line.lim), limit(line.lsm),
                         e == 0 && l == 0 ? QStringLiteral("Amostra sem hemólise.") : QString(), QString()});
        }
    }
    return rows;
}

// A single laboratory header row, shared by every test that needs the laboratory datasets.
// LOGOMARCA is an empty string, so no logo image is supplied.
data::Rows laboratoryRow()
{
    data::Rows lab(QStringList{QStringLiteral("TITULO1"), QStringLiteral("TITULO2"), QStringLiteral("ENDERECO"),
                               QStringLiteral("TELEFONE"), QStringLiteral("CABECALHO"), QStringLiteral("USAR_LOGOMARCA"),
                               QStringLiteral("LOGOMARCA"), QStringLiteral("FRASE"), QStringLiteral("CNES"),
                               QStringLiteral("RESP1"), QStringLiteral("CRF1")});
    lab.append({QStringLiteral("LABORATÓRIO DE ANÁLISES CLÍNICAS SÃO LUCAS"), QStringLiteral("Análises clínicas e imunologia"),
                QStringLiteral("Rua Doutor José Bonifácio, 1234, Centro - São José do Rio Preto - SP - CEP 15015-000"),
                QStringLiteral("(17) 3232-4545 / (17) 99123-4567"), QStringLiteral("X"), QStringLiteral("."), QString(),
                QStringLiteral("Os resultados devem ser interpretados pelo médico, com os dados clínicos do paciente."),
                QStringLiteral("2077485"), QStringLiteral("DRA. ANA CRISTINA MONTENEGRO"), QStringLiteral("CRF-SP 12345")});
    return lab;
}

// A default template as the program installs it (in the colour set with the range picture
// unless another set is named), with no rows.
Report installedTemplate(const QString &name, const TemplateSet &set = {})
{
    // If defaultTemplate yields no XML, report.tmpl is left as constructed. The callers' check
    // that its bands are not empty is what catches an unknown name.
    Report report;
    const QByteArray xml = reports::defaultTemplate(name, set);
    if (!xml.isEmpty())
        report.tmpl = TemplateFile::fromXml(xml, name);
    return report;
}

// Each printed text item, its lines joined by a blank, in print order.
QStringList printedTexts(const Document &doc)
{
    // Pages are walked in order, and items in the order each page holds them, so the list follows
    // print order. Images, barcodes and text items with no lines are skipped.
    QStringList printed;
    for (const Page &page : doc.pages)
        for (const PageItem &item : page.items)
            if (item.kind == PageItem::Kind::Text && !item.lines.isEmpty())
                printed << item.lines.join(u' ');
    return printed;
}

// Splits on any run of whitespace and sorts. Two texts then compare equal when they hold the same
// words the same number of times, in any order and with any spacing.
QStringList words(const QString &text)
{
    QStringList w = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    w.sort();
    return w;
}

} // namespace


// Qt Test class. QTEST_MAIN runs each private slot as one test, and a slot named X_data supplies
// the rows that X reads with QFETCH, one run per row.
class TestTemplates : public QObject
{
    Q_OBJECT

private slots:
    void everyTemplateLaysOut_data();
    void everyTemplateLaysOut();
    void longestValuesPrintWhole_data();
    void longestValuesPrintWhole();
    void printedContent_data();
    void printedContent();
    void cashAndLogPrints_data();
    void cashAndLogPrints();
    void longReportRepeatsTheExamTitle();
    void labelsKeepToTheirLabel();
    void dayPrintRestartsPageNumbers();
    void dayPrintShowsEachExamsObservation_data();
    void dayPrintShowsEachExamsObservation();
    void twelveExamReport();
    void installKeepsEditedTemplates_data();
    void installKeepsEditedTemplates();
    void templateThatIsAPipe();
    void templateSetsDiffer_data();
    void templateSetsDiffer();
};

// Every default template crossed with the four set folders, each with and without rows: eight runs
// per template.
void TestTemplates::everyTemplateLaysOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QString>("folder"); // the set it is installed in
    const QStringList names = defaultTemplateNames();
    // The log template must be among the defaults; installKeepsEditedTemplates uses it as the
    // already-edited file.
    QVERIFY(names.contains(QStringLiteral("frLogs.fr3")));
    for (const QString &name : names)
        for (const char *folder : {"RELCOLOR/FULL", "RELCOLOR/SIMPLE", "RELMONO/FULL", "RELMONO/SIMPLE"}) {
            const QString set = QString::fromLatin1(folder);
            QTest::newRow(qPrintable(name + u' ' + set + QStringLiteral(" sem dados"))) << name << false << set;
            QTest::newRow(qPrintable(name + u' ' + set + QStringLiteral(" com dados"))) << name << true << set;
        }
}

// Checks only that layout succeeds. A template with bands lays out at least one page even with no
// datasets, and with sampled rows its first page is not empty.
void TestTemplates::everyTemplateLaysOut()
{
    QFETCH(QString, name);
    QFETCH(bool, withRows);
    QFETCH(QString, folder);
    // The folder name, for example RELMONO/SIMPLE, selects through TemplateSet::forFolder the set
    // the template is built in.
    Report report = installedTemplate(name, TemplateSet::forFolder(folder));
    QVERIFY(!report.tmpl.bands.isEmpty());
    if (withRows)
        report.datasets = sampleDatasets(report.tmpl);
    const Document doc = Layout::run(report);
    QVERIFY(doc.pages.size() >= 1);
    if (withRows)
        QVERIFY(!doc.pages.first().items.isEmpty());
}

void TestTemplates::longestValuesPrintWhole_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"frlaudos.fr3", "frlaudos_ass.fr3", "frlaudo1.fr3", "frlaudo1_ass.fr3", "frlaudo1Ex.fr3",
                             "frlaudo1Ex_ass.fr3", "frlaudos3.fr3", "frlaudos3_ass.fr3", "frtodos.fr3", "frtodos_ass.fr3",
                             "frlongo.fr3", "frlongo_ass.fr3", "frprotocolo.fr3", "frprotocolo2.fr3", "fretiquetas.fr3",
                             "frPorExames.fr3", "frPorSecao.fr3", "frPac.fr3", "frPacdia.fr3", "frPacxDia.fr3", "frEspdia.fr3",
                             "frEspPac.fr3"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Every value a template prints whole appears whole, its words in order and its lines broken
// between words, or ends in the visible cut mark; and the PDF's text layer holds exactly
// the words printed.
void TestTemplates::longestValuesPrintWhole()
{
    QFETCH(QString, name);
    Report report = installedTemplate(name);
    QVERIFY(!report.tmpl.bands.isEmpty());
    // Every column of every dataset holds its longest value, two rows each.
    report.datasets = longestDatasets(report.tmpl);
    // These report variables get the placeholder "VALOR", which the whole-print check ignores, so
    // they only need to lay out.
    for (const char *v : {"vexames", "vtotal", "vsinal", "vsaldo", "vdesconto", "vdata"})
        report.variables.insert(QString::fromLatin1(v), QStringLiteral("VALOR"));
    const Document doc = Layout::run(report);

    QStringList printed = printedTexts(doc);
    // simplified() collapses runs of spaces and trims, matching value.simplified() below, so a
    // value wrapped over several lines still compares as one string.
    for (QString &text : printed)
        text = text.simplified();
    // The values the template prints as they are: a text object's bare [ds.FIELD].
    QStringList checked;
    for (const Band &b : report.tmpl.bands)
        for (const ReportObject &o : b.objects) {
            if (o.kind != ObjectKind::Text)
                continue;
            // Matches [dataset.FIELD] and [dataset."FIELD"]. Capture 1 is the dataset and capture
            // 2 the column, looked up with the same longestValue the rows were filled with.
            // Brackets holding anything else are not matched, so computed or formatted fields are
            // not checked.
            static const QRegularExpression bare(QStringLiteral("\\[(\\w+)\\.\\\"?(\\w+)\\\"?\\]"));
            for (auto m = bare.globalMatch(o.text); m.hasNext();) {
                const auto match = m.next();
                const QVariant v = longestValue(match.captured(1), match.captured(2));
                // Only text values are checked. The placeholder and one-character flags such as
                // "F" or "X" are left out, since they would be found inside almost any printed
                // text.
                if (v.typeId() == QMetaType::QString && v.toString() != u"VALOR" && v.toString().size() > 1)
                    checked << v.toString();
            }
        }
    checked.removeDuplicates();
    for (const QString &value : checked) {
        // A value passes if some printed text contains it whole, or if a text ends in the cut mark
        // U+2026 and the part from the value's first six characters up to the mark is a prefix of
        // the value. Example: for "LABORATÓRIO DE ANÁLISES…", `at` finds "LABORA", the slice
        // without the mark is "LABORATÓRIO DE ANÁLISES", and the value starts with it.
        bool whole = false, marked = false;
        for (const QString &text : printed) {
            whole = whole || text.contains(value.simplified());
            const int at = int(text.indexOf(value.left(6)));
            if (at >= 0 && text.endsWith(QChar(0x2026)))
                marked = marked || value.startsWith(text.mid(at).chopped(1).trimmed());
        }
        QVERIFY2(whole || marked, qPrintable(QStringLiteral("not printed whole nor marked as cut: ") + value));
    }

    // The text-layer comparison needs the external pdftotext tool. Without it the test is skipped,
    // but only after the layout checks above have passed.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // With KESTROVA_TEMPLATE_PDF_DIR set, the PDFs stay there, for looking at the pages.
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("KESTROVA_TEMPLATE_PDF_DIR");
    // Without the variable, the PDF goes into a temporary folder that is removed when dir goes out
    // of scope. With it, one file per template name is kept in the named folder.
    const QString pdf = keep.isEmpty() ? dir.filePath(QStringLiteral("modelo.pdf")) : QDir(keep).filePath(name + QStringLiteral(".pdf"));
    PdfExport::write(doc, pdf);
    QProcess p;
    // -layout keeps the page's text arrangement, -enc UTF-8 keeps accented letters intact, and "-"
    // sends the text to standard output.
    p.start(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // Waits up to 60 seconds; a hung process or one that fails to start fails the test here.
    QVERIFY(p.waitForFinished(60000));
    const QStringList layer = words(QString::fromUtf8(p.readAllStandardOutput()));
    const QStringList expected = words(printed.join(u' '));
    // On a mismatch, each word of one side is removed from a copy of the other. What remains are
    // the words found on only one side, which are logged before the comparison fails.
    if (layer != expected) {
        QStringList a = layer, b = expected;
        for (const QString &w : layer) b.removeOne(w);
        for (const QString &w : expected) a.removeOne(w);
        qWarning() << "only in pdf" << a << "only printed" << b;
    }
    QCOMPARE(layer, expected);
}

void TestTemplates::printedContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern"); // over the printed texts of the two-row fill, joined by " | "
    QTest::addColumn<bool>("found");

    // Each row names a template, a regular expression and whether it must match. Rows with found =
    // false check that something is absent.
    QTest::newRow("label: collection time without seconds")
        << QStringLiteral("fretiquetas.fr3") << QStringLiteral("Coleta: 10/12/2026 14:35 \\|") << true;
    QTest::newRow("label: no seconds at all") << QStringLiteral("fretiquetas.fr3") << QStringLiteral("14:35:27") << false;
    QTest::newRow("map by exam: the map's date, not the print date")
        << QStringLiteral("frPorExames.fr3") << QStringLiteral("\\| Data: 10/12/2026 \\|") << true;
    // With two identical rows, the exam name printed twice would mean it prints once per row
    // instead of once in its heading.
    QTest::newRow("map by exam: the exam's name only in its heading")
        << QStringLiteral("frPorExames.fr3") << QStringLiteral("HEMOGRAMA COMPLETO.*HEMOGRAMA COMPLETO") << false;
    QTest::newRow("map per patient: the name only in its heading")
        << QStringLiteral("frPacxDia.fr3") << QStringLiteral("MARIA APARECIDA.*MARIA APARECIDA") << false;
    QTest::newRow("special map: the map's date") << QStringLiteral("frEspdia.fr3") << QStringLiteral("\\| Data: 10/12/2026 \\|") << true;
    QTest::newRow("protocol: address with CEP and telephone")
        << QStringLiteral("frprotocolo2.fr3") << QStringLiteral("RIO PRETO - SP - CEP 15015-000 - Tel.: \\(17\\)") << true;
    QTest::newRow("protocol: one line per exam with its delivery date")
        << QStringLiteral("frprotocolo.fr3") << QStringLiteral("EM SORO \\| 10/12/2026 \\| HEMOGRAMA.*EM SORO \\| 10/12/2026 \\|") << true;
    QTest::newRow("result report: responsible technician when unsigned")
        << QStringLiteral("frlaudos.fr3") << QStringLiteral("Responsável técnico - CRF-SP 123456") << true;
    QTest::newRow("result report: method line") << QStringLiteral("frlaudos.fr3") << QStringLiteral("\\| Método: Citometria") << true;
    QTest::newRow("long report: no reference values heading")
        << QStringLiteral("frlongo.fr3") << QStringLiteral("Valores de referência") << false;
}

void TestTemplates::printedContent()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, found);
    Report report = installedTemplate(name);
    QVERIFY(!report.tmpl.bands.isEmpty());
    report.datasets = longestDatasets(report.tmpl);
    const Document doc = Layout::run(report);
    // The trailing " |" lets patterns that end in \| match the last printed text as well as any
    // earlier one.
    const QString all = printedTexts(doc).join(QStringLiteral(" | ")) + QStringLiteral(" |");
    // DotMatchesEverythingOption lets .* cross newlines. On failure the message shows the first
    // 3000 characters of the printed text.
    QVERIFY2(QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(all).hasMatch() == found,
             qPrintable(all.left(3000)));
}

void TestTemplates::cashAndLogPrints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern"); // over the printed texts, joined by " | "

    QTest::newRow("cash summary: the period") << QStringLiteral("frCaixa_res.fr3")
                                             << QStringLiteral("Período: 01/12/2026 a 05/12/2026");
    // The counts and totals follow from the movements in cashAndLogPrints. Cash DI 50 plus cheque
    // CH 20 gives 2 and 70,00; card CA 30 gives 1 and 30,00; post-dated PR 100 gives 1 and 100,00.
    // The CX withdrawal counts under other forms with 0,00 credit. All forms give 5 and 50 + 30 +
    // 20 + 100 + 0 = 200,00, and its debit of 15 gives Débitos 15,00.
    QTest::newRow("cash summary: a line per form of payment with count and total")
        << QStringLiteral("frCaixa_res.fr3")
        << QStringLiteral("Dinheiro e cheque \\| 2 \\| 70,00 \\| Cartão de crédito \\| 1 \\| 30,00 \\| "
                          "Pré-datado \\| 1 \\| 100,00 \\| Outras formas \\(NP, PD, CX e sem forma\\) \\| 1 \\| 0,00 \\| "
                          "Todas as formas \\| 5 \\| 200,00 \\| Débitos \\| 15,00");
    QTest::newRow("detailed cash: the period") << QStringLiteral("frCaixa.fr3") << QStringLiteral("Período: 01/12/2026 a 05/12/2026");
    QTest::newRow("detailed cash: the post-dated cheque's date")
        << QStringLiteral("frCaixa.fr3") << QStringLiteral("PRÉ-DATADO .*JOANA PRADO \\| 20/01/2027 \\| 100,00");
    QTest::newRow("log: the period") << QStringLiteral("frLogs.fr3") << QStringLiteral("Período: 01/12/2026 a 05/12/2026");
}

// Fills every dataset the cash and log templates read from one list of five movements, so the same
// rows feed the summary, the detailed print and the log, whichever template runs.
void TestTemplates::cashAndLogPrints()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    Report report = installedTemplate(name);
    QVERIFY(!report.tmpl.bands.isEmpty());
    const QStringList columns{QStringLiteral("DATA"), QStringLiteral("DOC"), QStringLiteral("HISTORICO"), QStringLiteral("CREDITO"),
                              QStringLiteral("DEBITO"), QStringLiteral("FORMA"), QStringLiteral("DATA_PRE")};
    // due is an invalid QDate except for the post-dated movement; an invalid date becomes a null
    // DATA_PRE.
    struct Movement { int day; const char *doc, *who; double credit, debit; const char *form; QDate due; };
    const QList<Movement> movements = {
        {1, "001-0000000101", "MARIA DA SILVA", 50, 0, "DI", {}},
        {2, "001-0000000102", "JOSÉ DOS SANTOS", 30, 0, "CA", {}},
        {3, "001-0000000103", "ANA LIMA", 20, 0, "CH", {}},
        {4, "001-0000000104", "JOANA PRADO", 100, 0, "PR", QDate(2027, 1, 20)},
        {5, "SANGRIA", "RETIRADA DO CAIXA", 0, 15, "CX", {}},
    };
    // Builds the rows for the given form codes, and an empty list keeps every movement. No
    // movement has form CV, so frxConv gets its columns and no rows.
    const auto rowsOf = [&](const QStringList &forms) {
        data::Rows rows(columns);
        for (const Movement &m : movements)
            if (forms.isEmpty() || forms.contains(QString::fromLatin1(m.form)))
                rows.append({QDate(2026, 12, m.day), QString::fromUtf8(m.doc), QString::fromUtf8(m.who), m.credit, m.debit,
                             QString::fromLatin1(m.form), m.due.isValid() ? QVariant(m.due) : QVariant()});
        return rows;
    };
    report.datasets.insert(QStringLiteral("frxLab"), laboratoryRow());
    report.datasets.insert(QStringLiteral("frxCaixa"), rowsOf({}));
    report.datasets.insert(QStringLiteral("frxCartao"), rowsOf({QStringLiteral("CA")}));
    report.datasets.insert(QStringLiteral("frxConv"), rowsOf({QStringLiteral("CV")}));
    report.datasets.insert(QStringLiteral("frxDinheiro"), rowsOf({QStringLiteral("DI"), QStringLiteral("CH")}));
    report.datasets.insert(QStringLiteral("frxPre"), rowsOf({QStringLiteral("PR")}));
    data::Rows logs(QStringList{QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("USUARIO"), QStringLiteral("ATIVIDADE"),
                                QStringLiteral("PACIENTE"), QStringLiteral("CODINT")});
    // Three log entries on days 1, 3 and 5, so the log's first and last dates are the same as the
    // cash period's.
    for (int day : {1, 3, 5})
        logs.append({QDate(2026, 12, day), QTime(9, 30), QStringLiteral("ADMIN"), QStringLiteral("Imprimiu resultados do paciente"),
                     QStringLiteral("MARIA DA SILVA"), QStringLiteral("001-0000000101")});
    report.datasets.insert(QStringLiteral("Logs"), logs);
    const Document doc = Layout::run(report);
    const QString all = printedTexts(doc).join(QStringLiteral(" | "));
    QVERIFY2(QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(all).hasMatch(),
             qPrintable(all.left(3000)));
}

// Two labels with the longest name print side by side on one strip, each whole on its own:
// a label that grew past its 25 mm would run into the next column.
void TestTemplates::labelsKeepToTheirLabel()
{
    // Uses the two-row fill, so the strip holds two labels. One page with exactly two Code 128
    // barcodes shows they share the strip instead of spilling onto another page.
    Report report = installedTemplate(QStringLiteral("fretiquetas.fr3"));
    QVERIFY(!report.tmpl.bands.isEmpty());
    report.datasets = longestDatasets(report.tmpl);
    const Document doc = Layout::run(report);
    QCOMPARE(doc.pages.size(), 1);
    int barcodes = 0;
    for (const PageItem &item : doc.pages.first().items) {
        barcodes += item.kind == PageItem::Kind::Code128;
        // Every item's bottom must lie within the 25 mm label height; the 1e-6 allows for
        // floating-point rounding of the computed rectangle. The item's text names the offender in
        // the failure message.
        QVERIFY2(item.rect.bottom() <= 25 + 1e-6, qPrintable(item.lines.join(u' ')));
    }
    QCOMPARE(barcodes, 2);
}

// A long report running over pages: its exam's title heads every page it continues on.
void TestTemplates::longReportRepeatsTheExamTitle()
{
    Report report = installedTemplate(QStringLiteral("frlongo.fr3"));
    QVERIFY(!report.tmpl.bands.isEmpty());
    report.datasets = longestDatasets(report.tmpl);
    // Taken by reference, so the assignment below replaces the dataset inside the report.
    data::Rows &rows = report.datasets[QStringLiteral("Longo_result")];
    QStringList text;
    // 160 lines of report text in one value, enough to need at least three pages.
    for (int i = 1; i <= 160; ++i)
        text << QStringLiteral("Linha %1 do laudo: oxacilina    S    vancomicina    S").arg(i);
    // Builds one row that copies the first filled row and puts the joined lines in LONGO. Copying
    // keeps the longest DESCRICAO, which is the title searched for on each page.
    const int column = int(rows.columns().indexOf(QStringLiteral("LONGO")));
    QVERIFY(column >= 0);
    data::Rows one(rows.columns());
    QVariantList row;
    for (int c = 0; c < rows.columnCount(); ++c)
        row << (c == column ? QVariant(text.join(u'\n')) : rows.value(0, c));
    one.append(row);
    rows = one;
    const Document doc = Layout::run(report);
    QVERIFY(doc.pages.size() >= 3);
    for (const Page &page : doc.pages) {
        QStringList texts;
        for (const PageItem &item : page.items)
            texts << item.lines.join(u' ');
        // Every page must hold an item whose whole text equals the exam's DESCRICAO value, which
        // is how the repeated title is recognized.
        QVERIFY(texts.contains(longestValue(QStringLiteral("Longo_result"), QStringLiteral("DESCRICAO")).toString()));
    }
}

// The day's print of two requisitions: the first runs over several pages, the second has one,
// and each counts its own pages.
void TestTemplates::dayPrintRestartsPageNumbers()
{
    // Both the unsigned and the signed day template must restart their numbering.
    for (const QString &name : {QStringLiteral("frtodos.fr3"), QStringLiteral("frtodos_ass.fr3")}) {
        Report report = installedTemplate(name);
        QVERIFY(!report.tmpl.bands.isEmpty());
        // 36 exams walk the twelve-entry catalog three times for 78 rows, enough to span several
        // pages. The second requisition's 2 exams, HEMO with 11 lines and GLI with one, give 12
        // rows and fit on one page.
        data::Rows day = requisitionRows(QStringLiteral("001-0000000101"), QStringLiteral("MARIA DA SILVA"), 36);
        const data::Rows second = requisitionRows(QStringLiteral("001-0000000102"), QStringLiteral("JOSÉ DOS SANTOS"), 2);
        // Appends the second requisition's rows after the first's, so a single dataset holds both
        // and the template must tell the requisitions apart itself.
        for (int r = 0; r < second.size(); ++r) {
            QVariantList row;
            for (int c = 0; c < second.columnCount(); ++c)
                row << second.value(r, c);
            day.append(row);
        }
        report.datasets.insert(QStringLiteral("frxDBDataset4"), day);
        report.datasets.insert(QStringLiteral("frxDBDataset3"), laboratoryRow());
        const Document doc = Layout::run(report);
        QStringList numbers, patients;
        for (const Page &page : doc.pages)
            for (const PageItem &item : page.items) {
                const QString text = item.lines.join(u' ');
                if (text.startsWith(QStringLiteral("Página ")))
                    numbers << text;
                if (text.startsWith(QStringLiteral("Nome: ")))
                    patients << text;
            }
        // All pages but the last belong to the first requisition, since the second fits on one.
        // With 5 pages the expected list is "Página 1 de 4" through "Página 4 de 4", then "Página
        // 1 de 1".
        const int first = int(doc.pages.size()) - 1;
        QVERIFY2(first >= 3, qPrintable(QString::number(first)));
        QStringList expected;
        for (int p = 1; p <= first; ++p)
            expected << QStringLiteral("Página %1 de %2").arg(p).arg(first);
        expected << QStringLiteral("Página 1 de 1");
        QCOMPARE(numbers, expected);
        // The last patient heading must be the second requisition's, including the "Sr(a)." prefix
        // the template puts before the name.
        QCOMPARE(patients.last(), QStringLiteral("Nome: Sr(a). JOSÉ DOS SANTOS"));
    }
}

// The day's query starts from PACIENTE, so OBS is the requisition's observation and the
// exam's own is OBS_1: each exam prints its own observation, and the requisition's none.
void TestTemplates::dayPrintShowsEachExamsObservation_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("unsigned") << QStringLiteral("frtodos.fr3");
    QTest::newRow("signed") << QStringLiteral("frtodos_ass.fr3");
}

void TestTemplates::dayPrintShowsEachExamsObservation()
{
    QFETCH(QString, name);
    Report report = installedTemplate(name);
    QVERIFY(!report.tmpl.bands.isEmpty());
    // Two exams, HEMO with 11 lines and GLI with one, so 12 rows.
    const data::Rows requisition = requisitionRows(QStringLiteral("001-0000000101"), QStringLiteral("MARIA DA SILVA"), 2);
    QStringList columns = requisition.columns();
    columns << QStringLiteral("OBS_1");
    data::Rows day(columns);
    const QString requisitionObs = QStringLiteral("Faltou material para : GLICOSE");
    const QHash<QString, QString> examObs = {{QStringLiteral("HEMO"), QStringLiteral("Amostra sem hemólise.")},
                                             {QStringLiteral("GLI"), QStringLiteral("Jejum de 12 horas.")}};
    // Every row gets the requisition's observation in OBS, replacing the one requisitionRows put
    // on the first row, and its exam's observation appended as OBS_1. All 11 hemogram rows carry
    // the same OBS_1, so the test checks that it prints once per exam and not once per row.
    for (int r = 0; r < requisition.size(); ++r) {
        QVariantList row = requisition.row(r);
        row[requisition.indexOf(QStringLiteral("OBS"))] = requisitionObs;
        // The exam code read from C_EXAME is the key; a code missing from examObs would give an
        // empty OBS_1.
        row << examObs.value(requisition.text(r, QStringLiteral("C_EXAME")));
        day.append(row);
    }
    report.datasets.insert(QStringLiteral("frxDBDataset4"), day);
    report.datasets.insert(QStringLiteral("frxDBDataset3"), laboratoryRow());

    const QStringList printed = printedTexts(Layout::run(report));

    // Exam headings are found by exact text. GLICOSE must come after HEMOGRAMA COMPLETO for the
    // position checks below to mean anything.
    const qsizetype hemogram = printed.indexOf(QStringLiteral("HEMOGRAMA COMPLETO"));
    const qsizetype glucose = printed.indexOf(QStringLiteral("GLICOSE"));
    QVERIFY2(hemogram >= 0 && glucose > hemogram, qPrintable(printed.join(u'|')));
    QStringList observations;
    for (const QString &text : printed)
        if (text.startsWith(QStringLiteral("Obs:")))
            observations << text;
    // Exactly two "Obs:" texts, the exams' own. The requisition's observation must not appear, and
    // neither exam observation may repeat.
    QCOMPARE(observations, QStringList({QStringLiteral("Obs: Amostra sem hemólise."), QStringLiteral("Obs: Jejum de 12 horas.")}));
    // The first observation must sit between the two exam headings and the second after the
    // glucose heading, so each follows its own exam.
    const qsizetype first = printed.indexOf(observations.first());
    QVERIFY2(first > hemogram && first < glucose, qPrintable(printed.join(u'|')));
    QVERIFY2(printed.indexOf(observations.last()) > glucose, qPrintable(printed.join(u'|')));
}

// A requisition of twelve exams on the one-requisition report: every exam and every result
// prints, the out-of-range results in red. With KESTROVA_LAUDO_PDF set, the PDF is written
// there, for looking at it.
void TestTemplates::twelveExamReport()
{
    Report report = installedTemplate(QStringLiteral("frlaudos.fr3"));
    QVERIFY(!report.tmpl.bands.isEmpty());
    // Twelve exams give each catalog exam once, 26 rows in all, carrying the longest patient name.
    const data::Rows rows = requisitionRows(QStringLiteral("001-0000000101"),
                                            QStringLiteral("MARIA APARECIDA CONCEIÇÃO DOS SANTOS FERREIRA LIMA"), 12);
    report.datasets.insert(QStringLiteral("frxDBDataset2"), rows);
    report.datasets.insert(QStringLiteral("labo1"), laboratoryRow());
    // Both laboratory datasets get the same single row.
    report.datasets.insert(QStringLiteral("labo3"), laboratoryRow());
    // pictures is bound to the report and the result dataset before the layout runs, and stays in
    // scope until the function ends.
    TLaudoGraficoReport pictures;
    pictures.bind(&report, QStringLiteral("frxDBDataset2"));
    const Document doc = Layout::run(report);
    QStringList red;
    QString all;
    for (const Page &page : doc.pages)
        for (const PageItem &item : page.items)
            if (item.kind == PageItem::Kind::Text) {
                all += item.lines.join(u' ') + u'\n';
                // Text items are compared by their style's colour; every item printed in pure red
                // is collected in print order.
                if (item.style->color == QColor(Qt::red))
                    red << item.lines.join(u' ');
            }
    for (int r = 0; r < rows.size(); ++r) {
        QVERIFY2(all.contains(rows.text(r, QStringLiteral("DESCRICAO"))), qPrintable(rows.text(r, QStringLiteral("DESCRICAO"))));
        QVERIFY2(all.contains(rows.text(r, QStringLiteral("RESULTADO"))), qPrintable(rows.text(r, QStringLiteral("RESULTADO"))));
    }
    // Only the three results above their LSM print red: 11.800 over 11.000, 112 over 99 and 47
    // over 41. Every other result, including urine leukocytes 3 within 0 to 5, is not red.
    QCOMPARE(red, QStringList({QStringLiteral("11.800"), QStringLiteral("112"), QStringLiteral("47")}));
    // When the variable is empty, no PDF is written.
    const QString pdf = qEnvironmentVariable("KESTROVA_LAUDO_PDF");
    if (!pdf.isEmpty())
        PdfExport::write(doc, pdf);
}

void TestTemplates::installKeepsEditedTemplates_data()
{
    QTest::addColumn<QString>("existing"); // a template the laboratory already has, as named on disk
    QTest::newRow("same letter case") << QStringLiteral("frLogs.fr3");
    QTest::newRow("other letter case") << QStringLiteral("FRLOGS.FR3");
}

void TestTemplates::installKeepsEditedTemplates()
{
    QFETCH(QString, existing);
    // Sets up a laboratory that already has one template, written under the name given by the row,
    // in one set folder, and an empty second folder.
    QTemporaryDir root;
    const QString edited = root.filePath(QStringLiteral("relmono/full"));
    const QString fresh = root.filePath(QStringLiteral("relcolor/simple"));
    QVERIFY(QDir().mkpath(edited));
    QFile mine(QDir(edited).filePath(existing));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("<kestrova-report title=\"editado\"/>");
    mine.close();

    // The first install fills both folders: every default in fresh and all but the existing one in
    // edited, so 2 × count − 1 files and no failures.
    const TemplateInstallResult first = installTemplates({edited, fresh});
    QCOMPARE(first.failed, QStringList());
    const int count = int(defaultTemplateNames().size());
    QCOMPARE(first.installed.size(), 2 * count - 1);
    QVERIFY(mine.open(QIODevice::ReadOnly));
    // The existing file keeps its content byte for byte.
    QCOMPARE(mine.readAll(), QByteArray("<kestrova-report title=\"editado\"/>"));
    // When the existing file differs only in letter case, install must not add frLogs.fr3 beside
    // FRLOGS.FR3.
    QVERIFY(!QFile::exists(QDir(edited).filePath(QStringLiteral("frLogs.fr3"))) || existing == QStringLiteral("frLogs.fr3"));
    // An installed template must be writable by the user running the test.
    QVERIFY(QFileInfo(QDir(fresh).filePath(QStringLiteral("frlaudos.fr3"))).isWritable());

    // A second install finds every template present, so nothing is installed and nothing fails.
    const TemplateInstallResult second = installTemplates({edited, fresh});
    QCOMPARE(second.installed, QStringList());
    QCOMPARE(second.failed, QStringList());
}

// A pipe in a template's place (the folder is typed in the configuration) is refused at
// once with a Portuguese message, never waited on.
void TestTemplates::templateThatIsAPipe()
{
    // Fifo creates a named pipe at the path where the template file would be; the test is
    // meaningful only if creation succeeded.
    QTemporaryDir dir;
    Fifo fifo(dir.filePath(QStringLiteral("frlaudos.fr3")));
    QVERIFY(fifo.created());
    QString message;
    // load is expected to throw TemplateError. If it returns instead, message stays empty and the
    // check below fails.
    try {
        TemplateFile::load(fifo.path());
    } catch (const TemplateError &e) {
        message = e.text();
    }
    // fed() must still be false after load has returned or thrown.
    QVERIFY(!fifo.fed());
    QVERIFY2(message.contains(QStringLiteral("não é um arquivo comum")), qPrintable(message));
}

// The four template folders hold four sets: the colour sets mark a result out of range in
// red; the mono sets (black-and-white printers print red as grey) in bold with an arrow
// beside it, explained at the foot of every page, and never in colour; the full sets print
// the result-range picture, the simple sets leave it out. Every result report, each set.
// With KESTROVA_TEMPLATE_PDF_DIR set, the PDFs stay there, for looking at the pages.
void TestTemplates::templateSetsDiffer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    for (const char *name : {"frlaudos.fr3", "frlaudos_ass.fr3", "frlaudos3.fr3", "frlaudos3_ass.fr3", "frtodos.fr3",
                             "frtodos_ass.fr3", "frlaudo1.fr3", "frlaudo1_ass.fr3", "frlaudo1Ex.fr3", "frlaudo1Ex_ass.fr3"})
        for (const char *folder : {"RELCOLOR/FULL", "RELCOLOR/SIMPLE", "RELMONO/FULL", "RELMONO/SIMPLE"})
            QTest::newRow(qPrintable(QString::fromLatin1(name) + u' ' + QString::fromLatin1(folder)))
                << QString::fromLatin1(name) << QString::fromLatin1(folder);
}

void TestTemplates::templateSetsDiffer()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    // Installs into a fresh temporary folder whose path ends in the set's folder name, then loads
    // the template that install wrote there.
    QTemporaryDir root;
    const QString installed = root.filePath(folder);
    QCOMPARE(installTemplates({installed}).failed, QStringList());
    Report report;
    report.tmpl = TemplateFile::load(QDir(installed).filePath(name));
    QString resultRows;
    // Every dataset the template samples is filled. Those without a RESULTADO column get the
    // laboratory row; those with one get twelve exams' results.
    for (auto [dataset, sample] : sampleDatasets(report.tmpl).asKeyValueRange()) {
        if (!sample.columns().contains(QStringLiteral("RESULTADO"))) {
            report.datasets.insert(dataset, laboratoryRow());
            continue;
        }
        data::Rows rows = requisitionRows(QStringLiteral("001-0000000101"), QStringLiteral("MARIA DA SILVA"), 12);
        // Hemácias is row 0, and 4,10 is below its LIM of 4,50. That makes four results out of
        // range: 4,10 low, and 11.800, 112 and 47 high.
        rows.setValue(0, rows.indexOf(QStringLiteral("RESULTADO")), QStringLiteral("4,10")); // Hemácias below 4,50
        if (dataset == u"resultado3" || dataset == u"frxDBDataset4")
            rows = [&] { // these prints add the exam's own columns to the requisition's
                QStringList columns = rows.columns();
                columns << QStringLiteral("OBS_1") << QStringLiteral("NET");
                data::Rows wider(columns);
                for (int r = 0; r < rows.size(); ++r)
                    wider.append(rows.row(r) + QVariantList{QVariant(), QStringLiteral("X")});
                return wider;
            }();
        report.datasets.insert(dataset, rows);
        // The last result dataset's name is kept for binding pictures below.
        resultRows = dataset;
    }
    QVERIFY(!resultRows.isEmpty());
    TLaudoGraficoReport pictures;
    pictures.bind(&report, resultRows);
    const Document doc = Layout::run(report);

    // The folder's prefix selects the colour or mono expectations, and its suffix whether range
    // pictures are expected.
    const bool mono = folder.startsWith(QStringLiteral("RELMONO"));
    const bool simple = folder.endsWith(QStringLiteral("SIMPLE"));
    const QStringList outOfRange = {QStringLiteral("4,10"), QStringLiteral("11.800"), QStringLiteral("112"), QStringLiteral("47")};
    QStringList coloured, bold, arrows;
    int rangePictures = 0, notes = 0;
    for (const Page &page : doc.pages) {
        for (const PageItem &item : page.items) {
            // Counts every non-null image item on all pages. The full sets must have some, and the
            // simple sets none.
            rangePictures += item.kind == PageItem::Kind::Image && !item.image.isNull();
            if (item.kind != PageItem::Kind::Text || item.lines.isEmpty())
                continue;
            const QString text = item.lines.join(u' ');
            // Any colour other than pure black counts, not only red, so a mono set fails on any
            // colour at all.
            if (item.style->color != QColor(Qt::black))
                coloured << text;
            if (text == u"↑" || text == u"↓")
                arrows << text;
            else if (item.style->font.bold() && item.rect.left() > 50 && item.rect.left() < 60)
                bold << text; // the result column
            // Counts the foot-of-page note that explains the bold results and arrows; mono sets
            // need one on every page.
            notes += text.startsWith(QStringLiteral("Em negrito com ↑ ou ↓"));
        }
    }
    if (mono) {
        QCOMPARE(coloured, QStringList());
        QCOMPARE(bold, outOfRange);
        // Arrows follow result order: ↓ for 4,10 under 4,50, then ↑ for 11.800, 112 and 47, each
        // above its upper limit.
        QCOMPARE(arrows, QStringList({QStringLiteral("↓"), QStringLiteral("↑"), QStringLiteral("↑"), QStringLiteral("↑")}));
        QCOMPARE(notes, int(doc.pages.size()));
    } else {
        QCOMPARE(coloured, outOfRange);
        QCOMPARE(arrows, QStringList());
        QCOMPARE(notes, 0);
    }
    // Range pictures appear exactly when the set is full.
    QCOMPARE(rangePictures > 0, !simple);
    const QString keep = qEnvironmentVariable("KESTROVA_TEMPLATE_PDF_DIR");
    if (!keep.isEmpty())
        PdfExport::write(doc, QDir(keep).filePath(QString(folder).replace(u'/', u'-') + u'-' + name + QStringLiteral(".pdf")));
}

// Generates main(), which runs every private slot of TestTemplates. The .moc include supplies the
// meta-object code for the Q_OBJECT class declared in this file.
QTEST_MAIN(TestTemplates)
#include "tst_Templates.moc"

#include "ReportFixtures.h"

#include "reports/TemplateInstaller.h"
#include "reports/engine/Layout.h"
#include "reports/engine/SampleRows.h"
#include "reports/engine/TemplateFile.h"

#include "reports/engine/PdfExport.h"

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
    const bool laboratory = dataset.contains(QStringLiteral("lab"), Qt::CaseInsensitive) || dataset == u"frxDBDataset3";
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
    const QString c = column.toUpper();
    if (laboratory && c == u"ENDERECO")
        return QStringLiteral("RUA DOUTOR JOSÉ BONIFÁCIO DE ANDRADA E SILVA, 1234, SALA 56, CENTRO - SÃO JOSÉ DO RIO PRETO - SP");
    if (laboratory && c == u"TELEFONE")
        return QStringLiteral("(17) 3232-4545 / (17) 3232-4546 / (17) 99123-4567 WhatsApp / laboratorio@saolucas.com.br");
    if (c.startsWith(u"HORA"))
        return QTime(14, 35, 27);
    if (c.startsWith(u"D_") || c.startsWith(u"DATA"))
        return QDate(2026, 12, 13);
    return values.value(c, QStringLiteral("VALOR"));
}

QMap<QString, data::Rows> longestDatasets(const Template &tmpl)
{
    QMap<QString, data::Rows> out = sampleDatasets(tmpl);
    for (auto it = out.begin(); it != out.end(); ++it) {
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

QStringList words(const QString &text)
{
    QStringList w = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    w.sort();
    return w;
}

} // namespace


class TestTemplates : public QObject
{
    Q_OBJECT

private slots:
    void everyTemplateLaysOut_data();
    void everyTemplateLaysOut();
    void longestValuesPrintWhole_data();
    void longestValuesPrintWhole();
    void installKeepsEditedTemplates_data();
    void installKeepsEditedTemplates();
};

void TestTemplates::everyTemplateLaysOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withRows");
    const QStringList names = defaultTemplateNames();
    QVERIFY(names.contains(QStringLiteral("frLogs.fr3")));
    for (const QString &name : names) {
        QTest::newRow(qPrintable(name + QStringLiteral(" sem dados"))) << name << false;
        QTest::newRow(qPrintable(name + QStringLiteral(" com dados"))) << name << true;
    }
}

void TestTemplates::everyTemplateLaysOut()
{
    QFETCH(QString, name);
    QFETCH(bool, withRows);
    QFile f(QStringLiteral(":/templates/") + name);
    QVERIFY(f.open(QIODevice::ReadOnly));
    Report report;
    report.tmpl = TemplateFile::fromXml(f.readAll(), name);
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
    QFile f(QStringLiteral(":/templates/") + name);
    QVERIFY(f.open(QIODevice::ReadOnly));
    Report report;
    report.tmpl = TemplateFile::fromXml(f.readAll(), name);
    report.datasets = longestDatasets(report.tmpl);
    for (const char *v : {"vexames", "vtotal", "vsinal", "vsaldo", "vdesconto", "vdata"})
        report.variables.insert(QString::fromLatin1(v), QStringLiteral("VALOR"));
    const Document doc = Layout::run(report);

    QStringList printed; // each text item, its lines joined by a blank
    for (const Page &page : doc.pages)
        for (const PageItem &item : page.items)
            if (item.kind == PageItem::Kind::Text && !item.lines.isEmpty())
                printed << item.lines.join(u' ').simplified();
    // The values the template prints as they are: a text object's bare [ds.FIELD].
    QStringList checked;
    for (const Band &b : report.tmpl.bands)
        for (const ReportObject &o : b.objects) {
            if (o.kind != ObjectKind::Text)
                continue;
            static const QRegularExpression bare(QStringLiteral("\\[(\\w+)\\.\\\"?(\\w+)\\\"?\\]"));
            for (auto m = bare.globalMatch(o.text); m.hasNext();) {
                const auto match = m.next();
                const QVariant v = longestValue(match.captured(1), match.captured(2));
                if (v.typeId() == QMetaType::QString && v.toString() != u"VALOR" && v.toString().size() > 1)
                    checked << v.toString();
            }
        }
    checked.removeDuplicates();
    for (const QString &value : checked) {
        bool whole = false, marked = false;
        for (const QString &text : printed) {
            whole = whole || text.contains(value.simplified());
            const int at = int(text.indexOf(value.left(6)));
            if (at >= 0 && text.endsWith(QChar(0x2026)))
                marked = marked || value.startsWith(text.mid(at).chopped(1).trimmed());
        }
        QVERIFY2(whole || marked, qPrintable(QStringLiteral("not printed whole nor marked as cut: ") + value));
    }

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("modelo.pdf"));
    PdfExport::write(doc, pdf);
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(60000));
    const QStringList layer = words(QString::fromUtf8(p.readAllStandardOutput()));
    const QStringList expected = words(printed.join(u' '));
    if (layer != expected) {
        QStringList a = layer, b = expected;
        for (const QString &w : layer) b.removeOne(w);
        for (const QString &w : expected) a.removeOne(w);
        qWarning() << "only in pdf" << a << "only printed" << b;
    }
    QCOMPARE(layer, expected);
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
    QTemporaryDir root;
    const QString edited = root.filePath(QStringLiteral("relmono/full"));
    const QString fresh = root.filePath(QStringLiteral("relcolor/simple"));
    QVERIFY(QDir().mkpath(edited));
    QFile mine(QDir(edited).filePath(existing));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("<kestrova-report title=\"editado\"/>");
    mine.close();

    const TemplateInstallResult first = installTemplates({edited, fresh});
    QCOMPARE(first.failed, QStringList());
    const int count = int(defaultTemplateNames().size());
    QCOMPARE(first.installed.size(), 2 * count - 1);
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("<kestrova-report title=\"editado\"/>"));
    QVERIFY(!QFile::exists(QDir(edited).filePath(QStringLiteral("frLogs.fr3"))) || existing == QStringLiteral("frLogs.fr3"));
    QVERIFY(QFileInfo(QDir(fresh).filePath(QStringLiteral("frlaudos.fr3"))).isWritable());

    const TemplateInstallResult second = installTemplates({edited, fresh});
    QCOMPARE(second.installed, QStringList());
    QCOMPARE(second.failed, QStringList());
}

QTEST_MAIN(TestTemplates)
#include "tst_Templates.moc"

#include "ReportFixtures.h"

#include "reports/TemplateInstaller.h"
#include "reports/engine/Layout.h"
#include "reports/engine/SampleRows.h"
#include "reports/engine/TemplateFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;


class TestTemplates : public QObject
{
    Q_OBJECT

private slots:
    void everyTemplateLaysOut_data();
    void everyTemplateLaysOut();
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

/*
 * Drives the preview through showPreview, layoutWithProgress, layoutPackedWithProgress,
 * PreviewDialog and PageView. ScriptedDialogs stands in for user prompts: shown messages collect
 * in its messages list, and chooseFile sets the path a save prompt receives. Before each test,
 * init writes the template file. The job helper builds a PrintJob whose Logs dataset holds the
 * requested number of rows.
 */
#include "ScriptedDialogs.h"

#include "reports/PrintJob.h"
#include "reports/ui/PageView.h"
#include "reports/ui/PreviewDialog.h"
#include "reports/ui/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace reports;

namespace {

// A template printing one 20 mm band per row: thirteen rows to an A4 page.
void writeTemplate(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // 297 mm minus the 17 and 10 mm margins leaves 270 mm, and the 8 mm footer leaves 262 mm, room
    // for 13 bands of 20 mm. The footer needs the total page count on every page.
    f.write(R"(<kestrova-report version="1">
<page width="210" height="297" left="10" right="10" top="17" bottom="10"/>
<band type="master-data" height="20" dataset="Logs"><text x="0" y="0" width="190" height="8">[Logs.ATIVIDADE]</text></band>
<band type="page-footer" height="8"><text x="0" y="0" width="190" height="8">Página [Page#] de [TotalPages#]</text></band>
</kestrova-report>)");
}

// Each row's text ends in its index, so rows differ. pdfFileName is the name the e-mail test
// expects sendEmail to receive.
PrintJob job(const QString &templatePath, int rows)
{
    PrintJob j;
    j.templatePath = templatePath;
    data::Rows logs(QStringList{QStringLiteral("ATIVIDADE")});
    for (int i = 0; i < rows; ++i)
        logs.append({QStringLiteral("Usuário logou no sistema. %1").arg(i)});
    j.datasets.insert(QStringLiteral("Logs"), logs);
    j.pdfFileName = QStringLiteral("RESULTADOS01-0000000001.pdf");
    return j;
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void missingTemplateIsReportedByPath_data();
    void missingTemplateIsReportedByPath();
    void emailButtonFollowsTheRule_data();
    void emailButtonFollowsTheRule();
    void navigationMovesThroughPages();
    void cacheStaysBoundedWhileScrolling();
    void savePdfWritesTheChosenFile();
    void longLayoutShowsProgressAndCancels_data();
    void longLayoutShowsProgressAndCancels();
    void pageShowsAtEveryZoom_data();
    void pageShowsAtEveryZoom();
    void longReportIsKeptPacked();

private:
    // The directory lives as long as the test object, so files written by init stay until all
    // tests end; init rewrites the same path before every test.
    QTemporaryDir m_dir;
    QString m_template;
};

void TestPreview::init()
{
    m_template = m_dir.filePath(QStringLiteral("frLogs.fr3"));
    writeTemplate(m_template);
}

void TestPreview::missingTemplateIsReportedByPath_data()
{
    QTest::addColumn<QString>("file");
    // Both rows name a file absent from the temporary directory, one of them under a missing
    // subfolder.
    QTest::newRow("no such file") << QStringLiteral("frEstMin.fr3");
    QTest::newRow("folder without separator") << QStringLiteral("sem-pasta/frEstoque.fr3");
}

void TestPreview::missingTemplateIsReportedByPath()
{
    QFETCH(QString, file);
    ScriptedDialogs dialogs;
    const QString path = m_dir.filePath(file);
    // With the template missing, exactly one error-kind message must appear, and its text must
    // contain the full path.
    showPreview(nullptr, job(path, 1), dialogs);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages.first().kind, QStringLiteral("error"));
    QVERIFY2(dialogs.lastText().contains(path), qPrintable(dialogs.lastText()));
}

void TestPreview::emailButtonFollowsTheRule_data()
{
    QTest::addColumn<bool>("hasAddress");
    QTest::newRow("requisition with e-mail") << true;
    QTest::newRow("requisition without e-mail") << false;
}

void TestPreview::emailButtonFollowsTheRule()
{
    QFETCH(bool, hasAddress);
    ScriptedDialogs dialogs;
    PrintJob j = job(m_template, 3);
    // offerEmail decides whether actionEmail exists at all. Actions are found by object name, so
    // renaming one breaks these checks.
    j.offerEmail = hasAddress;
    QString sent;
    // Only the file name is kept, so where the PDF was written does not matter.
    j.sendEmail = [&sent](const QString &pdf) { sent = QFileInfo(pdf).fileName(); };
    auto doc = layoutWithProgress(nullptr, j, dialogs);
    QVERIFY(doc);
    PreviewDialog dialog(std::move(*doc), j, dialogs);
    for (const char *always : {"actionPrint", "actionPageSetup", "actionSavePdf", "actionQuickExport", "actionZoomIn",
                               "actionFirstPage", "actionLastPage"})
        QVERIFY2(dialog.findChild<QAction *>(QLatin1String(always)), always);
    QAction *email = dialog.findChild<QAction *>(QStringLiteral("actionEmail"));
    QCOMPARE(email != nullptr, hasAddress);
    if (email) {
        email->trigger();
        QCOMPARE(sent, QStringLiteral("RESULTADOS01-0000000001.pdf"));
    }
}

void TestPreview::navigationMovesThroughPages()
{
    ScriptedDialogs dialogs;
    const PrintJob j = job(m_template, 30); // 13 rows a page: 3 pages
    auto doc = layoutWithProgress(nullptr, j, dialogs);
    QVERIFY(doc);
    PreviewDialog dialog(std::move(*doc), j, dialogs);
    dialog.resize(800, 600);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *page = dialog.findChild<QSpinBox *>(QStringLiteral("pageNumber"));
    // The spin box counts from 1, while PageView::currentPage counts from 0.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("pageCount"))->text().trimmed(), QStringLiteral("de 3"));
    QCOMPARE(page->value(), 1);
    dialog.findChild<QAction *>(QStringLiteral("actionNextPage"))->trigger();
    // QTRY_COMPARE processes events until the value matches or it times out, so a queued update
    // also passes.
    QTRY_COMPARE(page->value(), 2);
    dialog.findChild<QAction *>(QStringLiteral("actionLastPage"))->trigger();
    QTRY_COMPARE(page->value(), 3);
    // Setting the spin box drives the view: value 1 maps to page index 0.
    page->setValue(1);
    QTRY_COMPARE(dialog.pageView()->currentPage(), 0);
}

void TestPreview::cacheStaysBoundedWhileScrolling()
{
    ScriptedDialogs dialogs;
    // 13 × 150 rows fill exactly 150 pages.
    const PrintJob j = job(m_template, 13 * 150);
    auto doc = layoutWithProgress(nullptr, j, dialogs);
    QVERIFY(doc);
    QCOMPARE(doc->pages.size(), 150);
    PreviewDialog dialog(std::move(*doc), j, dialogs);
    dialog.resize(800, 600);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    PageView *view = dialog.pageView();
    int most = 0;
    // Visits every third page and repaints it. The largest cache count seen must be above 0 and
    // below 40 of 150 pages.
    for (int i = 0; i < 150; i += 3) {
        view->goToPage(i);
        view->viewport()->repaint();
        most = qMax(most, view->cachedPages());
    }
    QVERIFY2(most > 0 && most < 40, qPrintable(QString::number(most)));
}

void TestPreview::savePdfWritesTheChosenFile()
{
    ScriptedDialogs dialogs;
    const PrintJob j = job(m_template, 5);
    auto doc = layoutWithProgress(nullptr, j, dialogs);
    QVERIFY(doc);
    PreviewDialog dialog(std::move(*doc), j, dialogs);
    const QString target = m_dir.filePath(QStringLiteral("saida.pdf"));
    // The next save prompt receives this path. The file must begin with the %PDF- header, and no
    // message may be shown.
    dialogs.chooseFile(target);
    dialog.findChild<QAction *>(QStringLiteral("actionSavePdf"))->trigger();
    QFile pdf(target);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    QVERIFY(dialogs.messages.isEmpty());
}

void TestPreview::longLayoutShowsProgressAndCancels_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("progress never appeared, layout runs to the end") << false;
    QTest::newRow("cancel stops the layout without a message") << true;
}

void TestPreview::longLayoutShowsProgressAndCancels()
{
    QFETCH(bool, cancel);
    ScriptedDialogs dialogs;
    QString label;
    // Runs inside the layout, from the events the progress box lets through.
    QTimer::singleShot(0, this, [&] {
        QProgressDialog *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("layoutProgress") && w->isVisible())
                box = qobject_cast<QProgressDialog *>(w);
        // If no box is visible, label stays empty and the startsWith check below fails.
        if (!box)
            return;
        label = box->findChild<QLabel *>()->text();
        if (cancel)
            QTest::mouseClick(box->findChild<QPushButton *>(), Qt::LeftButton);
    });
    // 13 × 200 rows give 200 pages; the trailing 0 is passed as the fourth argument.
    const auto doc = layoutWithProgress(nullptr, job(m_template, 13 * 200), dialogs, 0);
    QVERIFY2(label.startsWith(QStringLiteral("Preparando o relatório... página ")), qPrintable(label));
    // Cancelling yields no document and, like completion, shows no message.
    QCOMPARE(doc.has_value(), !cancel);
    if (doc)
        QCOMPARE(doc->pages.size(), 200);
    QCOMPARE(dialogs.messages.size(), 0);
}

// The preview of a long report keeps its pages packed: the same pages as laid out whole.
void TestPreview::longReportIsKeptPacked()
{
    ScriptedDialogs dialogs;
    const PrintJob j = job(m_template, 13 * 20);
    const auto doc = layoutWithProgress(nullptr, j, dialogs);
    auto packed = layoutPackedWithProgress(nullptr, j, dialogs);
    QVERIFY(doc && packed);
    // Pages 0, 7 and the last are compared item by item; joining each item's lines with / makes
    // line breaks count.
    QCOMPARE(packed->size(), int(doc->pages.size()));
    QCOMPARE(packed->pageSize, doc->pageSize);
    for (int i : {0, 7, packed->size() - 1}) {
        QStringList whole, unpacked;
        for (const PageItem &item : doc->pages.at(i).items)
            whole << item.lines.join(u'/');
        for (const PageItem &item : packed->page(i).items)
            unpacked << item.lines.join(u'/');
        QCOMPARE(unpacked, whole);
    }
    // The dialog accepts the packed form directly and must report the same page count.
    PreviewDialog dialog(std::move(*packed), j, dialogs);
    QCOMPARE(dialog.pages().size(), int(doc->pages.size()));
}

void TestPreview::pageShowsAtEveryZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("zoom 1") << 1.0;
    QTest::newRow("zoom 4") << 4.0;
    QTest::newRow("zoom 8 page larger than the cache showed blank") << 8.0;
}

void TestPreview::pageShowsAtEveryZoom()
{
    QFETCH(double, zoom);
    ScriptedDialogs dialogs;
    auto doc = layoutWithProgress(nullptr, job(m_template, 3), dialogs);
    QVERIFY(doc);
    PageView view;
    view.resize(800, 600);
    // doc is declared before view, so it is destroyed after the view that holds its pointer.
    view.setDocument(&*doc);
    view.setZoom(zoom);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Samples every other pixel: pure white counts as paper, and lightness below 64 counts as
    // text. For a 780×580 viewport the paper threshold is 11310 of about 113100 samples, one in
    // ten.
    const QImage shown = view.viewport()->grab().toImage();
    int paper = 0, ink = 0;
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2) {
            const QColor c = shown.pixelColor(x, y);
            paper += c == QColor(Qt::white);
            ink += c.lightness() < 64;
        }
    QVERIFY2(paper > shown.width() * shown.height() / 40, qPrintable(QString::number(paper)));
    QVERIFY2(ink > 0, "no text on the page");
}

QTEST_MAIN(TestPreview)
#include "tst_Preview.moc"

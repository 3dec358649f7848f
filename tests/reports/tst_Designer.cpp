#include "ScriptedDialogs.h"

#include "reports/TemplateInstaller.h"
#include "reports/engine/TemplateFile.h"
#include "reports/ui/DesignCanvas.h"
#include "reports/ui/FrmEditar.h"
#include "reports/ui/ReportDesigner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace reports;

namespace {

Template smallTemplate()
{
    return TemplateFile::fromXml(QByteArrayLiteral(R"(<kestrova-report><page width="210" height="297"/>
<band type="page-header" name="Cabecalho" height="20"><text name="Titulo" x="10" y="5" width="60" height="8">CONTROLE DE LOGS</text></band>
<band type="master-data" name="Dados" height="6" dataset="Logs"><text name="Atividade" x="0" y="0" width="80" height="6">[Logs.ATIVIDADE]</text></band>
</kestrova-report>)"), QStringLiteral("teste"));
}

QTreeWidgetItem *findNode(QTreeWidget *tree, const QString &text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void click(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

} // namespace

class TestDesigner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nodeShowsLabelAndLoadsTemplate_data();
    void nodeShowsLabelAndLoadsTemplate();
    void editarOpensTheDesigner();
    void clickSelectsAndPanelEditsExpressionAndFont();
    void mouseMovesAndResizes_data();
    void mouseMovesAndResizes();
    void addsAndRemovesObjectsAndBands();
    void savesBackIntoTheFile();

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

void TestDesigner::initTestCase()
{
    m_folder = m_dir.path() + u'/';
    QCOMPARE(installTemplates({m_folder}).failed, QStringList());
}

void TestDesigner::nodeShowsLabelAndLoadsTemplate_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("loaded"); // file name loaded; empty: none

    QTest::newRow("group") << QStringLiteral("Imprimir Laudos") << QStringLiteral("Imprimir Laudos") << QString() << QString();
    QTest::newRow("one requisition") << QStringLiteral("frlaudos.fr3") << QStringLiteral("Nome do arquivo: Imprimir laudo")
                                     << QStringLiteral("Imprimir laudos de um paciente.") << QStringLiteral("frlaudos.fr3");
    QTest::newRow("name in other letter case") << QStringLiteral("Frlogs.fr3") << QStringLiteral("Nome do arquivo: Controle de Logs")
                                               << QStringLiteral("Imprimir Controle de Logs.") << QStringLiteral("frLogs.fr3");
    QTest::newRow("signed single exam") << QStringLiteral("Frlaudo1ex_ass.fr3") << QStringLiteral("Nome do arquivo: Imprimir um exame")
                                        << QStringLiteral("Imprimir apenas um exame do paciente, via resultados por exame com assinatura.")
                                        << QStringLiteral("frlaudo1Ex_ass.fr3");
}

void TestDesigner::nodeShowsLabelAndLoadsTemplate()
{
    QFETCH(QString, node);
    QFETCH(QString, label);
    QFETCH(QString, description);
    QFETCH(QString, loaded);
    ScriptedDialogs dialogs;
    FrmEditar form(m_folder, dialogs);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("treeTemplates"));
    QTreeWidgetItem *item = findNode(tree, node);
    QVERIFY(item);
    click(tree, item);
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("labelNome"))->text(), label);
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("labelDescricao"))->text(), description);
    QCOMPARE(QFileInfo(form.loadedPath()).fileName(), loaded);
    QCOMPARE(dialogs.messages.size(), 0);
}

void TestDesigner::editarOpensTheDesigner()
{
    ScriptedDialogs dialogs;
    FrmEditar form(m_folder, dialogs);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("treeTemplates"));
    click(tree, findNode(tree, QStringLiteral("FrCaixa.fr3")));
    QString seen;
    QTimer::singleShot(0, this, [&seen] {
        QTRY_VERIFY(qobject_cast<ReportDesigner *>(QApplication::activeModalWidget()));
        auto *designer = qobject_cast<ReportDesigner *>(QApplication::activeModalWidget());
        seen = designer->currentTemplate().bands.first().name;
        designer->reject();
    });
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnEditar")), Qt::LeftButton);
    QCOMPARE(seen, QStringLiteral("Cabecalho"));
}

void TestDesigner::clickSelectsAndPanelEditsExpressionAndFont()
{
    ScriptedDialogs dialogs;
    ReportDesigner designer(smallTemplate(), m_dir.filePath(QStringLiteral("x.fr3")), dialogs);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    DesignCanvas *canvas = designer.canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectRect(1, 0).center());
    auto *text = designer.findChild<QPlainTextEdit *>(QStringLiteral("propText"));
    QCOMPARE(text->toPlainText(), QStringLiteral("[Logs.ATIVIDADE]"));
    text->setPlainText(QStringLiteral("Atividade: [Logs.ATIVIDADE]"));
    designer.findChild<QCheckBox *>(QStringLiteral("propBold"))->setChecked(true);
    designer.findChild<QDoubleSpinBox *>(QStringLiteral("propSize"))->setValue(12);
    const ReportObject &o = designer.currentTemplate().bands[1].objects[0];
    QCOMPARE(o.text, QStringLiteral("Atividade: [Logs.ATIVIDADE]"));
    QCOMPARE(o.font.bold, true);
    QCOMPARE(o.font.size, 12.0);
}

void TestDesigner::mouseMovesAndResizes_data()
{
    QTest::addColumn<bool>("onHandle");
    QTest::addColumn<QRectF>("expected");
    // About 10 mm right and 5 mm down: 38 and 19 pixels at 96 dpi.
    QTest::newRow("drag the body moves") << false << QRectF(20, 10, 60, 8);
    QTest::newRow("drag the corner resizes") << true << QRectF(10, 5, 70, 13);
}

void TestDesigner::mouseMovesAndResizes()
{
    QFETCH(bool, onHandle);
    QFETCH(QRectF, expected);
    ScriptedDialogs dialogs;
    ReportDesigner designer(smallTemplate(), m_dir.filePath(QStringLiteral("x.fr3")), dialogs);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    DesignCanvas *canvas = designer.canvas();
    const QRect r = canvas->objectRect(0, 0);
    const QPoint start = onHandle ? r.bottomRight() - QPoint(2, 2) : r.center();
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    QTest::mouseMove(canvas, start + QPoint(19, 10));
    QTest::mouseMove(canvas, start + QPoint(38, 19));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, start + QPoint(38, 19));
    QCOMPARE(designer.currentTemplate().bands[0].objects[0].rect, expected);
    QCOMPARE(designer.findChild<QDoubleSpinBox *>(QStringLiteral("propX"))->value(), expected.x());
}

void TestDesigner::addsAndRemovesObjectsAndBands()
{
    ScriptedDialogs dialogs;
    ReportDesigner designer(smallTemplate(), m_dir.filePath(QStringLiteral("x.fr3")), dialogs);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    DesignCanvas *canvas = designer.canvas();

    designer.findChild<QAction *>(QStringLiteral("actionAdd_qrcode"))->trigger();
    QCOMPARE(dialogs.lastText(), QStringLiteral("Selecione a banda onde o objeto será incluído."));

    const QRect band = canvas->bandRect(1);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(band.right() - 5, band.center().y()));
    QCOMPARE(canvas->selectedBand(), 1);
    designer.findChild<QAction *>(QStringLiteral("actionAdd_qrcode"))->trigger();
    QCOMPARE(designer.currentTemplate().bands[1].objects.size(), 2);
    QCOMPARE(designer.currentTemplate().bands[1].objects[1].kind, ObjectKind::QrCode);
    designer.findChild<QAction *>(QStringLiteral("actionDelete"))->trigger();
    QCOMPARE(designer.currentTemplate().bands[1].objects.size(), 1);

    auto *type = designer.findChild<QComboBox *>(QStringLiteral("newBandType"));
    type->setCurrentText(QStringLiteral("page-footer"));
    designer.findChild<QAction *>(QStringLiteral("actionAddBand"))->trigger();
    QCOMPARE(designer.currentTemplate().bands.size(), 3);
    QCOMPARE(designer.currentTemplate().bands[2].type, BandType::PageFooter);

    dialogs.answer(true);
    designer.findChild<QAction *>(QStringLiteral("actionDelete"))->trigger();
    QCOMPARE(designer.currentTemplate().bands.size(), 2);
}

void TestDesigner::savesBackIntoTheFile()
{
    ScriptedDialogs dialogs;
    const QString path = m_dir.filePath(QStringLiteral("frEstoque.fr3"));
    const Template before = TemplateFile::load(path);
    ReportDesigner designer(before, path, dialogs);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    DesignCanvas *canvas = designer.canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectRect(0, 0).center());
    designer.findChild<QPlainTextEdit *>(QStringLiteral("propText"))->setPlainText(QStringLiteral("ESTOQUE DO LABORATÓRIO"));
    designer.findChild<QAction *>(QStringLiteral("actionSave"))->trigger();
    QCOMPARE(dialogs.messages.size(), 0);
    const Template after = TemplateFile::load(path);
    QCOMPARE(after, designer.currentTemplate());
    QVERIFY(after != before);
}

QTEST_MAIN(TestDesigner)
#include "tst_Designer.moc"

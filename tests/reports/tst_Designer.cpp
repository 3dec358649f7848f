/*
 * Drives the report template picker and the template designer through their own widgets, then
 * checks the resulting templates, saved files and messages. Each test builds a form or designer
 * over a template and changes child widgets found by object name, or clicks the canvas at
 * rectangles the canvas itself reports. It then reads back currentTemplate(), the XML or the
 * messages gathered in ScriptedDialogs. The default templates are installed once into a temporary
 * folder by initTestCase; later tests load from that folder and some save into it. Each slot
 * ending in _data supplies rows that Qt Test runs through the slot of the same name.
 */
#include "ScriptedDialogs.h"

#include "reports/TemplateInstaller.h"
#include "reports/engine/Layout.h"
#include "reports/engine/TemplateFile.h"
#include "reports/ui/DesignCanvas.h"
#include "reports/ui/FrmEditar.h"
#include "reports/ui/ReportDesigner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace reports;

namespace {

// Tests index this template by position. Band 0 is the page header holding Titulo at x 10, y 5, 60
// by 8 mm. Band 1 is the Dados master band holding Atividade. So objectRect(0, 0) picks Titulo and
// objectRect(1, 0) picks Atividade.
Template smallTemplate()
{
    return TemplateFile::fromXml(QByteArrayLiteral(R"(<kestrova-report><page width="210" height="297"/>
<band type="page-header" name="Cabecalho" height="20"><text name="Titulo" x="10" y="5" width="60" height="8">CONTROLE DE LOGS</text></band>
<band type="master-data" name="Dados" height="6" dataset="Logs"><text name="Atividade" x="0" y="0" width="80" height="6">[Logs.ATIVIDADE]</text></band>
</kestrova-report>)"), QStringLiteral("teste"));
}

// A template with what this program does not read itself, exact geometry and a font that
// is not installed.
const QByteArray kHandEdited = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- Modelo ajustado pelo TI do laboratório em 2026-03-01: não apagar -->
<kestrova-report version="2" title="T" author="TI">
  <page width="210" height="297" left="10.25" right="10" top="17" bottom="10" gutter="3"/>
  <variables><var name="x"/></variables>
  <band type="master-data" name="Dados" height="5.25" dataset="d" print-if-empty="true">
    <!-- coluna de resultado -->
    <text name="Memo1" x="12.35" y="0.25" width="40.125" height="4.75" font="Fonte Que Não Existe" size="8.75" rotation="90" justify="true">[d.A]</text>
  </band>
</kestrova-report>
)";

QTreeWidgetItem *findNode(QTreeWidget *tree, const QString &text)
{
    // Matches the whole node text at any depth of the tree. Returns null when no node has that
    // text, so callers either check the result or rely on the installed templates containing the
    // node.
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void click(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // Scrolling first brings the item into view; otherwise the click could land outside the
    // visible area and miss it.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

} // namespace

// The slots run in declaration order against one folder filled by initTestCase, so a file saved
// there by one test is what later tests load.
class TestDesigner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nodeShowsLabelAndLoadsTemplate_data();
    void nodeShowsLabelAndLoadsTemplate();
    void editarOpensTheDesigner();
    void failedLoadForgetsTheTemplateBefore();
    void clickSelectsAndPanelEditsExpressionAndFont();
    void mouseMovesAndResizes_data();
    void mouseMovesAndResizes();
    void addsAndRemovesObjectsAndBands();
    void savesBackIntoTheFile();
    void saveKeepsWhatWasNotEdited_data();
    void saveKeepsWhatWasNotEdited();
    void closingWithEditsAsksToSave_data();
    void closingWithEditsAsksToSave();
    void panelSetsTheLook_data();
    void panelSetsTheLook();
    void undoAndRedo();
    void zoomScalesTheDrawingNotTheTemplate();
    void pageSizeAndMargins_data();
    void pageSizeAndMargins();
    void warnsOfOverlapsAndObjectsOffThePage_data();
    void warnsOfOverlapsAndObjectsOffThePage();
    void previewAndPicturesUseTheLaboratory();
    void defaultTemplatesDrawClean_data();
    void defaultTemplatesDrawClean();

private:
    // Lives as long as the test object, so the folder and everything saved into it is removed only
    // when the whole run ends.
    QTemporaryDir m_dir;
    QString m_folder;
};

void TestDesigner::initTestCase()
{
    // The trailing slash lets tests build paths by appending a bare file name, as
    // defaultTemplatesDrawClean does.
    m_folder = m_dir.path() + u'/';
    // An empty failed list means every default template was written. A failure in initTestCase
    // stops the whole run.
    QCOMPARE(installTemplates({m_folder}).failed, QStringList());
}

void TestDesigner::nodeShowsLabelAndLoadsTemplate_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("loaded"); // file name loaded; empty: none

    // A group node is not a file: its label is its own text, it has no description and it loads
    // nothing.
    QTest::newRow("group") << QStringLiteral("Imprimir Laudos") << QStringLiteral("Imprimir Laudos") << QString() << QString();
    QTest::newRow("one requisition") << QStringLiteral("frlaudos.fr3") << QStringLiteral("Nome do arquivo: Imprimir laudo")
                                     << QStringLiteral("Imprimir laudos de um paciente.") << QStringLiteral("frlaudos.fr3");
    // The node text is spelled differently from the file on disk, and loadedPath gives the file's
    // own spelling, so matching a node to its file ignores letter case.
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
    // No row may raise a message, so each listed template must load without error.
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
    // The check is queued before the click because the designer opens modally and the click does
    // not return until it closes. The timer fires inside the modal loop, reads the first band and
    // rejects the designer so the click can return.
    QTimer::singleShot(0, this, [&seen] {
        // Waits until the designer has become the active modal widget, since the timer may fire
        // before it is shown.
        QTRY_VERIFY(qobject_cast<ReportDesigner *>(QApplication::activeModalWidget()));
        auto *designer = qobject_cast<ReportDesigner *>(QApplication::activeModalWidget());
        seen = designer->currentTemplate().bands.first().name;
        designer->reject();
    });
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnEditar")), Qt::LeftButton);
    // Cabecalho is the first band of the installed FrCaixa.fr3, showing that the designer received
    // the selected template.
    QCOMPARE(seen, QStringLiteral("Cabecalho"));
}

void TestDesigner::failedLoadForgetsTheTemplateBefore()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    QCOMPARE(installTemplates({folder}).failed, QStringList());
    // Overwriting frLogs.fr3 with markup that is not a report makes its load fail, while the other
    // installed templates stay valid.
    QFile broken(folder + QStringLiteral("frLogs.fr3"));
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("<html/>");
    broken.close();
    ScriptedDialogs dialogs;
    FrmEditar form(folder, dialogs);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("treeTemplates"));
    click(tree, findNode(tree, QStringLiteral("frlaudos.fr3")));
    // A good template is loaded first so the test can show that the later failed load clears it
    // instead of keeping it.
    QCOMPARE(QFileInfo(form.loadedPath()).fileName(), QStringLiteral("frlaudos.fr3"));
    click(tree, findNode(tree, QStringLiteral("Frlogs.fr3")));
    // One message reports the failure and loadedPath becomes empty. Editar then asks for a
    // selection instead of opening the earlier frlaudos.fr3.
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(form.loadedPath(), QString());
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnEditar")), Qt::LeftButton);
    QCOMPARE(dialogs.lastText(), QStringLiteral("Selecione um relatório na lista."));
}

void TestDesigner::clickSelectsAndPanelEditsExpressionAndFont()
{
    ScriptedDialogs dialogs;
    // The path is only where a save would go; the template comes from smallTemplate, and nothing
    // is saved here.
    ReportDesigner designer(smallTemplate(), m_dir.filePath(QStringLiteral("x.fr3")), dialogs);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    DesignCanvas *canvas = designer.canvas();
    // Clicking the centre of band 1's first object selects Atividade and fills the panel with its
    // properties.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectRect(1, 0).center());
    auto *text = designer.findChild<QPlainTextEdit *>(QStringLiteral("propText"));
    QCOMPARE(text->toPlainText(), QStringLiteral("[Logs.ATIVIDADE]"));
    text->setPlainText(QStringLiteral("Atividade: [Logs.ATIVIDADE]"));
    designer.findChild<QCheckBox *>(QStringLiteral("propBold"))->setChecked(true);
    designer.findChild<QDoubleSpinBox *>(QStringLiteral("propSize"))->setValue(12);
    // Each panel change reaches currentTemplate at once, with no apply step, so the three edits
    // can be read straight after being made.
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
    // The body drag moves Titulo from 10, 5 to 20, 10. The corner drag keeps the top left and adds
    // the same 10 and 5 mm to the size, so 60 by 8 becomes 70 by 13.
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
    // A point two pixels inside the bottom-right corner lands on the resize handle; the centre
    // lands on the body.
    const QPoint start = onHandle ? r.bottomRight() - QPoint(2, 2) : r.center();
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    // The halfway move makes the drag arrive in two steps, as a real mouse would, before the final
    // point.
    QTest::mouseMove(canvas, start + QPoint(19, 10));
    QTest::mouseMove(canvas, start + QPoint(38, 19));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, start + QPoint(38, 19));
    // 38 by 19 pixels are about 10.05 by 5.03 mm, which snap to whole 10 and 5 mm. The X field of
    // the panel follows the drag.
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
    // With no band selected, adding an object only shows this message and changes nothing.
    QCOMPARE(dialogs.lastText(), QStringLiteral("Selecione a banda onde o objeto será incluído."));

    const QRect band = canvas->bandRect(1);
    // Five pixels inside the right edge of band 1 is past the end of the 80 mm Atividade text, so
    // the click selects the band rather than an object.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(band.right() - 5, band.center().y()));
    QCOMPARE(canvas->selectedBand(), 1);
    designer.findChild<QAction *>(QStringLiteral("actionAdd_qrcode"))->trigger();
    QCOMPARE(designer.currentTemplate().bands[1].objects.size(), 2);
    QCOMPARE(designer.currentTemplate().bands[1].objects[1].kind, ObjectKind::QrCode);
    // Delete removes the QR code just added, which shows that a newly added object becomes the
    // selection.
    designer.findChild<QAction *>(QStringLiteral("actionDelete"))->trigger();
    QCOMPARE(designer.currentTemplate().bands[1].objects.size(), 1);

    auto *type = designer.findChild<QComboBox *>(QStringLiteral("newBandType"));
    // The combo is set by its shown text. The new band goes to the end of the list, at index 2.
    type->setCurrentText(QStringLiteral("Rodapé da página"));
    designer.findChild<QAction *>(QStringLiteral("actionAddBand"))->trigger();
    QCOMPARE(designer.currentTemplate().bands.size(), 3);
    QCOMPARE(designer.currentTemplate().bands[2].type, BandType::PageFooter);

    // Deleting a band asks for confirmation; the queued yes answer lets the deletion happen,
    // leaving two bands.
    dialogs.answer(true);
    designer.findChild<QAction *>(QStringLiteral("actionDelete"))->trigger();
    QCOMPARE(designer.currentTemplate().bands.size(), 2);
}

void TestDesigner::savesBackIntoTheFile()
{
    ScriptedDialogs dialogs;
    const QString path = m_dir.filePath(QStringLiteral("frEstoque.fr3"));
    // before is the installed frEstoque.fr3 as loaded, so the final comparison shows the file
    // really changed on disk.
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
    // Reloading from disk gives exactly what the designer holds, so a save followed by a load
    // round-trips the whole template.
    QCOMPARE(after, designer.currentTemplate());
    QVERIFY(after != before);
}

void TestDesigner::saveKeepsWhatWasNotEdited_data()
{
    QTest::addColumn<QString>("kept"); // text the saved file must still hold

    // Each row names the failure it catches. The saved text must still hold this hand-written
    // part, even though the template itself does not carry it.
    QTest::newRow("comment before the root was dropped") << QStringLiteral("<!-- Modelo ajustado pelo TI do laboratório");
    QTest::newRow("version was rewritten") << QStringLiteral("version=\"2\"");
    QTest::newRow("unknown root attribute was dropped") << QStringLiteral("author=\"TI\"");
    QTest::newRow("unknown page attribute was dropped") << QStringLiteral("gutter=\"3\"");
    QTest::newRow("unknown element was dropped") << QStringLiteral("<var name=\"x\"/>");
    QTest::newRow("unknown band attribute was dropped") << QStringLiteral("print-if-empty=\"true\"");
    QTest::newRow("comment in a band was dropped") << QStringLiteral("<!-- coluna de resultado -->");
    QTest::newRow("unknown object attributes were dropped") << QStringLiteral("rotation=\"90\" justify=\"true\"");
    // Coordinates keep their exact digits, such as 12.35 and 40.125, instead of being rewritten.
    QTest::newRow("left rounded to a tenth") << QStringLiteral("x=\"12.35\"");
    QTest::newRow("width rounded to a tenth") << QStringLiteral("width=\"40.125\"");
    // The font name stays as written even though no such font is installed.
    QTest::newRow("missing font replaced by the substitute") << QStringLiteral("font=\"Fonte Que Não Existe\"");
    QTest::newRow("font size rounded") << QStringLiteral("size=\"8.75\"");
}

void TestDesigner::saveKeepsWhatWasNotEdited()
{
    QFETCH(QString, kept);
    ScriptedDialogs dialogs;
    const QString path = m_dir.filePath(QStringLiteral("frManual.fr3"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writes the hand-edited text fresh for every row, since each row saves over the same
        // file.
        f.write(kHandEdited);
    }
    const Template before = TemplateFile::load(path);
    ReportDesigner designer(before, path, dialogs);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    QTest::mouseClick(designer.canvas(), Qt::LeftButton, {}, designer.canvas()->objectRect(0, 0).center());
    auto *bold = designer.findChild<QCheckBox *>(QStringLiteral("propBold"));
    // Two clicks set bold and then clear it. The designer has been edited and a save happens, yet
    // the content ends equal to what was loaded.
    bold->click();
    bold->click();
    designer.findChild<QAction *>(QStringLiteral("actionSave"))->trigger();
    QCOMPARE(dialogs.messages.size(), 0);
    // The loaded template must be unchanged. The raw text is then checked on its own, because
    // comments and unknown attributes never reach the Template.
    QCOMPARE(TemplateFile::load(path), before);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    QVERIFY2(text.contains(kept), qPrintable(text));
}

void TestDesigner::closingWithEditsAsksToSave_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("saved");

    // At most one question is expected, and only when something was edited.
    const QStringList asked{QStringLiteral("Salvar as alterações?")};
    QTest::newRow("edited, Sim saves") << true << true << asked << true;
    QTest::newRow("edited, Não closes without saving") << true << false << asked << false;
    // The queued yes is never used in this row, since an unedited designer closes without asking.
    QTest::newRow("nothing edited closes without asking") << false << true << QStringList() << false;
}

void TestDesigner::closingWithEditsAsksToSave()
{
    QFETCH(bool, edit);
    QFETCH(bool, answer);
    QFETCH(QStringList, questions);
    QFETCH(bool, saved);
    ScriptedDialogs dialogs;
    const QString path = m_dir.filePath(QStringLiteral("frFechar.fr3"));
    // The file is written first so it can be loaded at the end even when the designer does not
    // save.
    TemplateFile::save(smallTemplate(), path);
    ReportDesigner designer(smallTemplate(), path, dialogs);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    QTest::mouseClick(designer.canvas(), Qt::LeftButton, {}, designer.canvas()->objectRect(0, 0).center());
    // Titulo starts out not bold, so one click makes it bold. The file then holds bold only if the
    // answer was yes.
    if (edit)
        designer.findChild<QCheckBox *>(QStringLiteral("propBold"))->click();
    dialogs.answer(answer);
    // Closing asks the question through ScriptedDialogs and uses the queued answer.
    designer.close();
    QStringList asked;
    for (const auto &m : dialogs.messages)
        asked << m.text;
    QCOMPARE(asked, questions);
    // Both answers close the window; Não only skips the save.
    QCOMPARE(designer.isVisible(), false);
    QCOMPARE(TemplateFile::load(path).bands[0].objects[0].font.bold, saved);
}

void TestDesigner::panelSetsTheLook_data()
{
    QTest::addColumn<QString>("field");    // object name of the panel's field
    QTest::addColumn<QString>("value");    // combo text, "true"/"false" for a check box, or text
    QTest::addColumn<QString>("written");  // what the saved object then holds

    // The align attribute holds the horizontal value, then the vertical one. Changing one side
    // leaves the other at its starting value, left or top.
    QTest::newRow("right alignment") << QStringLiteral("propAlignH") << QStringLiteral("Direita") << QStringLiteral(R"(align="right top")");
    QTest::newRow("justified") << QStringLiteral("propAlignH") << QStringLiteral("Justificado") << QStringLiteral(R"(align="justify top")");
    QTest::newRow("vertical middle") << QStringLiteral("propAlignV") << QStringLiteral("Meio") << QStringLiteral(R"(align="left middle")");
    QTest::newRow("colour") << QStringLiteral("propColor") << QStringLiteral("#c00000") << QStringLiteral(R"(color="#c00000")");
    QTest::newRow("fill") << QStringLiteral("propFill") << QStringLiteral("#eeeeee") << QStringLiteral(R"(fill="#eeeeee")");
    QTest::newRow("colour chosen in the colour box") << QStringLiteral("propColorChoose") << QStringLiteral("#1f4e79")
                                                     << QStringLiteral(R"(color="#1f4e79")");
    QTest::newRow("fill chosen in the colour box") << QStringLiteral("propFillChoose") << QStringLiteral("#fff2cc")
                                                   << QStringLiteral(R"(fill="#fff2cc")");
    QTest::newRow("frame bottom") << QStringLiteral("propFrameBottom") << QStringLiteral("true") << QStringLiteral(R"(frame="b")");
    QTest::newRow("no word wrap") << QStringLiteral("propWrap") << QStringLiteral("false") << QStringLiteral(R"(wrap="false")");
    QTest::newRow("shrink to fit") << QStringLiteral("propFit") << QStringLiteral("Reduzir a fonte") << QStringLiteral(R"(fit="shrink")");
    QTest::newRow("picture stretched") << QStringLiteral("propKeepAspect") << QStringLiteral("false") << QStringLiteral(R"(keep-aspect="false")");
}

void TestDesigner::panelSetsTheLook()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, written);
    ScriptedDialogs dialogs;
    ReportDesigner designer(smallTemplate(), m_dir.filePath(QStringLiteral("x.fr3")), dialogs);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    DesignCanvas *canvas = designer.canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectRect(1, 0).center());
    QWidget *widget = designer.findChild<QWidget *>(field);
    QVERIFY(widget);
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        const int index = combo->findText(value);
        QVERIFY(index >= 0);
        combo->setCurrentIndex(index);
        // activated is emitted only for user choices, not by setCurrentIndex, so the test emits it
        // itself to reach the designer's handler.
        emit combo->activated(index);
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        check->setChecked(value == u"true");
    } else if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        line->clear();
        // Clearing and then typing character by character sends the same edits a user would make.
        QTest::keyClicks(line, value);
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        // The colour to return is set before the click, which asks ScriptedDialogs for a colour.
        dialogs.pickColor(value);
        button->click();
    }
    QVERIFY(designer.isModified());
    // The result is checked in memory as XML, without saving, after confirming the designer counts
    // itself modified.
    const QString xml = QString::fromUtf8(TemplateFile::toXml(designer.currentTemplate()));
    QVERIFY2(xml.contains(written), qPrintable(xml));
}

void TestDesigner::undoAndRedo()
{
    ScriptedDialogs dialogs;
    const Template before = smallTemplate();
    ReportDesigner designer(before, m_dir.filePath(QStringLiteral("x.fr3")), dialogs);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    DesignCanvas *canvas = designer.canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectRect(1, 0).center());
    // Three undo steps are made: bold; the text, typed in two changes but recorded as one step;
    // and finally a drag.
    designer.findChild<QCheckBox *>(QStringLiteral("propBold"))->setChecked(true);
    auto *text = designer.findChild<QPlainTextEdit *>(QStringLiteral("propText"));
    text->setPlainText(QStringLiteral("A"));
    text->setPlainText(QStringLiteral("AB")); // typing into one field is one step
    // edited is the state after bold and text, before the drag.
    const Template edited = designer.currentTemplate();
    const QRect r = canvas->objectRect(0, 0);
    QTest::mousePress(canvas, Qt::LeftButton, {}, r.center());
    QTest::mouseMove(canvas, r.center() + QPoint(38, 19));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, r.center() + QPoint(38, 19));
    QVERIFY(designer.currentTemplate() != edited);

    QAction *undo = designer.findChild<QAction *>(QStringLiteral("actionUndo"));
    QAction *redo = designer.findChild<QAction *>(QStringLiteral("actionRedo"));
    undo->trigger();
    QCOMPARE(designer.currentTemplate(), edited);
    // The second undo reverts the whole text edit in one step and leaves bold set.
    undo->trigger();
    QCOMPARE(designer.currentTemplate().bands[1].objects[0].text, QStringLiteral("[Logs.ATIVIDADE]"));
    QCOMPARE(designer.currentTemplate().bands[1].objects[0].font.bold, true);
    // The third undo clears bold and returns to the starting template.
    undo->trigger();
    QCOMPARE(designer.currentTemplate(), before);
    undo->trigger(); // nothing more to undo
    QCOMPARE(designer.currentTemplate(), before);
    // Two redos reapply bold and the text, stopping short of the drag.
    redo->trigger();
    redo->trigger();
    QCOMPARE(designer.currentTemplate(), edited);
}

void TestDesigner::zoomScalesTheDrawingNotTheTemplate()
{
    ScriptedDialogs dialogs;
    ReportDesigner designer(smallTemplate(), m_dir.filePath(QStringLiteral("x.fr3")), dialogs);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    DesignCanvas *canvas = designer.canvas();
    const QRect atOne = canvas->objectRect(0, 0);
    designer.findChild<QAction *>(QStringLiteral("actionZoomIn"))->trigger();
    designer.findChild<QAction *>(QStringLiteral("actionZoomIn"))->trigger();
    // Two zoom steps give 1.5625, which is 1.25 squared.
    QCOMPARE(canvas->zoom(), 1.5625);
    // The drawn width grows with the zoom, allowing 2 pixels for rounding, while the template
    // keeps its millimetres.
    QVERIFY(qAbs(canvas->objectRect(0, 0).width() - atOne.width() * 1.5625) <= 2);
    // A drag of 38 pixels is 10 mm at zoom 1 and 6.5 mm here (snapped to half millimetres).
    const QRect r = canvas->objectRect(0, 0);
    QTest::mousePress(canvas, Qt::LeftButton, {}, r.center());
    QTest::mouseMove(canvas, r.center() + QPoint(38, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, r.center() + QPoint(38, 0));
    // Titulo started at x 10. 38 px divided by 1.5625 is about 24.3 px at zoom 1, about 6.4 mm,
    // which snaps to 6.5, so x ends at 16.5.
    QCOMPARE(designer.currentTemplate().bands[0].objects[0].rect.x(), 16.5);
    designer.findChild<QAction *>(QStringLiteral("actionZoomOut"))->trigger();
    designer.findChild<QAction *>(QStringLiteral("actionZoomOut"))->trigger();
    // Two zoom-outs exactly undo the two zoom-ins, returning to 1.
    QCOMPARE(canvas->zoom(), 1.0);
}

void TestDesigner::pageSizeAndMargins_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("written"); // in the saved <page>, or the warning shown
    QTest::addColumn<bool>("taken");

    QTest::newRow("left margin") << QStringLiteral("marginLeft") << 20.0 << QStringLiteral(R"(left="20")") << true;
    QTest::newRow("label paper") << QStringLiteral("pageHeight") << 25.0 << QStringLiteral(R"(height="25")") << true;
    // A right margin of 205 mm on a 210 mm page leaves no printable width, so the value is
    // refused.
    QTest::newRow("margins leaving no room are refused") << QStringLiteral("marginRight") << 205.0
                                                         << QStringLiteral("precisam deixar espaço") << false;
}

void TestDesigner::pageSizeAndMargins()
{
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, written);
    QFETCH(bool, taken);
    ScriptedDialogs dialogs;
    const Template before = smallTemplate();
    ReportDesigner designer(before, m_dir.filePath(QStringLiteral("x.fr3")), dialogs);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    // Setting the spin box value is enough; the change reaches the template with no further step.
    designer.findChild<QDoubleSpinBox *>(field)->setValue(value);
    const QString xml = QString::fromUtf8(TemplateFile::toXml(designer.currentTemplate()));
    if (taken) {
        QVERIFY2(xml.contains(written), qPrintable(xml));
    } else {
        // A refused value leaves the template untouched and only shows the warning text.
        QCOMPARE(designer.currentTemplate(), before);
        QVERIFY(designer.findChild<QLabel *>(QStringLiteral("designWarnings"))->text().contains(written));
    }
}

void TestDesigner::warnsOfOverlapsAndObjectsOffThePage_data()
{
    QTest::addColumn<QString>("objects"); // in a 10 mm band of an A4 page with 10 mm margins
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("side by side") << QStringLiteral(R"(<text name="A" x="0" y="0" width="50" height="5"/><text name="B" x="50" y="0" width="50" height="5"/>)")
                                  << QStringList();
    // B starts at 4.5, inside A's 0 to 5, so half a millimetre of overlap between stacked lines
    // raises no warning.
    QTest::newRow("stacked lines touching by half a millimetre")
        << QStringLiteral(R"(<text name="A" x="0" y="0" width="50" height="5"/><text name="B" x="0" y="4.5" width="50" height="5"/>)")
        << QStringList();
    // A spans 0 to 50 and B spans 40 to 90. The 10 mm overlap is reported with both names and the
    // band.
    QTest::newRow("overlapping") << QStringLiteral(R"(<text name="A" x="0" y="0" width="50" height="5"/><text name="B" x="40" y="0" width="50" height="5"/>)")
                                 << QStringList{QStringLiteral("A e B se sobrepõem na banda Dados.")};
    // 160 + 40 = 200 mm goes past the 190 mm left between the 10 mm margins of a 210 mm page.
    QTest::newRow("off the page's right") << QStringLiteral(R"(<text name="A" x="160" y="0" width="40" height="5"/>)")
                                          << QStringList{QStringLiteral("A (banda Dados) sai da página.")};
    // 8 + 5 = 13 mm goes past the bottom of the 10 mm band.
    QTest::newRow("below its band") << QStringLiteral(R"(<text name="A" x="0" y="8" width="40" height="5"/>)")
                                    << QStringList{QStringLiteral("A sai da banda Dados.")};
}

void TestDesigner::warnsOfOverlapsAndObjectsOffThePage()
{
    QFETCH(QString, objects);
    QFETCH(QStringList, warnings);
    const Template t = TemplateFile::fromXml(QStringLiteral(R"(<kestrova-report><page width="210" height="297"/>
<band type="master-data" name="Dados" height="10" dataset="d">%1</band></kestrova-report>)").arg(objects).toUtf8(),
                                             QStringLiteral("teste"));
    // The static check and the label of a designer that is never shown must agree, with one
    // warning per line, so the label is filled at construction.
    QCOMPARE(ReportDesigner::layoutWarnings(t), warnings);
    ScriptedDialogs dialogs;
    ReportDesigner designer(t, m_dir.filePath(QStringLiteral("x.fr3")), dialogs);
    QCOMPARE(designer.findChild<QLabel *>(QStringLiteral("designWarnings"))->text(), warnings.join(u'\n'));
}

void TestDesigner::previewAndPicturesUseTheLaboratory()
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(logo));
    data::Rows lab(QStringList{QStringLiteral("TITULO1"), QStringLiteral("CABECALHO"), QStringLiteral("LOGOMARCA"),
                               QStringLiteral("USAR_LOGOMARCA")});
    // Both flags are set to X so the visible-when conditions on Logo and Titulo hold, and
    // LOGOMARCA points at the red picture.
    lab.append({QStringLiteral("LABORATÓRIO SÃO LUCAS"), QStringLiteral("X"), logo, QStringLiteral("X")});
    const Template t = TemplateFile::fromXml(QByteArrayLiteral(R"(<kestrova-report><page width="210" height="297"/>
<band type="page-header" name="Cabecalho" height="20">
<image name="Logo" x="0" y="0" width="38" height="18" visible-when="labo1.USAR_LOGOMARCA = 'X'">[labo1.LOGOMARCA]</image>
<text name="Titulo" x="40" y="0" width="100" height="6" visible-when="labo1.CABECALHO = 'X'">[labo1.TITULO1]</text></band>
<band type="master-data" name="Dados" height="6" dataset="frxDBDataset2"><text x="0" y="0" width="80" height="6">[frxDBDataset2.NOME]</text></band>
</kestrova-report>)"), QStringLiteral("teste"));
    ScriptedDialogs dialogs;
    ReportDesigner designer(t, m_dir.filePath(QStringLiteral("x.fr3")), dialogs);
    // setLaboratory supplies the labo1 fields that both the preview and the canvas read.
    designer.setLaboratory(lab);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));

    // The preview is laid out by the real layout engine. The title text and a non-null picture on
    // the first page show the labo1 fields were filled in.
    const Document doc = Layout::run(designer.previewReport());
    QStringList texts;
    bool picture = false;
    for (const PageItem &item : doc.pages.first().items) {
        texts << item.lines.join(u' ');
        picture = picture || (item.kind == PageItem::Kind::Image && !item.image.isNull());
    }
    QVERIFY2(texts.contains(QStringLiteral("LABORATÓRIO SÃO LUCAS")), qPrintable(texts.join(u'|')));
    QVERIFY(picture);

    DesignCanvas *canvas = designer.canvas();
    const QImage drawn = canvas->grab().toImage();
    // The canvas draws the logo as well: the pixel at the centre of Logo's rectangle is the
    // picture's red.
    QCOMPARE(drawn.pixelColor(canvas->objectRect(0, 0).center()), QColor(Qt::red));
}

void TestDesigner::defaultTemplatesDrawClean_data()
{
    QTest::addColumn<QString>("name");
    // Adds one row per template the installer writes, named after its file.
    for (const QString &name : defaultTemplateNames())
        QTest::newRow(qPrintable(name)) << name;
}

// The templates the program installs raise no overlap or off-page warning in the designer.
void TestDesigner::defaultTemplatesDrawClean()
{
    QFETCH(QString, name);
    // Loads each template from the folder filled in initTestCase.
    const QStringList warnings = ReportDesigner::layoutWarnings(TemplateFile::load(m_folder + name));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

// Creates the application object that the widget tests need and runs every slot in order.
QTEST_MAIN(TestDesigner)
#include "tst_Designer.moc"


/*
 * Edits one report template in a dialog, working on its own copy m_tmpl and writing it to m_path
 * only on save. The DesignCanvas draws m_tmpl through a pointer and holds the selection, while a
 * stacked property panel shows the page, the selected band or the selected object, filled in by
 * showSelection. Every change follows one path: remember() pushes a snapshot of m_tmpl on the undo
 * list and empties redo, the change is applied, edited() marks the template modified and
 * recomputes the layout warnings, and the canvas is refreshed. m_loading is set while the panel is
 * filled, so the fields' own change signals write nothing back.
 */
#include "reports/ui/ReportDesigner.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "reports/PrintJob.h"
#include "reports/engine/Layout.h"
#include "reports/engine/SampleRows.h"
#include "reports/engine/TemplateError.h"
#include "reports/engine/TemplateFile.h"
#include "reports/ui/DesignCanvas.h"
#include "reports/ui/PreviewDialog.h"

#include <QAction>
#include <QKeySequence>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// Returns the widget it was given, so creating, naming and placing a field fit in one expression.
template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The half-millimetre step matches the half millimetre DesignCanvas::snap rounds drags to.
// Positions may go down to -2000, so a field can show an object placed off its band.
QDoubleSpinBox *mmBox(const char *name)
{
    auto *box = named(new QDoubleSpinBox, name);
    box->setRange(-2000, 2000);
    box->setDecimals(3);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// A colour is typed as #rrggbb or chosen in the colour box that "..." opens.
QWidget *withColorButton(QLineEdit *edit, const char *buttonName, Dialogs &dialogs)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    auto *button = named(new QToolButton, buttonName);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Escolher a cor"));
    layout->addWidget(button);
    QObject::connect(button, &QToolButton::clicked, edit, [edit, &dialogs] {
        const QString chosen = dialogs.chooseColor(QStringLiteral("Escolher a cor"), edit->text().trimmed());
        // An empty answer from the colour box means it was cancelled, and the text stays as it
        // was.
        if (chosen.isEmpty())
            return;
        edit->setText(chosen);
        // setText does not emit textEdited, and the colour fields listen only to textEdited.
        // Emitting it by hand sends the chosen colour through the same path as typing.
        emit edit->textEdited(chosen);
    });
    return row;
}

// Band and object names share one name space. With base "Banda" and bands Banda1 and Banda2
// already present, n = 1 and n = 2 are taken and Banda3 is returned.
QString uniqueName(const Template &t, const QString &base)
{
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        bool used = false;
        for (const Band &b : t.bands) {
            used = used || b.name == name;
            for (const ReportObject &o : b.objects)
                used = used || o.name == name;
        }
        if (!used)
            return name;
    }
}

} // namespace

// m_tmpl starts as a copy of tmpl, so nothing done here changes the caller's template.
ReportDesigner::ReportDesigner(const Template &tmpl, const QString &path, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_tmpl(tmpl), m_path(path), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("Editor de relatório - ") + QFileInfo(path).fileName());
    // Fits a 1024 x 600 screen; larger screens get the roomier size.
    const QSize room = screen() ? screen()->availableGeometry().size() : QSize(1200, 800);
    resize(qMin(1200, room.width()), qMin(800, room.height()));

    auto *bar = named(new QToolBar(this), "designerToolBar");
    const auto action = [bar](const char *name, const QString &text) {
        QAction *a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    connect(action("actionSave", QStringLiteral("Salvar")), &QAction::triggered, this, &ReportDesigner::save);
    connect(action("actionPreview", QStringLiteral("Visualizar")), &QAction::triggered, this, &ReportDesigner::preview);
    bar->addSeparator();
    QAction *undoAction = action("actionUndo", QStringLiteral("Desfazer"));
    // The platform's standard undo and redo keys.
    undoAction->setShortcut(QKeySequence::Undo);
    connect(undoAction, &QAction::triggered, this, &ReportDesigner::undo);
    QAction *redoAction = action("actionRedo", QStringLiteral("Refazer"));
    redoAction->setShortcut(QKeySequence::Redo);
    connect(redoAction, &QAction::triggered, this, &ReportDesigner::redo);
    connect(action("actionZoomIn", QStringLiteral("Ampliar")), &QAction::triggered, this,
            [this] { m_canvas->setZoom(m_canvas->zoom() * 1.25); });
    connect(action("actionZoomOut", QStringLiteral("Reduzir")), &QAction::triggered, this,
            [this] { m_canvas->setZoom(m_canvas->zoom() / 1.25); });
    bar->addSeparator();
    const QList<QPair<ObjectKind, QString>> kinds = {
        {ObjectKind::Text, QStringLiteral("Texto")},     {ObjectKind::Image, QStringLiteral("Imagem")},
        {ObjectKind::Line, QStringLiteral("Linha")},     {ObjectKind::Rectangle, QStringLiteral("Retângulo")},
        {ObjectKind::Code128, QStringLiteral("Código de barras")}, {ObjectKind::QrCode, QStringLiteral("QR code")}};
    for (const auto &[kind, text] : kinds) {
        QAction *a = bar->addAction(text);
        a->setObjectName(QStringLiteral("actionAdd_") + objectKindName(kind));
        // Captures a copy of kind, so each button adds its own kind.
        connect(a, &QAction::triggered, this, [this, kind = kind] { addObject(kind); });
    }
    bar->addSeparator();
    m_newBandType = named(new QComboBox(bar), "newBandType");
    // Lists the enum values from ReportTitle to PageFooter by integer, so every type offered for a
    // new band has to lie in that range. The integer is stored as the item data and cast back in
    // addBand.
    for (int t = int(BandType::ReportTitle); t <= int(BandType::PageFooter); ++t)
        m_newBandType->addItem(DesignCanvas::bandCaption(BandType(t)), t);
    bar->addWidget(m_newBandType);
    connect(action("actionAddBand", QStringLiteral("Nova banda")), &QAction::triggered, this,
            [this] { addBand(BandType(m_newBandType->currentData().toInt())); });
    connect(action("actionDelete", QStringLiteral("Excluir")), &QAction::triggered, this, &ReportDesigner::removeSelection);

    // The canvas holds a pointer to m_tmpl, so undo and redo, which replace m_tmpl wholesale, must
    // tell it through templateChanged.
    m_canvas = new DesignCanvas(&m_tmpl);
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_canvas);
    // The canvas is not stretched to the viewport; it keeps its own size and scrolls.
    scroll->setWidgetResizable(false);

    auto *objectPage = new QWidget;
    auto *of = new QFormLayout(objectPage);
    of->addRow(QStringLiteral("Nome"), m_objName = named(new QLineEdit, "propName"));
    of->addRow(QStringLiteral("Expressão"), m_objText = named(new QPlainTextEdit, "propText"));
    of->addRow(QStringLiteral("Fonte"), m_objFont = named(new QFontComboBox, "propFont"));
    of->addRow(QStringLiteral("Tamanho"), m_objSize = named(new QDoubleSpinBox, "propSize"));
    // A stored size outside 1 to 200 is shown clamped. Because m_loading is set while the panel is
    // filled, the clamped value is not written back.
    m_objSize->setRange(1, 200);
    of->addRow(QString(), m_objBold = named(new QCheckBox(QStringLiteral("Negrito")), "propBold"));
    of->addRow(QString(), m_objItalic = named(new QCheckBox(QStringLiteral("Itálico")), "propItalic"));
    of->addRow(QString(), m_objStretch = named(new QCheckBox(QStringLiteral("Esticar conforme o texto")), "propStretch"));
    of->addRow(QStringLiteral("Esquerda"), m_objX = mmBox("propX"));
    of->addRow(QStringLiteral("Topo"), m_objY = mmBox("propY"));
    of->addRow(QStringLiteral("Largura"), m_objW = mmBox("propWidth"));
    of->addRow(QStringLiteral("Altura"), m_objH = mmBox("propHeight"));
    // Width and height cannot go negative, while left and top can, down to -2000 mm.
    m_objW->setMinimum(0);
    m_objH->setMinimum(0);
    of->addRow(QStringLiteral("Visível quando"), m_objVisible = named(new QLineEdit, "propVisibleWhen"));
    of->addRow(QStringLiteral("Vermelho quando"), m_objHighlight = named(new QLineEdit, "propHighlightWhen"));
    of->addRow(QStringLiteral("Formato numérico"), m_objFormat = named(new QLineEdit, "propFormat"));
    of->addRow(QStringLiteral("Alinhamento"), m_objAlignH = named(new QComboBox, "propAlignH"));
    // The item data is the Qt flag itself, which showSelection compares against the object's
    // alignment bits.
    m_objAlignH->addItem(QStringLiteral("Esquerda"), int(Qt::AlignLeft));
    m_objAlignH->addItem(QStringLiteral("Centro"), int(Qt::AlignHCenter));
    m_objAlignH->addItem(QStringLiteral("Direita"), int(Qt::AlignRight));
    m_objAlignH->addItem(QStringLiteral("Justificado"), int(Qt::AlignJustify));
    of->addRow(QStringLiteral("Vertical"), m_objAlignV = named(new QComboBox, "propAlignV"));
    m_objAlignV->addItem(QStringLiteral("Topo"), int(Qt::AlignTop));
    m_objAlignV->addItem(QStringLiteral("Meio"), int(Qt::AlignVCenter));
    m_objAlignV->addItem(QStringLiteral("Base"), int(Qt::AlignBottom));
    of->addRow(QStringLiteral("Cor (#rrggbb)"), withColorButton(m_objColor = named(new QLineEdit, "propColor"), "propColorChoose", m_dialogs));
    of->addRow(QStringLiteral("Fundo (#rrggbb)"), withColorButton(m_objFill = named(new QLineEdit, "propFill"), "propFillChoose", m_dialogs));
    auto *frames = new QWidget;
    auto *fl = new QHBoxLayout(frames);
    fl->setContentsMargins(0, 0, 0, 0);
    // Left, top, right, bottom: the same order as the edges arrays in connectObjectFields and
    // showSelection, which index m_objFrame with it.
    const char *frameNames[] = {"propFrameLeft", "propFrameTop", "propFrameRight", "propFrameBottom"};
    const QString frameTexts[] = {QStringLiteral("Esq."), QStringLiteral("Topo"), QStringLiteral("Dir."), QStringLiteral("Base")};
    for (int i = 0; i < 4; ++i)
        fl->addWidget(m_objFrame[i] = named(new QCheckBox(frameTexts[i]), frameNames[i]));
    of->addRow(QStringLiteral("Moldura"), frames);
    of->addRow(QString(), m_objWrap = named(new QCheckBox(QStringLiteral("Quebrar linhas")), "propWrap"));
    of->addRow(QStringLiteral("Texto maior que a caixa"), m_objFit = named(new QComboBox, "propFit"));
    m_objFit->addItem(QStringLiteral("Automático"), int(TextFit::Auto));
    m_objFit->addItem(QStringLiteral("Crescer a caixa"), int(TextFit::Grow));
    m_objFit->addItem(QStringLiteral("Reduzir a fonte"), int(TextFit::Shrink));
    of->addRow(QString(), m_objKeepAspect = named(new QCheckBox(QStringLiteral("Manter proporção da imagem")), "propKeepAspect"));

    auto *bandPage = new QWidget;
    auto *bf = new QFormLayout(bandPage);
    bf->addRow(QStringLiteral("Nome"), m_bandName = named(new QLineEdit, "bandName"));
    bf->addRow(QStringLiteral("Altura"), m_bandHeight = mmBox("bandHeight"));
    m_bandHeight->setMinimum(0);
    bf->addRow(QStringLiteral("Dados"), m_bandDataset = named(new QLineEdit, "bandDataset"));
    bf->addRow(QStringLiteral("Condição do grupo"), m_bandCondition = named(new QLineEdit, "bandCondition"));
    bf->addRow(QString(), m_bandKeep = named(new QCheckBox(QStringLiteral("Manter junto na página")), "bandKeepTogether"));
    bf->addRow(QString(), m_bandReprint = named(new QCheckBox(QStringLiteral("Repetir em cada página")), "bandReprint"));
    bf->addRow(QStringLiteral("Nova página quando"), m_bandNewPage = named(new QLineEdit, "bandNewPageWhen"));
    bf->addRow(QStringLiteral("Visível quando"), m_bandVisible = named(new QLineEdit, "bandVisibleWhen"));

    auto *pagePage = new QWidget;
    auto *pf = new QFormLayout(pagePage);
    pf->addRow(new QLabel(QStringLiteral("Selecione uma banda ou um objeto. Página:")));
    const auto paperBox = [](const char *name) {
        QDoubleSpinBox *box = mmBox(name);
        box->setMinimum(0);
        return box;
    };
    pf->addRow(QStringLiteral("Largura do papel"), m_pageWidth = paperBox("pageWidth"));
    pf->addRow(QStringLiteral("Altura do papel"), m_pageHeight = paperBox("pageHeight"));
    pf->addRow(QString(), m_pageLandscape = named(new QCheckBox(QStringLiteral("Paisagem")), "pageLandscape"));
    pf->addRow(QStringLiteral("Margem esquerda"), m_marginLeft = paperBox("marginLeft"));
    pf->addRow(QStringLiteral("Margem direita"), m_marginRight = paperBox("marginRight"));
    pf->addRow(QStringLiteral("Margem superior"), m_marginTop = paperBox("marginTop"));
    pf->addRow(QStringLiteral("Margem inferior"), m_marginBottom = paperBox("marginBottom"));

    // The order of insertion fixes the indexes showSelection switches to: 0 for the page, 1 for an
    // object, 2 for a band.
    m_panel = named(new QStackedWidget, "propertyPanel");
    m_panel->addWidget(pagePage);
    m_panel->addWidget(objectPage);
    m_panel->addWidget(bandPage);

    auto *left = new QWidget;
    auto *ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(scroll, 1);
    ll->addWidget(m_warnings = named(new QLabel, "designWarnings"));
    m_warnings->setWordWrap(true);
    m_warnings->setProperty("papel", QStringLiteral("alerta"));
    auto *split = new QSplitter;
    split->addWidget(left);
    // The property panel scrolls, so every field stays reachable on a 1024 x 600 screen.
    auto *panelScroll = named(new QScrollArea, "propertyScroll");
    panelScroll->setWidget(m_panel);
    panelScroll->setWidgetResizable(true);
    split->addWidget(panelScroll);
    split->setStretchFactor(0, 3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(split);

    connect(m_canvas, &DesignCanvas::selectionChanged, this, &ReportDesigner::showSelection);
    // A drag on the canvas is about to change the template. A null source always pushes its own
    // snapshot, so each drag is one undo step.
    connect(m_canvas, &DesignCanvas::editStarting, this, [this] { remember(nullptr); });
    connect(m_canvas, &DesignCanvas::objectEdited, this, [this] {
        edited();
        // Refreshes the position and size fields after a drag.
        showSelection();
    });
    connectObjectFields();
    connectBandFields();
    connectPageFields();
    showSelection();
    edited();
    // edited() is called to show the warnings of the template as opened, but it also sets
    // m_modified. That flag is cleared again so closing an untouched template asks nothing.
    m_modified = false;
}

void ReportDesigner::setLaboratory(const data::Rows &laboratory)
{
    m_laboratory = laboratory;
    // Kept for previewReport, and passed on so the canvas can draw the laboratory's pictures.
    m_canvas->setLaboratory(laboratory);
}

void ReportDesigner::remember(const QObject *source)
{
    // Consecutive changes from the same widget share one snapshot, taken before the first of them.
    // Typing "abc" in the name field pushes one state, and one undo brings back the name as it was
    // before the "a".
    if (source && source == m_lastSource)
        return;
    m_lastSource = source;
    m_undo.append(m_tmpl);
    // A new change makes the undone states unreachable.
    m_redo.clear();
}

void ReportDesigner::edited()
{
    m_modified = true;
    m_warnings->setText(layoutWarnings(m_tmpl).join(u'\n'));
}

void ReportDesigner::undo()
{
    step(m_undo, m_redo);
}

void ReportDesigner::redo()
{
    step(m_redo, m_undo);
}

// Goes back to the last state of `from`, keeping the present one in `to`.
void ReportDesigner::step(QList<Template> &from, QList<Template> &to)
{
    // There is nothing to undo or redo.
    if (from.isEmpty())
        return;
    to.append(m_tmpl);
    m_tmpl = from.takeLast();
    // Forgets the last source, so the next edit to the same field pushes a fresh snapshot instead
    // of merging with a state that is no longer current.
    m_lastSource = nullptr;
    m_canvas->templateChanged();
    edited();
    // The canvas selection may now point past the restored bands or objects. selectedBand and
    // selectedObject check bounds, so the panel falls back to the band or to the page.
    showSelection();
}

QStringList ReportDesigner::layoutWarnings(const Template &tmpl)
{
    // Designers stack lines a fraction of a millimetre into each other on purpose.
    constexpr double tolerance = 1.0;
    QStringList out;
    for (const Band &b : tmpl.bands) {
        // Bands of the data flow in the page's columns; the page's own bands span it.
        const bool inColumns = b.type != BandType::ReportTitle && b.type != BandType::PageHeader
                            && b.type != BandType::ColumnHeader && b.type != BandType::ReportSummary
                            && b.type != BandType::PageFooter;
        // Each object is measured against the width its own band prints in.
        const double width = inColumns ? tmpl.page.columnWidth() : tmpl.page.printableWidth();
        for (int i = 0; i < b.objects.size(); ++i) {
            const ReportObject &o = b.objects[i];
            const QString name = o.name.isEmpty() ? objectKindName(o.kind) : o.name;
            // A hundredth of a millimetre of slack absorbs rounding, and the else keeps an object
            // that leaves the page from also being reported as leaving its band. With a width of
            // 190 mm, a right edge at 190.005 passes and one at 190.02 warns.
            if (o.rect.left() < -0.01 || o.rect.right() > width + 0.01)
                out << QStringLiteral("%1 (banda %2) sai da página.").arg(name, b.name);
            else if (o.rect.top() < -0.01 || o.rect.bottom() > b.height + 0.01)
                out << QStringLiteral("%1 sai da banda %2.").arg(name, b.name);
            // Lines and rectangles are drawn over or around other objects on purpose.
            const auto decoration = [](const ReportObject &x) {
                return x.kind == ObjectKind::Line || x.kind == ObjectKind::Rectangle;
            };
            if (decoration(o))
                continue;
            // Starting at i + 1 checks each pair only once.
            for (int j = i + 1; j < b.objects.size(); ++j) {
                const ReportObject &other = b.objects[j];
                if (decoration(other))
                    continue;
                const QRectF common = o.rect.intersected(other.rect);
                // Both sides of the shared area must exceed 1 mm, so two boxes overlapping 0.5 mm
                // deep, or placed edge to edge, raise nothing.
                if (common.width() > tolerance && common.height() > tolerance)
                    out << QStringLiteral("%1 e %2 se sobrepõem na banda %3.")
                               .arg(name, other.name.isEmpty() ? objectKindName(other.kind) : other.name, b.name);
            }
        }
    }
    return out;
}

void ReportDesigner::connectPageFields()
{
    // Makes one handler per paper or margin field, writing the PageSetup member that the pointer
    // names.
    const auto edit = [this](QDoubleSpinBox *box, double PageSetup::*field) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, box, field] {
            if (m_loading)
                return;
            // The change is tried on a copy first. With paper 210 mm wide, a left margin of 100
            // and a right of 110 add up to 210, which is not less than 210, so the edit is
            // refused.
            PageSetup page = m_tmpl.page;
            page.*field = box->value();
            const QSizeF paper = page.size();
            if (page.width < 1 || page.height < 1 || page.left + page.right >= paper.width()
                || page.top + page.bottom >= paper.height()) {
                m_warnings->setText(QStringLiteral("O papel e as margens precisam deixar espaço para imprimir."));
                // A refused value stays in the spin box but not in m_tmpl. No undo snapshot is
                // taken for it, because remember runs only after the check.
                return;
            }
            remember(box);
            m_tmpl.page = page;
            m_canvas->templateChanged();
            edited();
        });
    };
    edit(m_pageWidth, &PageSetup::width);
    edit(m_pageHeight, &PageSetup::height);
    edit(m_marginLeft, &PageSetup::left);
    edit(m_marginRight, &PageSetup::right);
    edit(m_marginTop, &PageSetup::top);
    edit(m_marginBottom, &PageSetup::bottom);
    connect(m_pageLandscape, &QCheckBox::toggled, this, [this] {
        if (m_loading)
            return;
        // The check box is the remember key, so a run of toggles shares one undo snapshot.
        remember(m_pageLandscape);
        m_tmpl.page.landscape = m_pageLandscape->isChecked();
        m_canvas->templateChanged();
        edited();
    });
}

// Each field writes its own property, and only when the person changes it: a property the
// panel cannot show exactly (a size out of its range, a font not installed) stays as read.
void ReportDesigner::connectObjectFields()
{
    const auto edit = [this](auto apply) {
        return [this, apply] {
            // The handler does nothing while showSelection fills the panel, or when the selection
            // is a band or nothing.
            ReportObject *o = selectedObject();
            if (m_loading || !o)
                return;
            // The widget that sent the signal is the key remember uses to merge a run of edits
            // into one undo step.
            remember(sender());
            apply(*selectedObject());
            edited();
            // Object edits only repaint. Band edits below call templateChanged instead, since a
            // band's height moves the bands stacked under it.
            m_canvas->update();
        };
    };
    connect(m_objName, &QLineEdit::textEdited, this, edit([this](ReportObject &o) { o.name = m_objName->text(); }));
    // textChanged also fires when showSelection sets the text; m_loading stops that from counting
    // as an edit.
    connect(m_objText, &QPlainTextEdit::textChanged, this, edit([this](ReportObject &o) { o.text = m_objText->toPlainText(); }));
    // activated fires only when the person picks a font, so showing an object whose font is not
    // installed leaves its family as read.
    connect(m_objFont, &QFontComboBox::activated, this,
            edit([this](ReportObject &o) { o.font.family = m_objFont->currentFont().family(); }));
    connect(m_objSize, &QDoubleSpinBox::valueChanged, this, edit([this](ReportObject &o) { o.font.size = m_objSize->value(); }));
    connect(m_objBold, &QCheckBox::toggled, this, edit([this](ReportObject &o) { o.font.bold = m_objBold->isChecked(); }));
    connect(m_objItalic, &QCheckBox::toggled, this, edit([this](ReportObject &o) { o.font.italic = m_objItalic->isChecked(); }));
    connect(m_objStretch, &QCheckBox::toggled, this, edit([this](ReportObject &o) { o.stretch = m_objStretch->isChecked(); }));
    // moveLeft and moveTop keep the size, while setWidth and setHeight keep the left and top.
    connect(m_objX, &QDoubleSpinBox::valueChanged, this, edit([this](ReportObject &o) { o.rect.moveLeft(m_objX->value()); }));
    connect(m_objY, &QDoubleSpinBox::valueChanged, this, edit([this](ReportObject &o) { o.rect.moveTop(m_objY->value()); }));
    connect(m_objW, &QDoubleSpinBox::valueChanged, this, edit([this](ReportObject &o) { o.rect.setWidth(m_objW->value()); }));
    connect(m_objH, &QDoubleSpinBox::valueChanged, this, edit([this](ReportObject &o) { o.rect.setHeight(m_objH->value()); }));
    connect(m_objVisible, &QLineEdit::textEdited, this, edit([this](ReportObject &o) { o.visibleWhen = m_objVisible->text(); }));
    connect(m_objHighlight, &QLineEdit::textEdited, this,
            edit([this](ReportObject &o) { o.highlightWhen = m_objHighlight->text(); }));
    connect(m_objFormat, &QLineEdit::textEdited, this, edit([this](ReportObject &o) { o.format = m_objFormat->text(); }));
    connect(m_objAlignH, &QComboBox::activated, this, edit([this](ReportObject &o) {
        // Only the horizontal bits are replaced. AlignRight | AlignVCenter with "Centro" chosen
        // becomes AlignHCenter | AlignVCenter.
        o.align = (o.align & ~Qt::AlignHorizontal_Mask) | Qt::Alignment(m_objAlignH->currentData().toInt());
    }));
    connect(m_objAlignV, &QComboBox::activated, this, edit([this](ReportObject &o) {
        o.align = (o.align & ~Qt::AlignVertical_Mask) | Qt::Alignment(m_objAlignV->currentData().toInt());
    }));
    // A colour is taken once it reads as one; an empty fill is transparent.
    connect(m_objColor, &QLineEdit::textEdited, this, edit([this](ReportObject &o) {
        const QColor c = QColor::fromString(m_objColor->text().trimmed());
        // Partly typed text that does not parse is ignored and the old colour stays, although the
        // undo snapshot has already been taken.
        if (c.isValid())
            o.color = c;
    }));
    connect(m_objFill, &QLineEdit::textEdited, this, edit([this](ReportObject &o) {
        const QString t = m_objFill->text().trimmed();
        const QColor c = QColor::fromString(t);
        // An empty fill stores an invalid QColor, which stands for transparent; any other text is
        // taken only when it parses.
        if (t.isEmpty() || c.isValid())
            o.fill = t.isEmpty() ? QColor() : c;
    }));
    const unsigned char edges[] = {FrameLeft, FrameTop, FrameRight, FrameBottom};
    for (int i = 0; i < 4; ++i)
        connect(m_objFrame[i], &QCheckBox::toggled, this, edit([this, i, edge = edges[i]](ReportObject &o) {
            // Sets or clears only this edge's bit and leaves the other three as they were.
            o.frame = m_objFrame[i]->isChecked() ? (o.frame | edge) : (o.frame & ~edge);
        }));
    connect(m_objWrap, &QCheckBox::toggled, this, edit([this](ReportObject &o) { o.wordWrap = m_objWrap->isChecked(); }));
    connect(m_objFit, &QComboBox::activated, this, edit([this](ReportObject &o) { o.fit = TextFit(m_objFit->currentData().toInt()); }));
    connect(m_objKeepAspect, &QCheckBox::toggled, this,
            edit([this](ReportObject &o) { o.keepAspect = m_objKeepAspect->isChecked(); }));
}

void ReportDesigner::connectBandFields()
{
    const auto edit = [this](auto apply) {
        return [this, apply] {
            Band *b = selectedBand();
            if (m_loading || !b)
                return;
            remember(sender());
            apply(*selectedBand());
            edited();
            m_canvas->templateChanged();
        };
    };
    connect(m_bandName, &QLineEdit::textEdited, this, edit([this](Band &b) { b.name = m_bandName->text(); }));
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, edit([this](Band &b) { b.height = m_bandHeight->value(); }));
    connect(m_bandDataset, &QLineEdit::textEdited, this, edit([this](Band &b) { b.dataset = m_bandDataset->text(); }));
    connect(m_bandCondition, &QLineEdit::textEdited, this, edit([this](Band &b) { b.condition = m_bandCondition->text(); }));
    connect(m_bandKeep, &QCheckBox::toggled, this, edit([this](Band &b) { b.keepTogether = m_bandKeep->isChecked(); }));
    connect(m_bandReprint, &QCheckBox::toggled, this, edit([this](Band &b) { b.reprint = m_bandReprint->isChecked(); }));
    connect(m_bandNewPage, &QLineEdit::textEdited, this, edit([this](Band &b) { b.newPageWhen = m_bandNewPage->text(); }));
    connect(m_bandVisible, &QLineEdit::textEdited, this, edit([this](Band &b) { b.visibleWhen = m_bandVisible->text(); }));
}

Band *ReportDesigner::selectedBand()
{
    const int b = m_canvas->selectedBand();
    // The canvas indexes can point past the bands after an undo or a removal, so they are checked
    // before use.
    return b >= 0 && b < m_tmpl.bands.size() ? &m_tmpl.bands[b] : nullptr;
}

ReportObject *ReportDesigner::selectedObject()
{
    Band *band = selectedBand();
    const int o = m_canvas->selectedObject();
    return band && o >= 0 && o < band->objects.size() ? &band->objects[o] : nullptr;
}

void ReportDesigner::showSelection()
{
    // Every field handler returns while this is set, so filling the panel writes nothing back and
    // pushes no undo state.
    m_loading = true;
    if (const ReportObject *o = selectedObject()) {
        m_panel->setCurrentIndex(1);
        m_objName->setText(o->name);
        // setPlainText would reset the editor's cursor and its own undo, so it is called only when
        // the text differs.
        if (m_objText->toPlainText() != o->text)
            m_objText->setPlainText(o->text);
        m_objFont->setCurrentFont(QFont(o->font.family));
        m_objSize->setValue(o->font.size);
        m_objBold->setChecked(o->font.bold);
        m_objItalic->setChecked(o->font.italic);
        m_objStretch->setChecked(o->stretch);
        m_objX->setValue(o->rect.x());
        m_objY->setValue(o->rect.y());
        m_objW->setValue(o->rect.width());
        m_objH->setValue(o->rect.height());
        m_objVisible->setText(o->visibleWhen);
        m_objHighlight->setText(o->highlightWhen);
        m_objFormat->setText(o->format);
        // findData gives -1 when the object's bits match no item, for example when there are no
        // horizontal bits at all, and qMax then shows the first item.
        m_objAlignH->setCurrentIndex(qMax(0, m_objAlignH->findData(int(o->align & Qt::AlignHorizontal_Mask))));
        m_objAlignV->setCurrentIndex(qMax(0, m_objAlignV->findData(int(o->align & Qt::AlignVertical_Mask))));
        m_objColor->setText(o->color.name());
        // An invalid fill is shown as an empty field, the same text that means transparent when
        // typed.
        m_objFill->setText(o->fill.isValid() ? o->fill.name() : QString());
        const unsigned char edges[] = {FrameLeft, FrameTop, FrameRight, FrameBottom};
        for (int i = 0; i < 4; ++i)
            m_objFrame[i]->setChecked(o->frame & edges[i]);
        m_objWrap->setChecked(o->wordWrap);
        m_objFit->setCurrentIndex(qMax(0, m_objFit->findData(int(o->fit))));
        m_objKeepAspect->setChecked(o->keepAspect);
    } else if (const Band *b = selectedBand()) {
        m_panel->setCurrentIndex(2);
        m_bandName->setText(b->name);
        m_bandHeight->setValue(b->height);
        m_bandDataset->setText(b->dataset);
        m_bandCondition->setText(b->condition);
        m_bandKeep->setChecked(b->keepTogether);
        m_bandReprint->setChecked(b->reprint);
        m_bandNewPage->setText(b->newPageWhen);
        m_bandVisible->setText(b->visibleWhen);
    } else {
        // With nothing selected the panel shows the page settings.
        m_panel->setCurrentIndex(0);
        m_pageWidth->setValue(m_tmpl.page.width);
        m_pageHeight->setValue(m_tmpl.page.height);
        m_pageLandscape->setChecked(m_tmpl.page.landscape);
        m_marginLeft->setValue(m_tmpl.page.left);
        m_marginRight->setValue(m_tmpl.page.right);
        m_marginTop->setValue(m_tmpl.page.top);
        m_marginBottom->setValue(m_tmpl.page.bottom);
    }
    m_loading = false;
}

void ReportDesigner::addObject(ObjectKind kind)
{
    Band *band = selectedBand();
    if (!band) {
        m_dialogs.warn(QStringLiteral("Selecione a banda onde o objeto será incluído."));
        return;
    }
    remember(nullptr);
    ReportObject o;
    o.kind = kind;
    o.name = uniqueName(m_tmpl, objectKindName(kind));
    // A new object sits at the band's top left corner, 40 mm wide and 5 mm tall, or 20 by 20 for a
    // QR code. In a band 3 mm tall a text box is 40 by 3.
    o.rect = QRectF(0, 0, kind == ObjectKind::QrCode ? 20 : 40, kind == ObjectKind::QrCode ? 20 : qMin(5.0, band->height));
    if (kind == ObjectKind::Line)
        o.rect.setHeight(0);
    o.text = kind == ObjectKind::Text ? QStringLiteral("Texto") : QString();
    band->objects.append(o);
    edited();
    m_canvas->templateChanged();
    // Selects the new object, which is the last one in its band.
    m_canvas->select(m_canvas->selectedBand(), int(band->objects.size()) - 1);
}

void ReportDesigner::addBand(BandType type)
{
    remember(nullptr);
    Band b;
    b.type = type;
    b.name = uniqueName(m_tmpl, QStringLiteral("Banda"));
    b.height = 10;
    // The new band goes after the selected band, or at the end when none is selected. With band 2
    // selected it goes to index 3.
    const int at = m_canvas->selectedBand() < 0 ? int(m_tmpl.bands.size()) : m_canvas->selectedBand() + 1;
    m_tmpl.bands.insert(at, b);
    edited();
    m_canvas->templateChanged();
    // Selects the new band with no object.
    m_canvas->select(at, -1);
}

void ReportDesigner::removeSelection()
{
    Band *band = selectedBand();
    if (!band)
        return;
    const int o = m_canvas->selectedObject();
    // An object is removed without asking. A band and all its objects go only after a yes.
    if (o >= 0) {
        remember(nullptr);
        band->objects.removeAt(o);
        edited();
        m_canvas->templateChanged();
        // After removal the band stays selected, with no object.
        m_canvas->select(m_canvas->selectedBand(), -1);
        return;
    }
    if (!m_dialogs.ask(QStringLiteral("Excluir a banda ") + band->name + QStringLiteral(" e seus objetos?")))
        return;
    remember(nullptr);
    m_tmpl.bands.removeAt(m_canvas->selectedBand());
    edited();
    m_canvas->templateChanged();
    // Clears the selection, whose band index no longer exists or now names another band.
    m_canvas->select(-1, -1);
}

Report ReportDesigner::previewReport() const
{
    Report report;
    report.tmpl = m_tmpl;
    report.datasets = sampleDatasets(m_tmpl);
    // Datasets reading only the laboratory's fields get its real record, so the header
    // shows as it will print (its conditions, CABECALHO and USAR_LOGOMARCA, included).
    if (!m_laboratory.isEmpty())
        for (auto it = report.datasets.begin(); it != report.datasets.end(); ++it) {
            // A dataset counts as the laboratory's when it has columns and every one of them is a
            // column of the laboratory record, compared without case. A dataset reading CABECALHO
            // and USAR_LOGOMARCA is replaced when the record has both columns and keeps its sample
            // rows when the record lacks either. A dataset with no columns is never replaced.
            bool laboratory = !it.value().columns().isEmpty();
            for (const QString &column : it.value().columns())
                laboratory = laboratory && m_laboratory.columns().contains(column, Qt::CaseInsensitive);
            if (laboratory)
                it.value() = m_laboratory;
        }
    return report;
}

void ReportDesigner::preview()
{
    common::guarded(m_dialogs, [&] {
        PrintJob job;
        job.title = QStringLiteral("Visualização com dados de exemplo");
        // The preview shows the template as it stands, unsaved, filled with example data.
        PreviewDialog dialog(Layout::run(previewReport()), job, m_dialogs, this);
        dialog.exec();
    });
}

bool ReportDesigner::save()
{
    // m_modified is cleared only when the write succeeds. A false result tells reject to keep the
    // dialog open.
    if (!common::guarded(m_dialogs, [&] { TemplateFile::save(m_tmpl, m_path); }))
        return false;
    m_modified = false;
    return true;
}

void ReportDesigner::reject()
{
    // The Escape key and the window's close button both reach reject. With unsaved changes, a "no"
    // closes and discards them, a "yes" saves first, and a failed save keeps the dialog open.
    if (m_modified && m_dialogs.ask(QStringLiteral("Salvar as alterações?")) && !save())
        return;
    QDialog::reject();
}

} // namespace reports

#include "reports/ui/ReportDesigner.h"

#include "common/Dialogs.h"
#include "reports/PrintJob.h"
#include "reports/engine/Layout.h"
#include "reports/engine/SampleRows.h"
#include "reports/engine/TemplateError.h"
#include "reports/engine/TemplateFile.h"
#include "reports/ui/DesignCanvas.h"
#include "reports/ui/PreviewDialog.h"

#include <QAction>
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
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace reports {

namespace {

template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QDoubleSpinBox *mmBox(const char *name)
{
    auto *box = named(new QDoubleSpinBox, name);
    box->setRange(-2000, 2000);
    box->setDecimals(3);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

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

ReportDesigner::ReportDesigner(const Template &tmpl, const QString &path, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_tmpl(tmpl), m_path(path), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("Editor de relatório - ") + QFileInfo(path).fileName());
    resize(1200, 800);

    auto *bar = named(new QToolBar(this), "designerToolBar");
    const auto action = [bar](const char *name, const QString &text) {
        QAction *a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    connect(action("actionSave", QStringLiteral("Salvar")), &QAction::triggered, this, &ReportDesigner::save);
    connect(action("actionPreview", QStringLiteral("Visualizar")), &QAction::triggered, this, &ReportDesigner::preview);
    bar->addSeparator();
    const QList<QPair<ObjectKind, QString>> kinds = {
        {ObjectKind::Text, QStringLiteral("Texto")},     {ObjectKind::Image, QStringLiteral("Imagem")},
        {ObjectKind::Line, QStringLiteral("Linha")},     {ObjectKind::Rectangle, QStringLiteral("Retângulo")},
        {ObjectKind::Code128, QStringLiteral("Código de barras")}, {ObjectKind::QrCode, QStringLiteral("QR code")}};
    for (const auto &[kind, text] : kinds) {
        QAction *a = bar->addAction(text);
        a->setObjectName(QStringLiteral("actionAdd_") + objectKindName(kind));
        connect(a, &QAction::triggered, this, [this, kind = kind] { addObject(kind); });
    }
    bar->addSeparator();
    m_newBandType = named(new QComboBox(bar), "newBandType");
    for (int t = int(BandType::ReportTitle); t <= int(BandType::PageFooter); ++t)
        m_newBandType->addItem(bandTypeName(BandType(t)), t);
    bar->addWidget(m_newBandType);
    connect(action("actionAddBand", QStringLiteral("Nova banda")), &QAction::triggered, this,
            [this] { addBand(BandType(m_newBandType->currentData().toInt())); });
    connect(action("actionDelete", QStringLiteral("Excluir")), &QAction::triggered, this, &ReportDesigner::removeSelection);

    m_canvas = new DesignCanvas(&m_tmpl);
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_canvas);
    scroll->setWidgetResizable(false);

    auto *objectPage = new QWidget;
    auto *of = new QFormLayout(objectPage);
    of->addRow(QStringLiteral("Nome"), m_objName = named(new QLineEdit, "propName"));
    of->addRow(QStringLiteral("Expressão"), m_objText = named(new QPlainTextEdit, "propText"));
    of->addRow(QStringLiteral("Fonte"), m_objFont = named(new QFontComboBox, "propFont"));
    of->addRow(QStringLiteral("Tamanho"), m_objSize = named(new QDoubleSpinBox, "propSize"));
    m_objSize->setRange(1, 200);
    of->addRow(QString(), m_objBold = named(new QCheckBox(QStringLiteral("Negrito")), "propBold"));
    of->addRow(QString(), m_objItalic = named(new QCheckBox(QStringLiteral("Itálico")), "propItalic"));
    of->addRow(QString(), m_objStretch = named(new QCheckBox(QStringLiteral("Esticar conforme o texto")), "propStretch"));
    of->addRow(QStringLiteral("Esquerda"), m_objX = mmBox("propX"));
    of->addRow(QStringLiteral("Topo"), m_objY = mmBox("propY"));
    of->addRow(QStringLiteral("Largura"), m_objW = mmBox("propWidth"));
    of->addRow(QStringLiteral("Altura"), m_objH = mmBox("propHeight"));
    m_objW->setMinimum(0);
    m_objH->setMinimum(0);
    of->addRow(QStringLiteral("Visível quando"), m_objVisible = named(new QLineEdit, "propVisibleWhen"));
    of->addRow(QStringLiteral("Vermelho quando"), m_objHighlight = named(new QLineEdit, "propHighlightWhen"));
    of->addRow(QStringLiteral("Formato numérico"), m_objFormat = named(new QLineEdit, "propFormat"));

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

    m_panel = named(new QStackedWidget, "propertyPanel");
    m_panel->addWidget(new QLabel(QStringLiteral("Selecione uma banda ou um objeto.")));
    m_panel->addWidget(objectPage);
    m_panel->addWidget(bandPage);

    auto *split = new QSplitter;
    split->addWidget(scroll);
    split->addWidget(m_panel);
    split->setStretchFactor(0, 3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(split);

    connect(m_canvas, &DesignCanvas::selectionChanged, this, &ReportDesigner::showSelection);
    connect(m_canvas, &DesignCanvas::objectEdited, this, [this] {
        m_modified = true;
        showSelection();
    });
    connectObjectFields();
    connectBandFields();
}

// Each field writes its own property, and only when the person changes it: a property the
// panel cannot show exactly (a size out of its range, a font not installed) stays as read.
void ReportDesigner::connectObjectFields()
{
    const auto edit = [this](auto apply) {
        return [this, apply] {
            ReportObject *o = selectedObject();
            if (m_loading || !o)
                return;
            apply(*o);
            m_modified = true;
            m_canvas->update();
        };
    };
    connect(m_objName, &QLineEdit::textEdited, this, edit([this](ReportObject &o) { o.name = m_objName->text(); }));
    connect(m_objText, &QPlainTextEdit::textChanged, this, edit([this](ReportObject &o) { o.text = m_objText->toPlainText(); }));
    connect(m_objFont, &QFontComboBox::activated, this,
            edit([this](ReportObject &o) { o.font.family = m_objFont->currentFont().family(); }));
    connect(m_objSize, &QDoubleSpinBox::valueChanged, this, edit([this](ReportObject &o) { o.font.size = m_objSize->value(); }));
    connect(m_objBold, &QCheckBox::toggled, this, edit([this](ReportObject &o) { o.font.bold = m_objBold->isChecked(); }));
    connect(m_objItalic, &QCheckBox::toggled, this, edit([this](ReportObject &o) { o.font.italic = m_objItalic->isChecked(); }));
    connect(m_objStretch, &QCheckBox::toggled, this, edit([this](ReportObject &o) { o.stretch = m_objStretch->isChecked(); }));
    connect(m_objX, &QDoubleSpinBox::valueChanged, this, edit([this](ReportObject &o) { o.rect.moveLeft(m_objX->value()); }));
    connect(m_objY, &QDoubleSpinBox::valueChanged, this, edit([this](ReportObject &o) { o.rect.moveTop(m_objY->value()); }));
    connect(m_objW, &QDoubleSpinBox::valueChanged, this, edit([this](ReportObject &o) { o.rect.setWidth(m_objW->value()); }));
    connect(m_objH, &QDoubleSpinBox::valueChanged, this, edit([this](ReportObject &o) { o.rect.setHeight(m_objH->value()); }));
    connect(m_objVisible, &QLineEdit::textEdited, this, edit([this](ReportObject &o) { o.visibleWhen = m_objVisible->text(); }));
    connect(m_objHighlight, &QLineEdit::textEdited, this,
            edit([this](ReportObject &o) { o.highlightWhen = m_objHighlight->text(); }));
    connect(m_objFormat, &QLineEdit::textEdited, this, edit([this](ReportObject &o) { o.format = m_objFormat->text(); }));
}

void ReportDesigner::connectBandFields()
{
    const auto edit = [this](auto apply) {
        return [this, apply] {
            Band *b = selectedBand();
            if (m_loading || !b)
                return;
            apply(*b);
            m_modified = true;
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
    m_loading = true;
    if (const ReportObject *o = selectedObject()) {
        m_panel->setCurrentIndex(1);
        m_objName->setText(o->name);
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
        m_panel->setCurrentIndex(0);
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
    ReportObject o;
    o.kind = kind;
    o.name = uniqueName(m_tmpl, objectKindName(kind));
    o.rect = QRectF(0, 0, kind == ObjectKind::QrCode ? 20 : 40, kind == ObjectKind::QrCode ? 20 : qMin(5.0, band->height));
    if (kind == ObjectKind::Line)
        o.rect.setHeight(0);
    o.text = kind == ObjectKind::Text ? QStringLiteral("Texto") : QString();
    band->objects.append(o);
    m_modified = true;
    m_canvas->templateChanged();
    m_canvas->select(m_canvas->selectedBand(), int(band->objects.size()) - 1);
}

void ReportDesigner::addBand(BandType type)
{
    Band b;
    b.type = type;
    b.name = uniqueName(m_tmpl, QStringLiteral("Banda"));
    b.height = 10;
    const int at = m_canvas->selectedBand() < 0 ? int(m_tmpl.bands.size()) : m_canvas->selectedBand() + 1;
    m_tmpl.bands.insert(at, b);
    m_modified = true;
    m_canvas->templateChanged();
    m_canvas->select(at, -1);
}

void ReportDesigner::removeSelection()
{
    Band *band = selectedBand();
    if (!band)
        return;
    const int o = m_canvas->selectedObject();
    if (o >= 0) {
        band->objects.removeAt(o);
        m_modified = true;
        m_canvas->templateChanged();
        m_canvas->select(m_canvas->selectedBand(), -1);
        return;
    }
    if (!m_dialogs.ask(QStringLiteral("Excluir a banda ") + band->name + QStringLiteral(" e seus objetos?")))
        return;
    m_tmpl.bands.removeAt(m_canvas->selectedBand());
    m_modified = true;
    m_canvas->templateChanged();
    m_canvas->select(-1, -1);
}

void ReportDesigner::preview()
{
    Report report;
    report.tmpl = m_tmpl;
    report.datasets = sampleDatasets(m_tmpl);
    try {
        PrintJob job;
        job.title = QStringLiteral("Visualização com dados de exemplo");
        PreviewDialog dialog(Layout::run(report), job, m_dialogs, this);
        dialog.exec();
    } catch (const TemplateError &e) {
        m_dialogs.error(e.message());
    }
}

bool ReportDesigner::save()
{
    try {
        TemplateFile::save(m_tmpl, m_path);
    } catch (const TemplateError &e) {
        m_dialogs.error(e.message());
        return false;
    }
    m_modified = false;
    return true;
}

void ReportDesigner::reject()
{
    if (m_modified && m_dialogs.ask(QStringLiteral("Salvar as alterações?")) && !save())
        return;
    QDialog::reject();
}

} // namespace reports

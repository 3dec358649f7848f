/*
 * Lists the report template files as a tree of named groups and lets one be opened in the report
 * designer. A click on a file node loads that template into m_loaded and records its path. The
 * "Editar" button then runs a modal ReportDesigner on that copy and, once it closes, reloads the
 * file so the next edit starts from what was saved. m_loaded and m_loadedPath are set and cleared
 * together, so the template held always matches the path the designer saves to. Nothing can be
 * edited until a file node has loaded without error.
 */
#include "reports/ui/FrmEditar.h"

#include "common/Dialogs.h"
#include "reports/engine/TemplateError.h"
#include "reports/engine/TemplateFile.h"
#include "reports/ui/ReportDesigner.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

// One tree entry. An entry with an empty file starts a group, and each entry with a file becomes a
// child of the most recent group, so the table has to open with a group for its files to have a
// parent.
struct Node
{
    const char16_t *file;        // empty for a group
    const char16_t *label;
    const char16_t *description;
};

// A file may appear under two labels, as FrPorExames.fr3 and FrPacxDia.fr3 each do, and both nodes
// load and edit the same file. File nodes show the file name, while the label and description
// appear under the tree when the node is clicked.
constexpr Node kNodes[] = {
    {u"", u"Imprimir Laudos", u""},
    {u"frlaudos.fr3", u"Nome do arquivo: Imprimir laudo", u"Imprimir laudos de um paciente."},
    {u"frtodos.fr3", u"Nome do arquivo: Imprimir todos", u"Imprimir todos os pacientes de um dia."},
    {u"Frlaudos3.fr3", u"Nome do arquivo: Imprimir Selecionados", u"Imprimir laudos selecionados de um paciente."},
    {u"Frlaudo1.fr3", u"Nome do arquivo: Imprimir um exame", u"Imprimir apenas um exame do paciente, via resultados por paciente."},
    {u"Frlaudo1ex.fr3", u"Nome do arquivo: Imprimir um exame", u"Imprimir apenas um exame do paciente, via resultados por exame."},
    {u"frlaudos_ass.fr3", u"Nome do arquivo: Imprimir laudo", u"Imprimir laudos de um paciente com assinatura."},
    {u"frtodos_ass.fr3", u"Nome do arquivo: Imprimir todos", u"Imprimir todos os pacientes de um dia com assinatura."},
    {u"Frlaudos3_ass.fr3", u"Nome do arquivo: Imprimir Selecionados", u"Imprimir laudos selecionados de um paciente com assinatura."},
    {u"Frlaudo1_ass.fr3", u"Nome do arquivo: Imprimir um exame", u"Imprimir apenas um exame do paciente, via resultados por paciente com assinatura."},
    {u"Frlaudo1ex_ass.fr3", u"Nome do arquivo: Imprimir um exame", u"Imprimir apenas um exame do paciente, via resultados por exame com assinatura."},
    {u"", u"Faturamento e Estatísticas", u""},
    {u"FrFatconvenios.fr3", u"Nome do arquivo: Fat. por Convênios", u"Imprimir faturamento por Convênios"},
    {u"Frfatura_geral.fr3", u"Nome do arquivo: Fat. Geral", u"Imprimir faturamento Geral"},
    // The statistics per post are printed by the per-exam statistics screen with a post chosen.
    {u"frEstatExames.fr3", u"Nome do arquivo: Estat. por Posto", u"Imprimir estatística por Posto."},
    {u"FrEstatConv.fr3", u"Nome do arquivo: Estat. por Convênio", u"Imprimir estatísticas por Convênios."},
    {u"FrPorExames.fr3", u"Nome do arquivo: Estat. por Exames", u"Imprimir estatísticas por Exames."},
    {u"FrPacxDia.fr3", u"Nome do arquivo: Estat. Pac. x Dia", u"Imprimir estatísticas Paciente x Dia."},
    {u"FrListaExames.fr3", u"Nome do arquivo: Listagem por Exames", u"Imprimir listagem por Exames."},
    {u"Frlogs.fr3", u"Nome do arquivo: Controle de Logs", u"Imprimir Controle de Logs."},
    {u"Frpac.fr3", u"Nome do arquivo: Mapa - Por Paciente", u"Imprimir mapa de produção por paciente."},
    {u"FrEspDia.fr3", u"Nome do arquivo: Mapa - Especial por dia", u"Imprimir mapa de produção - Especial por dia."},
    {u"FrPorExames.fr3", u"Nome do arquivo: Mapa - Por Exames", u"Imprimir mapa de produção - Por exames."},
    {u"FrPorSecao.fr3", u"Nome do arquivo: Mapa - Por Seção", u"Imprimir mapa de produção - Por seção."},
    {u"FrPacxDia.fr3", u"Nome do arquivo: Mapa - Por PxD", u"Imprimir mapa de produção paciente x Dia."},
    {u"", u"Orçamento", u""},
    {u"FrOrcam.fr3", u"Nome do arquivo: Imprimir Orçamento", u"Imprimir orçamento do paciente."},
    {u"", u"Protocolo", u""},
    {u"FrProtocolo.fr3", u"Nome do arquivo: Imprimir Protocolo", u"Imprimir o protocolo do paciente."},
    {u"FrEtiquetas.fr3", u"Nome do arquivo: Imprimir Etiqueta", u"Imprimir a etiqueta para tubo."},
    {u"", u"Caixa", u""},
    {u"FrCaixa_res.fr3", u"Nome do arquivo: Caixa Resumido", u"Imprimir o caixa resumido."},
    {u"FrCaixa.fr3", u"Nome do arquivo: Caixa Detalhado", u"Imprimir o caixa detalhado."},
};

// Each item carries its own file, label and description in these roles, so nodeClicked reads them
// back from the item and never indexes kNodes; an empty file role marks a group.
constexpr int kFileRole = Qt::UserRole;
constexpr int kLabelRole = Qt::UserRole + 1;
constexpr int kDescriptionRole = Qt::UserRole + 2;

} // namespace

FrmEditar::FrmEditar(const QString &templateFolder, Dialogs &dialogs, QWidget *parent, const data::Rows &laboratory)
    : QDialog(parent), m_folder(templateFolder), m_laboratory(laboratory), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FrmEditar"));
    setWindowTitle(QStringLiteral("EDITOR DE LAUDOS E RELATÓRIOS"));
    // Fits a 1024 x 600 display with its "Editar" button in sight.
    resize(520, 560);

    auto *header = new QLabel(QStringLiteral("EDITOR DE LAUDOS E RELATÓRIOS"), this);
    header->setObjectName(QStringLiteral("labelTitulo"));
    header->setAlignment(Qt::AlignCenter);
    header->setProperty("papel", QStringLiteral("cabecalho"));

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeTemplates"));
    m_tree->setHeaderHidden(true);
    QTreeWidgetItem *group = nullptr;
    for (const Node &n : kNodes) {
        const QString file = QString::fromUtf16(n.file);
        // Groups are top-level items of m_tree, and files hang under the group created last in the
        // loop.
        QTreeWidgetItem *item = file.isEmpty() ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(group);
        if (file.isEmpty())
            group = item;
        item->setText(0, file.isEmpty() ? QString::fromUtf16(n.label) : file);
        item->setData(0, kFileRole, file);
        item->setData(0, kLabelRole, QString::fromUtf16(n.label));
        item->setData(0, kDescriptionRole, QString::fromUtf16(n.description));
    }
    // Every group starts open, so all files are visible without expanding anything.
    m_tree->expandAll();

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("labelNome"));
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("labelDescricao"));
    m_description->setWordWrap(true);
    auto *editButton = new QPushButton(QStringLiteral("Editar"), this);
    editButton->setObjectName(QStringLiteral("btnEditar"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_label);
    layout->addWidget(m_description);
    layout->addWidget(editButton);

    // Only a mouse click on an item reaches nodeClicked; moving the current item with the keyboard
    // changes neither the labels nor the loaded template.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { nodeClicked(item); });
    connect(editButton, &QPushButton::clicked, this, &FrmEditar::edit);
}

void FrmEditar::nodeClicked(QTreeWidgetItem *item)
{
    m_label->setText(item->data(0, kLabelRole).toString());
    m_description->setText(item->data(0, kDescriptionRole).toString());
    // A group node updates the two labels but returns here, leaving the last loaded template in
    // place for "Editar".
    const QString file = item->data(0, kFileRole).toString();
    if (file.isEmpty())
        return;
    // The file name is appended to m_folder by plain concatenation before resolve turns it into
    // the path to load.
    const QString path = TemplateFile::resolve(m_folder + file);
    try {
        m_loaded = TemplateFile::load(path);
        // The path is stored only after load succeeds, so on a failure both members are left to
        // the catch block below.
        m_loadedPath = path;
    } catch (const TemplateError &e) {
        // "Editar" must not open the template clicked before under this node's name.
        m_loaded.reset();
        m_loadedPath.clear();
        m_dialogs.error(e.message());
    }
}

void FrmEditar::edit()
{
    // Either nothing has loaded yet, or the last click failed to load.
    if (!m_loaded) {
        m_dialogs.warn(QStringLiteral("Selecione um relatório na lista."));
        return;
    }
    // The designer keeps its own copy of the template, so edits left unsaved never reach m_loaded.
    ReportDesigner designer(*m_loaded, m_loadedPath, m_dialogs, this);
    designer.setLaboratory(m_laboratory);
    designer.exec();
    try {
        m_loaded = TemplateFile::load(m_loadedPath); // what was saved, not what was left unsaved
    } catch (const TemplateError &) {
        // keep the copy loaded before; the designer already reported its own save errors
    }
}

} // namespace reports

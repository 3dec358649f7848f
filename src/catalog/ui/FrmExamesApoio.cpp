/*
 * Shows ExamGridScreen's exam grid with one column per support laboratory and adds a button for a
 * new exam, a button to edit the selected row, and one clearing button per laboratory. Also builds
 * a hidden panel with one group per laboratory. edit(row) loads the chosen row into the panel's
 * RecordFields and keeps its ID, and savePanel writes those fields through m_service and reloads
 * the list. A context menu on the grid opens the report layout of the current exam.
 */
#include "catalog/ui/FrmExamesApoio.h"

#include "catalog/ui/FrmExames.h"
#include "catalog/ui/Frmlaudos.h"
#include "catalog/ui/RecordFields.h"
#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "session/Session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace catalog {

using namespace Qt::StringLiterals;

namespace {

// Captions are matched to each laboratory's fields by position; a field past the fourth gets an
// empty caption from value(i).
const QStringList kFieldLabels{u"Código"_s, u"Descrição"_s, u"Material"_s, u"Conservante"_s};

QPushButton *addButton(QHBoxLayout *row, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // Buttons keep their creation order, each one placed just before the last item in the row.
    row->insertWidget(row->count() - 1, button); // before "Sair"
    return button;
}

} // namespace

FrmExamesApoio::FrmExamesApoio(Session &session, QWidget *parent)
    : ExamGridScreen(session,
                     {.name = u"FrmExamesApoio"_s,
                      .caption = u"CADASTRO DE EXAMES DE LAB APOIO"_s,
                      .columns = {{u"C_EXAME"_s, u"CÓDIGO"_s},
                                  {u"NOME"_s, u"DESCRIÇÃO"_s},
                                  {u"MATERIAL"_s, u"MATERIAL"_s},
                                  {u"VOLUME"_s, u"VOLUME"_s},
                                  {u"ALVARO"_s, u"ALVARO"_s},
                                  {u"DB"_s, u"DB"_s},
                                  {u"PARDINI"_s, u"PARDINI"_s},
                                  {u"CAMILO"_s, u"S.CAMILO"_s}},
                      .editableColumns = {},
                      .editar = [this](int row) { edit(row); }},
                     parent)
{
    QHBoxLayout *row = buttonRow();
    // "Novo " opens a new exam form as the exam list's "Novo " does.
    connect(addButton(row, u"btnNovo"_s, u"Novo "_s), &QPushButton::clicked, this, [this] {
        FrmExames form(m_session, QString(), this);
        form.exec();
        // The list is reloaded after the form closes so that a new exam shows up.
        list()->reload();
    });
    connect(addButton(row, u"btnEditar"_s, u"Editar"_s), &QPushButton::clicked, this, [this] {
        // Nothing happens when no row is selected.
        if (list()->currentRow() >= 0)
            edit(list()->currentRow());
    });
    for (const SupportLab &lab : ExamSettingsService::supportLabs()) {
        // The object name is the button text with its spaces removed; for example, "A B" gives
        // "btnAB".
        const QString name = u"btn"_s + lab.button.simplified().remove(u' ');
        // lab is captured by value so each button keeps its own laboratory after the loop.
        connect(addButton(row, name, lab.button), &QPushButton::clicked, this, [this, lab] { clear(lab); });
    }
    buildPanel();

    // The table is found by the object name "grid", so the base screen must keep that name.
    auto *grid = findChild<QTableView *>(u"grid"_s);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &at) {
        const int current = list()->currentRow();
        // The menu acts on the current row, not the row under the click, and it does not appear
        // when nothing is selected.
        if (current < 0)
            return;
        const QString code = list()->rows().text(current, u"C_EXAME"_s);
        QMenu menu(this);
        menu.setObjectName(u"menuApoio"_s);
        QAction *configure = menu.addAction(u"Configurar Laudo"_s);
        configure->setObjectName(u"actConfigurarLaudo"_s);
        connect(configure, &QAction::triggered, this, [this, code] { configureReport(code); });
        menu.exec(grid->viewport()->mapToGlobal(at));
    });
}

// "Configurar Laudo": the exam's report lines in their support-laboratory variant.
void FrmExamesApoio::configureReport(const QString &code)
{
    Frmlaudos laudos(m_session, u"Frmlaudos3"_s, code, this);
    laudos.exec();
}

// Four groups alike, one per laboratory, built from the laboratories' own list.
void FrmExamesApoio::buildPanel()
{
    m_panel = new QGroupBox(u"L A B  A P O I O"_s, this);
    m_panel->setObjectName(u"panelApoio"_s);
    auto *outer = new QVBoxLayout(m_panel);
    m_examName = new QLabel(m_panel);
    m_examName->setObjectName(u"lblExame"_s);
    m_examName->setProperty("papel", u"secao"_s);
    outer->addWidget(m_examName);
    auto *groups = new QHBoxLayout;
    outer->addLayout(groups);
    m_fields = new RecordFields(this);
    for (const SupportLab &lab : ExamSettingsService::supportLabs()) {
        auto *group = new QGroupBox(u"Apoio "_s + lab.title, m_panel);
        auto *form = new QFormLayout(group);
        auto *apoio = new QComboBox(group);
        apoio->setObjectName(u"cb"_s + lab.column);
        // The empty third choice lets an unset value show and be saved as it is.
        apoio->addItems({u"SIM"_s, u"NÃO"_s, QString()});
        form->addRow(u"Apoio?"_s, apoio);
        m_fields->add(apoio, lab.column);
        for (int i = 0; i < lab.fields.size(); ++i) {
            auto *edit = new QLineEdit(group);
            edit->setObjectName(u"ed"_s + lab.fields.at(i));
            form->addRow(kFieldLabels.value(i), edit);
            m_fields->add(edit, lab.fields.at(i));
        }
        groups->addWidget(group);
    }
    auto *buttons = new QHBoxLayout;
    const QList<std::pair<QString, QString>> texts{{u"btnGravarDados"_s, u"Gravar os dados"_s},
                                                   {u"btnCancelarRequisicao"_s, u"Cancelar a requisição"_s},
                                                   {u"btnSairPainel"_s, u"Sair"_s}};
    for (const auto &[name, text] : texts) {
        auto *button = new QPushButton(text, m_panel);
        button->setObjectName(name);
        buttons->addWidget(button);
        // Only "Gravar os dados" saves; the other two buttons just hide the panel.
        connect(button, &QPushButton::clicked, this,
                name == u"btnGravarDados"_s ? std::function<void()>([this] { savePanel(); })
                                            : std::function<void()>([this] { m_panel->hide(); }));
    }
    buttons->addStretch();
    outer->addLayout(buttons);
    m_panel->hide();
    // The panel joins the screen's layout hidden and is shown by edit().
    screenLayout()->addWidget(m_panel);
}

void FrmExamesApoio::edit(int row)
{
    const data::Rows &rows = list()->rows();
    // The ID is kept so savePanel writes to the exam that was loaded, even if the selection moves.
    m_examId = rows.value(row, u"ID"_s).toInt();
    m_examName->setText(rows.text(row, u"NOME"_s));
    m_fields->load(rows, row);
    m_panel->show();
}

void FrmExamesApoio::savePanel()
{
    // If the update fails, the panel stays open with the typed values.
    if (common::guarded(m_session.dialogs(), [this] { m_service.update(m_examId, m_fields->read()); })) {
        m_panel->hide();
        list()->reload();
    }
}

void FrmExamesApoio::clear(const SupportLab &lab)
{
    // Nothing is cleared without the user's confirmation.
    if (!m_session.dialogs().ask(u"Você tem certeza que desmarcar os exames para laboratorio de apoio ?"_s))
        return;
    if (common::guarded(m_session.dialogs(), [&] { m_service.clear(lab); })) {
        list()->reload();
        m_session.dialogs().inform(u"Organização ok!"_s);
    }
}

} // namespace catalog

/*
 * Lists exam groups through a ListScreen over GroupStore, with search, sorting, delete and a
 * new-group panel whose "Gravar" creates a group. "Editar" opens FrmExamesGrupo for the selected
 * row's group code. Two buttons open the cloud send and receive screens by name and reload the
 * list when they return.
 */
#include "catalog/ui/FrmExamesGrupoVisual.h"

#include "ui_FrmExamesGrupoVisual.h"

#include "catalog/GroupStore.h"
#include "catalog/ui/FrmExamesGrupo.h"
#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/ListScreen.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QHeaderView>

namespace catalog {

FrmExamesGrupoVisual::FrmExamesGrupoVisual(session::Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmExamesGrupoVisual>()), m_session(session)
{
    ui->setupUi(this);
    // Group code and description are entered in upper case.
    forceUpperCase(ui->edGrupo);
    forceUpperCase(ui->edDescricaoGrupo);
    common::ListScreen::Config config;
    config.columns = {{QStringLiteral("GRUPO"), QStringLiteral("GRUPO")},
                      {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}};
    config.nameColumn = QStringLiteral("DESCRICAO");
    // The clicked column and direction are passed through so that GroupStore does the sorting.
    config.readAll = [this](const QString &column, bool descending) {
        return GroupStore(m_session.db()).list(column, descending);
    };
    config.novo = [this] { showNewPanel(); };
    config.editar = [this](int row) {
        FrmExamesGrupo form(m_session, m_list->rows().text(row, QStringLiteral("GRUPO")), this);
        form.exec();
    };
    // A group is deleted by its code through the static remove.
    config.excluir = [this](int row) { GroupStore::remove(m_session.db(), m_list->rows().text(row, QStringLiteral("GRUPO"))); };
    config.deleteQuestion = [](const data::Rows &rows, int row) {
        return QStringLiteral("Você tem certeza que deseja Excluir o Grupo ") + rows.text(row, QStringLiteral("DESCRICAO"))
            + QStringLiteral("?");
    };
    m_list = new common::ListScreen(session.dialogs(), std::move(config),
                                    {.grid = ui->gridGrupos,
                                     .search = ui->edPesquisa,
                                     .novo = ui->btnNovoGrupo,
                                     .editar = ui->btnEditar,
                                     .excluir = ui->btnExcluir},
                                    this);
    ui->gridGrupos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->gridGrupos->horizontalHeader()->setStretchLastSection(true);
    connect(ui->btnGravarGrupo, &QPushButton::clicked, this, &FrmExamesGrupoVisual::createGroup);
    // Cancelling only hides the panel; the fields are cleared when it is next shown.
    connect(ui->btnCancelarGrupo, &QPushButton::clicked, ui->pnlGrupoNovo, &QWidget::hide);
    // The cloud exchange belongs to the network subsystem, opened by name; the list is
    // read again afterwards, as a post's catalog may have been replaced.
    for (const auto &[cloud, action] : {std::pair{ui->btnParaNuvem, "NuvemGruposEnviar"}, std::pair{ui->btnDaNuvem, "NuvemGruposReceber"}})
        connect(cloud, &QPushButton::clicked, this, [this, name = QString::fromLatin1(action)] {
            // The pair's second string becomes the name of the screen to open.
            session::openScreen(m_session, name, this);
            m_list->reload();
        });
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

FrmExamesGrupoVisual::~FrmExamesGrupoVisual() = default;

void FrmExamesGrupoVisual::showNewPanel()
{
    ui->edGrupo->clear();
    ui->edDescricaoGrupo->clear();
    ui->pnlGrupoNovo->show();
    ui->edGrupo->setFocus();
}

void FrmExamesGrupoVisual::createGroup()
{
    QString refusal;
    // create() returns a refusal message, and an empty one means the group was created. If guarded
    // reports an error, the panel stays open.
    if (!common::guarded(m_session.dialogs(), [&] {
            refusal = GroupStore(m_session.db())
                          .create(ui->edGrupo->text(), ui->edDescricaoGrupo->text(), m_session.lab(QStringLiteral("CODNET")));
        }))
        return;
    // A refusal keeps the panel open and puts the focus back on the code.
    if (!refusal.isEmpty()) {
        m_session.dialogs().warn(refusal);
        ui->edGrupo->setFocus();
        return;
    }
    ui->pnlGrupoNovo->hide();
    // The panel closes and the list is reloaded so that the new group appears.
    m_list->reload();
}

} // namespace catalog

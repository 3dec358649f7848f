/*
 * Lists the member exams of one group in a ListScreen and lets the user add members through
 * FrmPegaExame or delete them. GroupStore writes each change as soon as it is made. The heading
 * shows the group's description, found by scanning GroupStore's list of groups.
 */
#include "catalog/ui/FrmExamesGrupo.h"

#include "ui_FrmExamesGrupo.h"

#include "catalog/GroupStore.h"
#include "catalog/ui/FrmPegaExame.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/ListScreen.h"
#include "session/Session.h"

#include <QHeaderView>

namespace catalog {

FrmExamesGrupo::FrmExamesGrupo(session::Session &session, const QString &group, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmExamesGrupo>()), m_session(session), m_group(group)
{
    ui->setupUi(this);
    common::ListScreen::Config config;
    config.columns = {{QStringLiteral("GRUPO"), QStringLiteral("GRUPO")},
                      {QStringLiteral("C_EXAME"), QStringLiteral("COD EXAME")},
                      {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}};
    // Members keep the order in which they were added, whatever title is clicked.
    config.readAll = [this](const QString &, bool) { return GroupStore(m_session.db()).members(m_group); };
    config.excluir = [this](int row) {
        // A member is deleted by its own row ID, not by its exam code.
        GroupStore(m_session.db()).removeMember(m_list->rows().value(row, QStringLiteral("ID")).toInt());
    };
    config.deleteQuestion = [](const data::Rows &, int) { return QStringLiteral("Deseja excluir este exame?"); };
    m_list = new common::ListScreen(session.dialogs(), std::move(config),
                                    {.grid = ui->gridMembros, .excluir = ui->btnExcluirExames}, this);
    ui->gridMembros->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->gridMembros->horizontalHeader()->setStretchLastSection(true);
    // If the group is not in the list, the label keeps its previous text; if reading fails,
    // guarded handles the error and the dialog still opens.
    common::guarded(m_session.dialogs(), [&] {
        const data::Rows groups = GroupStore(m_session.db()).list();
        for (int i = 0; i < groups.size(); ++i)
            if (groups.text(i, QStringLiteral("GRUPO")) == m_group)
                ui->lblGrupo->setText(groups.text(i, QStringLiteral("DESCRICAO")));
    });
    connect(ui->btnIncluirExame, &QPushButton::clicked, this, &FrmExamesGrupo::addExam);
    // Members are written as they are added or removed: the button only shows the list as stored.
    connect(ui->btnGravar, &QPushButton::clicked, m_list, &common::ListScreen::reload);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

FrmExamesGrupo::~FrmExamesGrupo() = default;

void FrmExamesGrupo::addExam()
{
    const QString codnet = m_session.lab(QStringLiteral("CODNET"));
    FrmPegaExame picker(
        m_session, QStringLiteral("FrmPegaExame2"),
        [this, codnet](const data::Rows &exams, int row) {
            GroupStore(m_session.db())
                .addMember(m_group, exams.text(row, QStringLiteral("C_EXAME")), exams.text(row, QStringLiteral("NOME")), codnet);
        },
        this);
    picker.exec();
    // The list is reloaded after the picker closes so that the added members appear.
    m_list->reload();
    ui->gridMembros->setFocus();
}

} // namespace catalog

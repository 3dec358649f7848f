/*
 * Lists the activity log of a date period in a paged ListScreen whose page query reads m_from and
 * m_to through LogService. Verificar and Excluir validate the dates into those members and then
 * reset the list. Imprimir validates into local variables, so the listed period stays as it was.
 * Deletion asks for confirmation first and resets the list again afterwards, and errors while
 * printing or deleting are reported through guarded.
 */
#include "shell/ui/FrmLogs.h"

#include "ui_FrmLogs.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/ListScreen.h"
#include "session/Session.h"

#include <QHeaderView>

namespace shell {

FrmLogs::FrmLogs(Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmLogs>()), m_session(session), m_service(session.db())
{
    ui->setupUi(this);
    common::ListScreen::Config config;
    config.columns = {{QStringLiteral("DATA"), QStringLiteral("Data"), RowsModel::Column::Date},
                      {QStringLiteral("HORA"), QStringLiteral("Hora"), RowsModel::Column::Time},
                      {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
                      {QStringLiteral("ATIVIDADE"), QStringLiteral("Atividade")},
                      {QStringLiteral("PACIENTE"), QStringLiteral("Paciente")},
                      {QStringLiteral("CODINT"), QStringLiteral("Requisição")},
                      {QStringLiteral("CODNET"), QStringLiteral("Código Net")}};
    // The log grows all day on every workstation: it is read a page at a time.
    config.pageQuery = [this] { return m_service.query(m_from, m_to); };
    // The list reaches the database through the session on each call, rather than keeping its own
    // reference.
    config.database = [this]() -> data::Executor & { return m_session.db(); };
    m_list = new common::ListScreen(session.dialogs(), std::move(config), {.grid = ui->gridLogs}, this);
    QHeaderView *header = ui->gridLogs->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The activity takes what is left of the width.
    header->setSectionResizeMode(3, QHeaderView::Stretch);

    ui->edDataInicial->setDate(m_from);
    ui->edDataFinal->setDate(m_to);
    connect(ui->btnVerificar, &QPushButton::clicked, this, &FrmLogs::verify);
    connect(ui->btnImprimir, &QPushButton::clicked, this, &FrmLogs::print);
    connect(ui->btnExcluir, &QPushButton::clicked, this, &FrmLogs::remove);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::close);
}

FrmLogs::~FrmLogs() = default;

bool FrmLogs::readPeriod(QDate &from, QDate &to)
{
    from = ui->edDataInicial->date();
    to = ui->edDataFinal->date();
    // Both dates are read from the boxes before checking, and checkPeriod decides whether they are
    // acceptable and reports through the dialogs.
    return LogService::checkPeriod(from, to, m_session.dialogs());
}

void FrmLogs::verify()
{
    if (!readPeriod(m_from, m_to))
        return;
    // The reset happens only after the new period is stored in the members the page query reads.
    m_list->resetOrder();
}

void FrmLogs::print()
{
    QDate from, to;
    if (!readPeriod(from, to))
        return;
    common::guarded(m_session.dialogs(), [&] {
        m_session.dialogs().preview(
            m_service.printJob(from, to, m_session.templatePath(QStringLiteral("frLogs.fr3"))));
    });
}

void FrmLogs::remove()
{
    if (!readPeriod(m_from, m_to))
        return;
    // The list is reset before the question, so the rows about to be deleted are the ones on
    // screen.
    m_list->resetOrder();
    if (!m_session.dialogs().ask(QStringLiteral("Você tem certeza excluir registro de logs?")))
        return;
    common::guarded(m_session.dialogs(), [&] { m_service.deletePeriod(m_from, m_to); });
    // The list is reset again after the deletion, even when it failed, so the grid matches the
    // table.
    m_list->resetOrder();
}

} // namespace shell

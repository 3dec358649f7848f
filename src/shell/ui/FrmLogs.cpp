#include "shell/ui/FrmLogs.h"

#include "ui_FrmLogs.h"

#include "common/Dialogs.h"
#include "common/ui/RowsModel.h"
#include "data/DbError.h"
#include "shell/Session.h"

#include <QHeaderView>
#include <QShowEvent>

namespace shell {

FrmLogs::FrmLogs(Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmLogs>()), m_session(session), m_service(session.db())
{
    ui->setupUi(this);
    m_model = new RowsModel({{QStringLiteral("DATA"), QStringLiteral("Data"), RowsModel::Column::Date},
                             {QStringLiteral("HORA"), QStringLiteral("Hora"), RowsModel::Column::Time},
                             {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
                             {QStringLiteral("ATIVIDADE"), QStringLiteral("Atividade")},
                             {QStringLiteral("PACIENTE"), QStringLiteral("Paciente")},
                             {QStringLiteral("CODINT"), QStringLiteral("Requisição")},
                             {QStringLiteral("CODNET"), QStringLiteral("Código Net")}},
                            this);
    ui->gridLogs->setModel(m_model);
    ui->gridLogs->horizontalHeader()->setSectionsClickable(true);
    ui->gridLogs->verticalHeader()->hide();
    ui->gridLogs->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    ui->edDataInicial->setDate(QDate::currentDate());
    ui->edDataFinal->setDate(QDate::currentDate());

    connect(ui->btnVerificar, &QPushButton::clicked, this, &FrmLogs::verify);
    connect(ui->btnImprimir, &QPushButton::clicked, this, &FrmLogs::print);
    connect(ui->btnExcluir, &QPushButton::clicked, this, &FrmLogs::remove);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->gridLogs->horizontalHeader(), &QHeaderView::sectionClicked, this, &FrmLogs::sortBy);
}

FrmLogs::~FrmLogs() = default;

void FrmLogs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Opening lists today's log at once, as "Verificar Logs" would.
    if (!m_shown) {
        m_shown = true;
        verify();
    }
}

bool FrmLogs::readPeriod(QDate &from, QDate &to)
{
    from = ui->edDataInicial->date();
    to = ui->edDataFinal->date();
    return LogService::checkPeriod(from, to, m_session.dialogs());
}

void FrmLogs::reload()
{
    QDate from, to;
    if (!readPeriod(from, to))
        return;
    try {
        m_model->setRows(m_service.list(from, to, m_orderColumn, m_descending));
        ui->gridLogs->resizeColumnsToContents();
        // The activity takes what is left of the width.
        ui->gridLogs->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    } catch (const data::DbError &e) {
        m_session.dialogs().error(e.text());
    }
}

void FrmLogs::verify()
{
    m_orderColumn.clear();
    reload();
}

void FrmLogs::sortBy(int column)
{
    const QString name = m_model->gridColumns().value(column).name;
    // The first title click after opening sorts ascending; each later click, on any
    // title, turns the direction over.
    m_descending = m_sorted ? !m_descending : false;
    m_sorted = true;
    m_orderColumn = name;
    reload();
}

void FrmLogs::print()
{
    QDate from, to;
    if (!readPeriod(from, to))
        return;
    try {
        m_session.dialogs().preview(
            m_service.printJob(from, to, m_session.templatePath(QStringLiteral("frLogs.fr3"))));
    } catch (const data::DbError &e) {
        m_session.dialogs().error(e.text());
    }
}

void FrmLogs::remove()
{
    QDate from, to;
    if (!readPeriod(from, to))
        return;
    verify();
    if (!m_session.dialogs().ask(QStringLiteral("Você tem certeza excluir registro de logs?")))
        return;
    try {
        m_service.deletePeriod(from, to);
    } catch (const data::DbError &e) {
        m_session.dialogs().error(e.text());
    }
    verify();
}

} // namespace shell

/*
 * Lists the appointments in a paged ListScreen and shows the current row's EXAMES text below the
 * grid. ListScreen drives the Novo, Editar and Excluir buttons and calls back novo, editar and
 * remove; each reloads the list afterwards. novo asks whether the person is known and opens
 * FrmAgenda accordingly. editar opens FrmAgendaEdit on the row's ID and reloads after each save.
 * Imprimir opens FrmAgendaP modally.
 */
#include "office/ui/FrmAgendaVisual.h"

#include "office/ui/FrmAgenda.h"
#include "office/ui/FrmAgendaEdit.h"
#include "office/ui/FrmAgendaP.h"
#include "office/ui/ScreenParts.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/FormFit.h"
#include "common/ui/ListScreen.h"
#include "session/Session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace office {

FrmAgendaVisual::FrmAgendaVisual(session::Session &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_service(session)
{
    setObjectName(QStringLiteral("FrmAgendaVisual"));
    auto *layout = new QVBoxLayout(this);
    addTitleBand(this, layout, QStringLiteral("AGENDAMENTO DE PACIENTE"));

    QLineEdit *search = addSearchRow(this, layout, QStringLiteral("Nome do paciente"), QStringLiteral("edNomePaciente"));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("gridAgenda"));
    layout->addWidget(m_grid, 1);
    auto *examsLabel = new QLabel(QStringLiteral("Exames"), this);
    m_exames = new QPlainTextEdit(this);
    m_exames->setObjectName(QStringLiteral("edExames"));
    m_exames->setReadOnly(true);
    m_exames->setMaximumHeight(60);
    examsLabel->setBuddy(m_exames);
    layout->addWidget(examsLabel);
    layout->addWidget(m_exames);

    auto *buttons = new QHBoxLayout;
    QPushButton *novo = namedButton(QStringLiteral("Novo "), QStringLiteral("btnNovo"), this);
    QPushButton *editar = namedButton(QStringLiteral("Editar"), QStringLiteral("btnEditar"), this);
    QPushButton *excluir = namedButton(QStringLiteral("Excluir"), QStringLiteral("btnExcluir"), this);
    QPushButton *imprimir = namedButton(QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"), this);
    QPushButton *sair = namedButton(QStringLiteral("Sair"), QStringLiteral("btnSair"), this);
    for (QPushButton *b : {novo, editar, excluir, imprimir})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(sair);
    layout->addLayout(buttons);

    using Column = RowsModel::Column;
    common::ListScreen::Config config;
    // EXAMES and ID are read from the rows by name even though neither is a shown column.
    config.columns = {{QStringLiteral("PACIENTE"), QStringLiteral("PACIENTE")},
                      {QStringLiteral("NOME"), QStringLiteral("NOME")},
                      {QStringLiteral("DATA_AGENDA"), QStringLiteral("DATA AGENDA"), Column::Date},
                      {QStringLiteral("FONE"), QStringLiteral("FONE")},
                      {QStringLiteral("DATA_NASC"), QStringLiteral("DATA NASC"), Column::Date},
                      {QStringLiteral("SEXO"), QStringLiteral("SEXO")}};
    config.nameColumn = QStringLiteral("NOME");
    // Nothing removes past appointments: the list is read a page at a time.
    config.pageQuery = [this] { return m_service.list(); };
    config.database = [this]() -> data::Executor & { return m_session.db(); };
    config.novo = [this] { this->novo(); };
    config.editar = [this](int row) { this->editar(row); };
    config.excluir = [this](int row) { remove(row); };
    // The question names the person taken from the row's NOME.
    config.deleteQuestion = [](const data::Rows &rows, int row) {
        return AppointmentService::deleteQuestion(rows.text(row, QStringLiteral("NOME")));
    };
    m_list = new common::ListScreen(session.dialogs(), std::move(config),
                                    {.grid = m_grid, .search = search, .novo = novo, .editar = editar, .excluir = excluir},
                                    this);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 1 is NOME, which takes the spare width.
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // showExams runs both on a model reset and on a change of current row, so the exams box
    // follows reloads as well as selection.
    connect(m_list->model(), &QAbstractItemModel::modelReset, this, &FrmAgendaVisual::showExams);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FrmAgendaVisual::showExams);
    connect(imprimir, &QPushButton::clicked, this, [this] {
        FrmAgendaP period(m_session, this);
        period.exec();
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    resize(1000, 560);
    common::growToScreen(this);
}

void FrmAgendaVisual::showExams()
{
    const int row = m_list->currentRow();
    // With no current row the box is cleared rather than left showing the last exams.
    m_exames->setPlainText(row < 0 ? QString() : m_list->rows().text(row, QStringLiteral("EXAMES")));
}

void FrmAgendaVisual::novo()
{
    // The answer picks how FrmAgenda starts: "yes" opens the person picker, "no" opens the blank
    // form.
    const bool known = m_session.dialogs().ask(AppointmentService::knownPersonQuestion());
    FrmAgenda appointment(m_session, known, this);
    appointment.exec();
    // The list reloads whatever the dialog's result, since FrmAgenda may have stored before
    // closing.
    m_list->reload();
}

void FrmAgendaVisual::editar(int row)
{
    // toLongLong on a row without an ID gives 0.
    FrmAgendaEdit appointment(m_session, m_list->rows().value(row, QStringLiteral("ID")).toLongLong(), this);
    // Each store inside the open edit dialog reloads the list at once. The reload after exec
    // covers the close.
    connect(&appointment, &FrmAgendaEdit::saved, m_list, &common::ListScreen::reload);
    appointment.exec();
    m_list->reload();
}

void FrmAgendaVisual::remove(int row)
{
    const qint64 id = m_list->rows().value(row, QStringLiteral("ID")).toLongLong();
    // A failed removal shows its error, and the list still reloads.
    common::guarded(m_session.dialogs(), [&] { m_service.remove(id); });
    m_list->reload();
}

} // namespace office

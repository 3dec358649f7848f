/*
 * Shows every requisition in a paged list through common::ListScreen and runs the reception's
 * actions on its current row. Each action reads the current requisition code and does nothing when
 * it is empty. Otherwise it does its work under guarded, often in a modal FrmCadastro or another
 * box, and then reloads the list so the grid shows the outcome. The summary box lists the current
 * row's exams whenever the current row moves or the model is reset.
 */
#include "reception/ui/FrmCadastroVisual.h"

#include "ui_FrmCadastroVisual.h"

#include "reception/ui/ExamsBox.h"
#include "reception/ui/FrmCadastro.h"
#include "reception/ui/FrmDeletaRequisicao.h"
#include "reception/ui/FrmListaClientes.h"

#include "reception/PaymentService.h"
#include "reception/RegistrationService.h"
#include "reception/RepetitionService.h"
#include "reception/RequisitionStore.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/FormFit.h"
#include "common/ui/ListScreen.h"
#include "session/Session.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QMenu>

namespace reception {

namespace {
using Column = RowsModel::Column;
} // namespace

FrmCadastroVisual::FrmCadastroVisual(session::Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmCadastroVisual>()), m_session(session)
{
    ui->setupUi(this);
    common::ListScreen::Config config;
    // There are thirteen columns in grid order, and only the two date columns are marked as dates.
    // NOME is at index 3, which is the section the header stretches below.
    config.columns = {{u"LAB"_qs, u"POSTO"_qs},          {u"PACIENTE"_qs, u"PACIENTE"_qs},
                      {u"CODIGO_INT"_qs, u"CÓDIGO"_qs},   {u"NOME"_qs, u"NOME"_qs},
                      {u"D_CONV"_qs, u"CONVÊNIO"_qs},     {u"D_CADASTRO"_qs, u"DATA"_qs, Column::Date},
                      {u"PAGO"_qs, u"PAGO"_qs},           {u"D_ENTREGA"_qs, u"ENTREGA"_qs, Column::Date},
                      {u"TRANSP"_qs, u"TRANSP"_qs},       {u"ENVALVARO"_qs, u"ALVARO"_qs},
                      {u"ENVCAMILO"_qs, u"CAMILO"_qs},    {u"ENVDB"_qs, u"DB"_qs},
                      {u"ENVPARDINI"_qs, u"PARDINI"_qs}};
    config.nameColumn = u"NOME"_qs;
    config.codeColumn = u"CODIGO_INT"_qs;
    // Ten years of visits: the list is read a page at a time on its indexed keys.
    config.pageQuery = [this] { return RequisitionStore::listQuery(ui->chkCodigo->isChecked()); };
    config.database = [this]() -> data::Executor & { return m_session.db(); };
    // The row number passed in is not used, because editar reads the current row itself.
    config.editar = [this](int) { editar(); };
    m_list = new common::ListScreen(session.dialogs(), std::move(config),
                                    {.grid = ui->gridRequisicoes, .search = ui->edLocalizar, .byCode = ui->chkCodigo},
                                    this);
    QHeaderView *header = ui->gridRequisicoes->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    common::growToScreen(this);

    // Grouped and exclusive, the two boxes act as a pair of options. Only chkCodigo's toggled is
    // connected, and it fires on both checking and unchecking, so either choice reaches
    // byColumnChosen once.
    auto *searchBy = new QButtonGroup(this);
    searchBy->addButton(ui->chkPaciente);
    searchBy->addButton(ui->chkCodigo);
    searchBy->setExclusive(true);
    connect(ui->chkCodigo, &QCheckBox::toggled, this, &FrmCadastroVisual::byColumnChosen);

    connect(ui->btnNovo, &QPushButton::clicked, this, &FrmCadastroVisual::novo);
    connect(ui->btnRepetir, &QPushButton::clicked, this, &FrmCadastroVisual::repetir);
    connect(ui->btnEditar, &QPushButton::clicked, this, &FrmCadastroVisual::editar);
    connect(ui->btnExcluir, &QPushButton::clicked, this, &FrmCadastroVisual::excluir);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->gridRequisicoes, &QWidget::customContextMenuRequested, this, &FrmCadastroVisual::showContextMenu);
    // The summary follows both moves of the current row and each reset of the model, so a reload
    // refreshes it as well.
    connect(ui->gridRequisicoes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FrmCadastroVisual::updateSummary);
    connect(m_list->model(), &QAbstractItemModel::modelReset, this, &FrmCadastroVisual::updateSummary);
}

FrmCadastroVisual::~FrmCadastroVisual() = default;

QString FrmCadastroVisual::currentValue(const QString &column) const
{
    const int row = m_list->currentRow();
    // With no current row (-1) every value is empty, and each action takes that as nothing to do.
    return row < 0 ? QString() : m_list->rows().text(row, column);
}

QString FrmCadastroVisual::currentCode() const
{
    return currentValue(u"CODIGO_INT"_qs);
}

// Either box starts the list again in its own order, from the top, with the search emptied.
void FrmCadastroVisual::byColumnChosen(bool)
{
    ui->edLocalizar->clear();
    m_list->resetOrder();
}

void FrmCadastroVisual::updateSummary()
{
    const QString code = currentCode();
    if (code.isEmpty()) {
        ui->memoExames->clear();
        return;
    }
    common::guarded(m_session.dialogs(), [&] {
        const data::Rows exams = RequisitionStore(m_session.db()).exams(code);
        // Example: exams HEMOGRAMA and GLICOSE for ANA give "Exames solicitados para o paciente
        // (ANA)  - HEMOGRAMA - GLICOSE.".
        QString text = u"Exames solicitados para o paciente ("_qs + currentValue(u"NOME"_qs) + u") "_qs;
        for (int i = 0; i < exams.size(); ++i)
            text += u" - "_qs + exams.text(i, u"DESCRICAO"_qs);
        ui->memoExames->setPlainText(text + u"."_qs);
    });
}

void FrmCadastroVisual::novo()
{
    common::guarded(m_session.dialogs(), [&] {
        RegistrationService service(m_session);
        // The question is asked only when the store is not empty. Answering yes shows the client
        // list instead of a new registration, and the list is reloaded either way.
        if (!RequisitionStore(m_session.db()).isEmpty()
            && m_session.dialogs().ask(u"Paciente já tem cadastro no Laboratório?"_qs)) {
            FrmListaClientes clients(m_session, this);
            clients.exec();
            return;
        }
        FrmCadastro registration(m_session, RegistrationKind::Incluir, service.prepareNewPerson(false), this);
        registration.exec();
    });
    m_list->reload();
}

void FrmCadastroVisual::repetir()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    QString repeated;
    common::guarded(m_session.dialogs(), [&] {
        ExamsBox box(u"Repetir Requisição de Paciente"_qs, currentValue(u"NOME"_qs),
                     {{u"C_EXAME"_qs, u"COD"_qs}, {u"DESCRICAO"_qs, u"DESCRIÇÃO"_qs}},
                     RequisitionStore(m_session.db()).exams(code), u"Repetir"_qs, this);
        box.setObjectName(u"boxRepetir"_qs);
        if (box.exec() != QDialog::Accepted)
            return;
        // repeated stays empty when the box is cancelled or the repeat fails, and then no form
        // opens. Otherwise the new requisition is read back and opened in the repeat variant.
        repeated = RepetitionService(m_session).repeat(code);
    });
    if (!repeated.isEmpty()) {
        common::guarded(m_session.dialogs(), [&] {
            FrmCadastro registration(m_session, RegistrationKind::Repete, RegistrationService(m_session).read(repeated),
                                     this);
            registration.exec();
        });
    }
    m_list->reload();
}

void FrmCadastroVisual::editar()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    common::guarded(m_session.dialogs(), [&] {
        FrmCadastro registration(m_session, RegistrationKind::Editar, RegistrationService(m_session).read(code),
                                 this);
        registration.exec();
    });
    m_list->reload();
}

void FrmCadastroVisual::excluir()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    FrmDeletaRequisicao box(m_session, code, this);
    box.exec();
    m_list->reload();
}

void FrmCadastroVisual::confirmarPagamento()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    // The confirmation message appears only when the payment step ran without failing.
    if (common::guarded(m_session.dialogs(), [&] { PaymentService(m_session).confirm(code); }))
        m_session.dialogs().inform(PaymentService::confirmed());
    m_list->reload();
}

void FrmCadastroVisual::cancelarPagamento()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    common::guarded(m_session.dialogs(), [&] { PaymentService(m_session).cancel(code); });
    m_list->reload();
}

void FrmCadastroVisual::setFlag(int flag)
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    // The int from the menu is turned back into RequisitionStore::Flag here.
    common::guarded(m_session.dialogs(),
                    [&] { RequisitionStore(m_session.db()).setFlag(code, RequisitionStore::Flag(flag)); });
    m_list->reload();
}

void FrmCadastroVisual::showSupportExams()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    common::guarded(m_session.dialogs(), [&] {
        // There is one exam column, then three per support lab (name, COD and MAT), then the
        // material: 1 + 4×3 + 1 = 14 columns.
        QList<Column> columns{{u"C_EXAME"_qs, u"CEXAME"_qs}};
        for (const char *lab : {"ALVARO", "DB", "CAMILO", "PARDINI"}) {
            const QString name = QString::fromLatin1(lab);
            columns << Column{name, name} << Column{u"COD"_qs + name, u"COD"_qs + name}
                    << Column{u"MAT"_qs + name, u"MAT"_qs + name};
        }
        columns << Column{u"MATERIAL"_qs, u"MATERIAL"_qs};
        // This box gets an empty button text, unlike the repeat box.
        ExamsBox box(u"L A B  A P O I O"_qs, currentValue(u"NOME"_qs), columns,
                     RequisitionStore(m_session.db()).supportExams(code), {}, this);
        box.setObjectName(u"boxApoio"_qs);
        box.exec();
    });
}

void FrmCadastroVisual::showContextMenu(const QPoint &at)
{
    QMenu menu(this);
    menu.setObjectName(u"menuRequisicao"_qs);
    menu.addAction(u"Confirmar pagamento"_qs, this, &FrmCadastroVisual::confirmarPagamento);
    menu.addAction(u"Cancelar pagamento"_qs, this, &FrmCadastroVisual::cancelarPagamento);
    menu.addSeparator();
    using Flag = RequisitionStore::Flag;
    const QList<QPair<QString, Flag>> flags{{u"Liberar transporte"_qs, Flag::TransportFree},
                                           {u"Bloquear transporte"_qs, Flag::TransportBlocked},
                                           {u"Liberar Alvaro"_qs, Flag::SendAlvaro},
                                           {u"Liberar DB"_qs, Flag::SendDb},
                                           {u"Liberar Camilo"_qs, Flag::SendCamilo},
                                           {u"Liberar Pardini"_qs, Flag::SendPardini}};
    for (const auto &[caption, flag] : flags)
        menu.addAction(caption, this, [this, f = flag] { setFlag(int(f)); });
    menu.addSeparator();
    menu.addAction(u"Laboratório Apoio"_qs, this, &FrmCadastroVisual::showSupportExams);
    // The requested point is in the grid viewport's coordinates, so it is mapped from the viewport
    // to place the menu at the cursor.
    menu.exec(ui->gridRequisicoes->viewport()->mapToGlobal(at));
}

} // namespace reception

/*
 * Shows a period of the cash book in a paged ListScreen and lets the user post a manual movement
 * or delete one. Verificar checks the typed period and only then copies it into m_from and m_to,
 * which the page query reads, before calling resetOrder. The print buttons read the date boxes
 * directly. The delete button follows the EXCLUIR_CAIXA right, read again on each show and on each
 * activation. The entry panel gathers a credit or debit and posts it through CashBookService.
 */
#include "office/ui/FrmCaixa.h"

#include "ui_FrmCaixa.h"

#include "common/Dialogs.h"
#include "common/ui/AppStyle.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/FormFit.h"
#include "common/ui/ListScreen.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace office {
namespace {

// "PRÉ-DATADO" and "FATURADO?" stand out in the list: a cheque not yet due and a
// movement charged to a plan are what the cashier checks first.
class AlertColumnDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call fills the cell's text and colours first. Bold and the warning colour are then
    // laid over it. Selected cells use the warning colour at 180% lightness so the text stays
    // readable on the highlight.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setBold(true);
        option->palette.setColor(QPalette::Text, common::style::warning);
        option->palette.setColor(QPalette::HighlightedText, common::style::warning.lighter(180));
    }
};

} // namespace

FrmCaixa::FrmCaixa(session::Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmCaixa>()), m_session(session), m_service(session)
{
    ui->setupUi(this);
    ui->lblLegenda->setText(CashBookService::legend());
    forceUpperCase(ui->edDocumento);

    common::ListScreen::Config config;
    config.columns = {{QStringLiteral("DATA"), QStringLiteral("DATA"), RowsModel::Column::Date},
                      {QStringLiteral("DOC"), QStringLiteral("DOC")},
                      {QStringLiteral("HISTORICO"), QStringLiteral("HISTÓRICO")},
                      {QStringLiteral("FORMA"), QStringLiteral("TIPO PG")},
                      {QStringLiteral("CREDITO"), QStringLiteral("CREDITO R$"), RowsModel::Column::Money},
                      {QStringLiteral("DEBITO"), QStringLiteral("DEBITO R$"), RowsModel::Column::Money},
                      {QStringLiteral("DATA_PRE"), QStringLiteral("PRÉ-DATADO"), RowsModel::Column::Date},
                      {QStringLiteral("FATURADO"), QStringLiteral("FATURADO?")}};
    // Every payment of every workstation lands here: the book is read a page at a time.
    config.pageQuery = [this] { return m_service.query(m_from, m_to); };
    config.database = [this]() -> data::Executor & { return m_session.db(); };
    m_list = new common::ListScreen(session.dialogs(), std::move(config), {.grid = ui->gridCaixa}, this);
    auto *alert = new AlertColumnDelegate(ui->gridCaixa);
    // Columns 6 and 7 are PRÉ-DATADO and FATURADO? in the order of config.columns. One delegate,
    // parented to the grid, serves both.
    ui->gridCaixa->setItemDelegateForColumn(6, alert);
    ui->gridCaixa->setItemDelegateForColumn(7, alert);
    QHeaderView *header = ui->gridCaixa->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The description takes what is left of the width.
    header->setSectionResizeMode(2, QHeaderView::Stretch);

    connect(ui->btnVerificar, &QPushButton::clicked, this, &FrmCaixa::verify);
    connect(ui->btnImprimir, &QPushButton::clicked, this, [this] { print(QStringLiteral("frCaixa_res.fr3")); });
    connect(ui->btnImprimirDetalhado, &QPushButton::clicked, this, [this] { print(QStringLiteral("frCaixa.fr3")); });
    connect(ui->btnExcluir, &QPushButton::clicked, this, &FrmCaixa::remove);
    connect(ui->btnLancamento, &QPushButton::clicked, this, [this] {
        ui->pnlLancamento->show();
        ui->cbTipo->setFocus();
    });
    connect(ui->btnFecharLancamento, &QToolButton::clicked, ui->pnlLancamento, &QWidget::hide);
    connect(ui->btnSalvar, &QPushButton::clicked, this, &FrmCaixa::save);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::close);
    // clearBox leaves cbTipo at index -1, so no type is chosen until the user picks one.
    clearBox();
    // Reading the right again on show and on activation lets a change to the session's rights take
    // effect without reopening the dialog.
    showDeleteForRight();
    // Laid out for 1024 x 600; a large display shows more of the period at once.
    common::growToScreen(this);
}

FrmCaixa::~FrmCaixa() = default;

void FrmCaixa::showDeleteForRight()
{
    ui->btnExcluir->setVisible(m_session.hasRight(QStringLiteral("EXCLUIR_CAIXA")));
}

void FrmCaixa::changeEvent(QEvent *event)
{
    // Only gaining activation re-reads the right; losing it does nothing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showDeleteForRight();
    QDialog::changeEvent(event);
}

void FrmCaixa::showEvent(QShowEvent *event)
{
    showDeleteForRight();
    QDialog::showEvent(event);
}

void FrmCaixa::verify()
{
    common::guarded(m_session.dialogs(), [&] {
        const QDate from = ui->edDataInicial->date();
        const QDate to = ui->edDataFinal->date();
        // checkPeriod runs before m_from and m_to change, so a refused period leaves the list on
        // the last accepted one.
        CashBookService::checkPeriod(from, to);
        m_from = from;
        m_to = to;
        m_list->resetOrder();
    });
}

void FrmCaixa::print(const QString &templateFile)
{
    common::guarded(m_session.dialogs(), [&] {
        // The typed dates are used, not m_from and m_to, so after editing the dates without
        // Verificar the print can cover a different period than the list.
        m_session.dialogs().preview(m_service.printJob(ui->edDataInicial->date(), ui->edDataFinal->date(), templateFile));
    });
}

void FrmCaixa::remove()
{
    const int row = m_list->currentRow();
    Dialogs &dialogs = m_session.dialogs();
    // With no current row the user is warned instead of asked.
    if (row < 0) {
        dialogs.warn(CashBookService::nothingToDelete());
        return;
    }
    // rows refers into the list's data and is read before reload replaces it.
    const data::Rows &rows = m_list->rows();
    if (!dialogs.ask(CashBookService::deleteQuestion(rows.text(row, QStringLiteral("HISTORICO")))))
        return;
    common::guarded(dialogs, [&] { m_service.remove(rows.value(row, QStringLiteral("ID")).toLongLong()); });
    // The list reloads even when the removal failed.
    m_list->reload();
}

void FrmCaixa::save()
{
    // A blank date: the box was not filled in yet, and "Salvar" does nothing.
    if (ui->edDataLancamento->isBlank())
        return;
    ManualMovement movement;
    // Index 0 is a credit and index 1 a debit. At index -1 neither branch sets a type, and the
    // movement keeps its default.
    if (ui->cbTipo->currentIndex() == 0)
        movement.type = ManualMovement::Type::Credit;
    else if (ui->cbTipo->currentIndex() == 1)
        movement.type = ManualMovement::Type::Debit;
    movement.date = ui->edDataLancamento->date();
    movement.documento = ui->edDocumento->text();
    // The amount goes to post as typed text.
    movement.valor = ui->edValor->text();
    movement.historico = ui->memoHistorico->toPlainText();
    const bool saved = common::guarded(m_session.dialogs(), [&] { m_service.post(movement); });
    if (!saved)
        return;
    // The confirmation and the clearing happen only after a successful post; on failure the typed
    // entry stays for correction.
    m_session.dialogs().inform(CashBookService::posted());
    clearBox();
}

void FrmCaixa::clearBox()
{
    ui->cbTipo->setCurrentIndex(-1);
    ui->edDocumento->clear();
    ui->edValor->clear();
    ui->edDataLancamento->clear();
    ui->memoHistorico->clear();
}

} // namespace office

#include "shell/ui/FrmPosto.h"

#include "ui_FrmPosto.h"

#include "common/Dialogs.h"
#include "common/ui/RowsModel.h"
#include "common/ui/UpperCase.h"
#include "data/DbError.h"
#include "shell/Session.h"

#include <QHeaderView>
#include <QRegularExpressionValidator>

namespace shell {

FrmPosto::FrmPosto(Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmPosto>()), m_session(session), m_store(session.db())
{
    ui->setupUi(this);
    m_model = new RowsModel({{QStringLiteral("CO_POSTO"), QStringLiteral("Código")},
                             {QStringLiteral("NO_POSTO"), QStringLiteral("Descrição")},
                             {QStringLiteral("CO_PACIENT"), QStringLiteral("Numeração")},
                             {QStringLiteral("CODPOSTO"), QStringLiteral("Número do Posto")}},
                            this);
    ui->gridPostos->setModel(m_model);
    ui->gridPostos->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->gridPostos->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->gridPostos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->gridPostos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->gridPostos->verticalHeader()->hide();
    ui->edNumeracao->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,15}")), this));

    for (QLineEdit *edit : {ui->edCodigo, ui->edDescricao, ui->edNumeracao}) {
        forceUpperCase(edit);
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (!m_loading)
                m_editing = true;
        });
    }
    connect(ui->gridPostos, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { goTo(index.row()); });
    connect(ui->btnAnterior, &QPushButton::clicked, this, [this] { goTo(m_index - 1); });
    connect(ui->btnProximo, &QPushButton::clicked, this, [this] { goTo(m_index + 1); });
    connect(ui->btnNovo, &QPushButton::clicked, this, &FrmPosto::newRecord);
    connect(ui->btnGravar, &QPushButton::clicked, this, &FrmPosto::saveRecord);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &FrmPosto::cancelEdit);
    connect(ui->btnExcluir, &QPushButton::clicked, this, &FrmPosto::deleteRecord);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    reload();
}

FrmPosto::~FrmPosto() = default;

void FrmPosto::reload(int selectId)
{
    try {
        m_rows = m_store.list();
    } catch (const data::DbError &e) {
        m_session.dialogs().error(e.text());
        m_rows = data::Rows();
    }
    m_model->setRows(m_rows);
    m_index = rowOf(selectId);
    if (m_index < 0 && !m_rows.isEmpty())
        m_index = 0;
    m_current = m_index >= 0 ? PostStore::record(m_rows, m_index) : PostRecord();
    m_editing = false;
    setNavigationEnabled(true);
    showRecord();
}

int FrmPosto::rowOf(int id) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.value(i, QStringLiteral("ID")).toInt() == id)
            return i;
    return -1;
}

int FrmPosto::idAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.value(row, QStringLiteral("ID")).toInt() : 0;
}

void FrmPosto::showRecord()
{
    m_loading = true;
    ui->edCodigo->setText(m_current.coPosto);
    ui->edDescricao->setText(m_current.noPosto);
    ui->edNumeracao->setText(m_current.numeracao);
    ui->edCodPosto->setText(m_current.codPosto.isNull() ? QString() : m_current.codPosto.toString());
    m_loading = false;
    if (m_index >= 0)
        ui->gridPostos->selectRow(m_index);
    else
        ui->gridPostos->clearSelection();
}

void FrmPosto::readRecord()
{
    m_current.coPosto = ui->edCodigo->text().trimmed();
    m_current.noPosto = ui->edDescricao->text().trimmed();
    m_current.numeracao = ui->edNumeracao->text().trimmed();
}

// Moving away from a post in editing saves it first, so nothing typed is lost.
bool FrmPosto::postPending()
{
    return !m_editing || post();
}

bool FrmPosto::post()
{
    readRecord();
    if (!PostStore::isComplete(m_current)) {
        m_session.dialogs().warn(QStringLiteral("Não posso gravar um registro incompleto!"));
        return false;
    }
    bool saved = false;
    try {
        saved = m_store.save(m_current, m_session.lab(QStringLiteral("CODNET")));
    } catch (const data::DbError &e) {
        m_session.dialogs().error(e.text());
        return false;
    }
    if (!saved)
        m_session.dialogs().warn(QStringLiteral("A numeração do posto foi alterada por outra estação. Recarregue o posto."));
    reload(m_current.id);
    return saved;
}

// Saving reloads the list in its order, which may move every post: the target is
// remembered by its ID, not by its row.
void FrmPosto::goTo(int row)
{
    const int targetId = idAt(row);
    if (!postPending()) {
        showRecord();
        return;
    }
    const int target = rowOf(targetId);
    if (target < 0)
        return;
    m_index = target;
    m_current = PostStore::record(m_rows, m_index);
    showRecord();
}

// The new post's number follows the last post of the list (the last by description).
void FrmPosto::newRecord()
{
    if (!postPending())
        return;
    m_current = PostRecord();
    m_current.codPosto = PostStore::nextNumber(m_rows);
    m_index = -1;
    showRecord();
    m_editing = true;
    setNavigationEnabled(false);
    ui->edCodigo->setFocus();
}

void FrmPosto::saveRecord()
{
    post();
}

void FrmPosto::cancelEdit()
{
    reload(m_current.id);
}

void FrmPosto::deleteRecord()
{
    if (m_index < 0 || m_current.id == 0)
        return;
    if (!m_session.dialogs().ask(QStringLiteral("Você tem certeza que deseja Excluir este POSTO?")))
        return;
    try {
        m_store.remove(m_current.id);
    } catch (const data::DbError &e) {
        m_session.dialogs().error(e.text());
        return;
    }
    reload();
}

void FrmPosto::setNavigationEnabled(bool enabled)
{
    ui->btnAnterior->setEnabled(enabled);
    ui->btnProximo->setEnabled(enabled);
    ui->btnNovo->setEnabled(enabled);
    ui->btnExcluir->setEnabled(enabled);
}

} // namespace shell

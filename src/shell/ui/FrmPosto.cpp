/*
 * Edits collection posts one at a time under a grid of all posts. A RecordForm drives moving
 * between posts, new, save, cancel and delete through the callbacks in screen. Those callbacks
 * read the boxes into m_current, save through PostStore and reload m_rows. showRow is the one
 * place that fills the boxes, and it marks the form as loading while doing so. Grid clicks and
 * leaving the screen both go through m_form->run, so the form's rule for unsaved changes applies
 * to them.
 */
#include "shell/ui/FrmPosto.h"

#include "ui_FrmPosto.h"

#include "common/Dialogs.h"
#include "common/ui/RecordForm.h"
#include "common/ui/RowsModel.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"

#include <QHeaderView>
#include <QRegularExpressionValidator>

namespace shell {

FrmPosto::FrmPosto(Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmPosto>()), m_session(session), m_store(session.db())
{
    ui->setupUi(this);
    m_model = new RowsModel({{QStringLiteral("CO_POSTO"), QStringLiteral("Código")},
                             {QStringLiteral("NO_POSTO"), QStringLiteral("Descrição")},
                             {QStringLiteral("CO_PACIENT"), QStringLiteral("Numeração"), RowsModel::Column::Integer},
                             {QStringLiteral("CODPOSTO"), QStringLiteral("Número do Posto"), RowsModel::Column::Integer}},
                            this);
    ui->gridPostos->setModel(m_model);
    ui->gridPostos->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->gridPostos->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->gridPostos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->gridPostos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 1 is the description, which takes whatever width the other columns leave.
    ui->gridPostos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->gridPostos->verticalHeader()->hide();

    forceUpperCase(ui->edCodigo);
    forceUpperCase(ui->edDescricao);
    // A counter is a whole number: the box takes digits only, as they are typed.
    ui->edNumeracao->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,15}")), this));

    common::RecordState::Screen screen;
    screen.count = [this] { return int(m_rows.size()); };
    // The ID field is the key the form uses to find a post again after a reload, and it is the
    // same key rowOf searches for.
    screen.keyAt = [this](int row) { return m_rows.value(row, QStringLiteral("ID")); };
    screen.rowOf = [this](const QVariant &id) { return rowOf(id); };
    screen.show = [this](int row) { showRow(row); };
    // The check reads the boxes first, so it judges what is typed rather than the copy last shown.
    screen.isComplete = [this] {
        readRecord();
        return PostStore::isComplete(m_current);
    };
    screen.save = [this] { return save(); };
    screen.reload = [this] { reload(); };
    // Deletion uses m_current.id, the post last shown or read, and then refreshes the list.
    screen.remove = [this] {
        m_store.remove(m_current.id);
        reload();
    };
    screen.deleteQuestion = [] { return QStringLiteral("Você tem certeza que deseja Excluir este POSTO?"); };
    screen.incompleteMessage = QStringLiteral("Não posso gravar um registro incompleto!");
    m_form = new common::RecordForm(session.dialogs(), std::move(screen),
                                    {.previous = ui->btnAnterior,
                                     .next = ui->btnProximo,
                                     .novo = ui->btnNovo,
                                     .gravar = ui->btnGravar,
                                     .cancelar = ui->btnCancelar,
                                     .excluir = ui->btnExcluir},
                                    this);
    // Only these three boxes are watched; edCodPosto is filled by showRow and never read back by
    // readRecord.
    m_form->watch({ui->edCodigo, ui->edDescricao, ui->edNumeracao});

    connect(ui->gridPostos, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // When moveTo does not succeed, the selection is put back on the row still being edited.
        if (!m_form->run([&] { return m_form->state().moveTo(index.row()); }))
            showRow(m_form->state().row()); // the post being edited stays selected
    });
    connect(ui->btnSair, &QPushButton::clicked, this, &FrmPosto::reject);

    // The first load and start go through run, like every other action of the form.
    m_form->run([this] {
        reload();
        m_form->state().start();
        return true;
    });
}

FrmPosto::~FrmPosto() = default;

void FrmPosto::reject()
{
    if (m_form->run([this] { return m_form->state().leave(); }))
        QDialog::reject();
}

void FrmPosto::reload()
{
    m_rows = m_store.list();
    m_model->setRows(m_rows);
}

int FrmPosto::rowOf(const QVariant &id) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.value(i, QStringLiteral("ID")) == id)
            return i;
    return -1;
}

// Row -1 is a new post, numbered after the last post of the list (the last by description).
void FrmPosto::showRow(int row)
{
    if (row >= 0 && row < m_rows.size()) {
        // PostStore::record builds the post from the chosen row of the list.
        m_current = PostStore::record(m_rows, row);
        ui->gridPostos->selectRow(row);
    } else {
        m_current = PostRecord();
        // Only the post number is preset; code, description and counter start empty.
        m_current.codPosto = PostStore::nextNumber(m_rows);
        ui->gridPostos->clearSelection();
        ui->edCodigo->setFocus();
    }
    m_form->setLoading(true);
    ui->edCodigo->setText(m_current.coPosto);
    ui->edDescricao->setText(m_current.noPosto);
    ui->edNumeracao->setText(m_current.numeracao);
    // A null number shows as an empty box rather than as 0.
    ui->edCodPosto->setText(m_current.codPosto.isNull() ? QString() : m_current.codPosto.toString());
    m_form->setLoading(false);
}

void FrmPosto::readRecord()
{
    m_current.coPosto = ui->edCodigo->text().trimmed();
    m_current.noPosto = ui->edDescricao->text().trimmed();
    m_current.numeracao = ui->edNumeracao->text().trimmed();
}

// A counter another station raised meanwhile is not written over: the post is shown
// again as it is stored.
QVariant FrmPosto::save()
{
    readRecord();
    // save returns false when the stored counter has changed; the warning is shown and the list
    // still reloads.
    if (!m_store.save(m_current, m_session.lab(QStringLiteral("CODNET"))))
        m_session.dialogs().warn(QStringLiteral("A numeração do posto foi alterada por outra estação. Recarregue o posto."));
    reload();
    // An id of 0 is returned as a null QVariant; otherwise the id is returned as the key that
    // keyAt and rowOf match against.
    return m_current.id == 0 ? QVariant() : QVariant(m_current.id);
}

} // namespace shell

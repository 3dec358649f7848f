/*
 * Runs the abbreviation register: a grid of every abbreviation from AbbreviationStore::all, browse
 * and edit buttons, and three upper-case fields for a new record. startNew clears the fields and
 * enters editing, which disables the browse buttons and the grid. save stores the fields; only
 * when the store call succeeds does it reload and leave editing. cancel leaves editing without
 * writing. Every store call runs under common::guarded, so failures are shown through the
 * session's dialogs rather than escaping the handlers.
 */
#include "results/ui/FrmIncAbrev.h"

#include "results/AbbreviationStore.h"

#include "common/Dialogs.h"
#include "results/ui/RowGrid.h"

#include "common/ui/ErrorGuard.h"
#include "common/ui/RowsModel.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace results {

FrmIncAbrev::FrmIncAbrev(session::Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FrmIncAbrev"));
    setWindowTitle(QStringLiteral("Abreviatura"));
    auto *layout = new QVBoxLayout(this);
    m_model = new RowsModel({{QStringLiteral("C_EXAME"), QStringLiteral("EXAME")},
                             {QStringLiteral("C_ABREV"), QStringLiteral("ABREVIATURA")},
                             {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}},
                            this);
    m_grid = makeRowGrid(this, m_model);
    layout->addWidget(m_grid, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *previous = button("btnAnterior", QStringLiteral("&Anterior"));
    QPushButton *next = button("btnProximo", QStringLiteral("&Próximo"));
    QPushButton *add = button("btnNovo", QStringLiteral("&Novo"));
    m_save = button("btnGravar", QStringLiteral("&Gravar"));
    m_cancel = button("btnCancelar", QStringLiteral("&Cancelar"));
    QPushButton *remove = button("btnExcluir", QStringLiteral("&Excluir"));
    // m_browse holds the four buttons that setEditing disables during a new record. Gravar and
    // Cancelar are kept apart because they stay enabled.
    m_browse = {previous, next, add, remove};
    layout->addLayout(buttons);

    auto *form = new QFormLayout;
    const auto field = [&](const char *name, const QString &prompt, int length) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(length);
        // Text is capped at 5, 5 and 35 characters and forced to upper case as it is typed.
        forceUpperCase(edit);
        form->addRow(prompt, edit);
        return edit;
    };
    m_exam = field("edExame", QStringLiteral("CÓDIGO DO EXAME"), 5);
    m_abbreviation = field("edAbreviatura", QStringLiteral("ABREVIATURA"), 5);
    m_text = field("edDescricao", QStringLiteral("O QUE VAI APARECER NO EXAME"), 35);
    layout->addLayout(form);

    connect(previous, &QPushButton::clicked, this, [this] { move(-1); });
    connect(next, &QPushButton::clicked, this, [this] { move(1); });
    connect(add, &QPushButton::clicked, this, &FrmIncAbrev::startNew);
    connect(m_save, &QPushButton::clicked, this, &FrmIncAbrev::save);
    connect(m_cancel, &QPushButton::clicked, this, &FrmIncAbrev::cancel);
    connect(remove, &QPushButton::clicked, this, &FrmIncAbrev::removeSelected);
    // load runs before setEditing(false), so the screen opens in browse mode with the grid filled
    // and row 0 selected.
    load();
    setEditing(false);
    resize(640, 480);
}

void FrmIncAbrev::load()
{
    common::guarded(m_session.dialogs(), [&] { m_model->setRows(AbbreviationStore(m_session.db()).all()); });
    // Every reload puts the selection back on row 0, so after a save or a delete the first row is
    // current.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void FrmIncAbrev::clearFields()
{
    m_exam->clear();
    m_abbreviation->clear();
    m_text->clear();
}

void FrmIncAbrev::setEditing(bool editing)
{
    for (QPushButton *b : m_browse)
        b->setEnabled(!editing);
    // Outside a new record every button stays usable, as the register always was.
    m_save->setEnabled(true);
    m_cancel->setEnabled(true);
    m_grid->setEnabled(!editing);
}

void FrmIncAbrev::move(int step)
{
    // Example: on the last row, Próximo targets rowCount, which is out of range, so the selection
    // stays put. With no current row (-1), Próximo selects row 0.
    const int row = m_grid->currentIndex().row() + step;
    if (row >= 0 && row < m_model->rowCount())
        m_grid->selectRow(row);
}

void FrmIncAbrev::startNew()
{
    clearFields();
    setEditing(true);
    m_exam->setFocus();
}

void FrmIncAbrev::save()
{
    const bool saved = common::guarded(m_session.dialogs(), [&] {
        AbbreviationStore(m_session.db())
            .add(m_exam->text(), m_abbreviation->text(), m_text->text(), m_session.lab(QStringLiteral("CODNET")));
    });
    // A failed add keeps the typed fields and editing mode, so the user can correct them and press
    // Gravar again.
    if (!saved)
        return;
    load();
    clearFields();
    setEditing(false);
}

void FrmIncAbrev::cancel()
{
    clearFields();
    setEditing(false);
}

void FrmIncAbrev::removeSelected()
{
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount())
        return;
    // DESCRICAO appears in the question, but the delete uses the row's ID, which the model holds
    // even though the grid shows no ID column.
    const QString text = m_model->rows().text(row, QStringLiteral("DESCRICAO"));
    if (!m_session.dialogs().ask(AbbreviationStore::deleteQuestion(text)))
        return;
    const qint64 id = m_model->rows().value(row, QStringLiteral("ID")).toLongLong();
    common::guarded(m_session.dialogs(), [&] { AbbreviationStore(m_session.db()).remove(id); });
    // The list is reloaded whether or not the removal succeeded.
    load();
}

} // namespace results

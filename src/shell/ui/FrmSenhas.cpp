/*
 * Maintains user records and their one-character rights through a RecordForm, which drives the
 * previous, next, new, save, cancel and delete buttons. The constructor builds one edit per entry
 * of UserStore::rights(). It then gives RecordForm a Screen of callbacks over the cached m_users
 * list and the m_current record. showRow copies a record into the controls, readRecord copies the
 * controls back, and save writes through UserStore. Every write or delete is followed by loadAll,
 * so row numbers always refer to the freshly stored set.
 */
#include "shell/ui/FrmSenhas.h"

#include "ui_FrmSenhas.h"

#include "common/Dialogs.h"
#include "common/ui/RecordForm.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"

#include <QLabel>
#include <QShowEvent>

namespace shell {

FrmSenhas::FrmSenhas(Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmSenhas>()), m_session(session), m_store(session.db())
{
    ui->setupUi(this);
    const QList<UserStore::Right> &rights = UserStore::rights();
    // Half the rights per column, rounded up. For example, 7 rights give 4 per column, so right 5
    // lands in row 1 with its label in grid column 2 and its edit in column 3.
    const int perColumn = int((rights.size() + 1) / 2);
    for (int i = 0; i < rights.size(); ++i) {
        auto *label = new QLabel(rights.at(i).label, this);
        auto *edit = new QLineEdit(this);
        // Keyed by the right's column, so showRow and readRecord pair each edit with its value in
        // m_current.rights.
        edit->setObjectName(QStringLiteral("ed") + rights.at(i).column);
        edit->setMaxLength(1);
        edit->setMaximumWidth(40);
        label->setBuddy(edit);
        ui->rightsGrid->addWidget(label, i % perColumn, (i / perColumn) * 2);
        ui->rightsGrid->addWidget(edit, i % perColumn, (i / perColumn) * 2 + 1);
        m_rightEdits.insert(rights.at(i).column, edit);
    }
    QList<QLineEdit *> edits{ui->edUsuario, ui->edSenha, ui->edNome};
    // The right edits join the user, password and name edits, so all of them are upper-cased and
    // watched by the form.
    edits += m_rightEdits.values();
    for (QLineEdit *edit : edits)
        forceUpperCase(edit);

    common::RecordState::Screen screen;
    screen.count = [this] { return int(m_users.size()); };
    screen.keyAt = [this](int row) { return QVariant(m_users.at(row).id); };
    screen.rowOf = [this](const QVariant &id) { return rowOf(id); };
    screen.show = [this](int row) { showRow(row); };
    // The controls are read first, so the completeness check sees what is typed, not the last
    // stored record.
    screen.isComplete = [this] {
        readRecord();
        return UserStore::isComplete(m_current);
    };
    screen.save = [this] { return save(); };
    screen.reload = [this] { m_users = m_store.loadAll(); };
    // Deletes the record last shown or read into m_current, then refetches so the row count
    // shrinks.
    screen.remove = [this] {
        m_store.remove(m_current.id);
        m_users = m_store.loadAll();
    };
    screen.deleteQuestion = [] { return QStringLiteral("Você tem certeza que deseja apagar o Registro?"); };
    screen.incompleteMessage = QStringLiteral("Não posso gravar um cadastro incompleto!");
    m_form = new common::RecordForm(session.dialogs(), std::move(screen),
                                    {.previous = ui->btnAnterior,
                                     .next = ui->btnProxima,
                                     .novo = ui->btnNova,
                                     .gravar = ui->btnGravar,
                                     .cancelar = ui->btnCancelar,
                                     .excluir = ui->btnExcluir},
                                    this);
    m_form->watch(edits);
}

FrmSenhas::~FrmSenhas() = default;

void FrmSenhas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) // restoring a minimised window keeps what was typed
        return;
    // Each non-spontaneous show refetches the users and restarts the record state, so a reopened
    // dialog never shows a stale list.
    m_form->run([this] {
        m_users = m_store.loadAll();
        m_form->state().start();
        return true;
    });
}

void FrmSenhas::reject()
{
    // The dialog closes only when the state agrees to leave.
    if (m_form->run([this] { return m_form->state().leave(); }))
        QDialog::reject();
}

int FrmSenhas::rowOf(const QVariant &id) const
{
    // A linear search on the integer id. It returns -1 when the id is no longer in the list.
    for (int i = 0; i < m_users.size(); ++i)
        if (m_users.at(i).id == id.toInt())
            return i;
    return -1;
}

// Row -1 is a new user. A stored password is never shown: a new one is typed to change it.
void FrmSenhas::showRow(int row)
{
    // Any row outside the list, not only -1, gives an empty record.
    m_current = row >= 0 && row < m_users.size() ? m_users.at(row) : UserRecord();
    // The controls are filled between setLoading(true) and setLoading(false), so the form is told
    // these edits come from loading and not from the user.
    m_form->setLoading(true);
    ui->edUsuario->setText(m_current.usuario);
    ui->edNome->setText(m_current.nome);
    ui->edSenha->clear();
    ui->edSenha->setPlaceholderText(m_current.passwordHash.isEmpty() ? QString() : QStringLiteral("(senha gravada)"));
    for (auto it = m_rightEdits.begin(); it != m_rightEdits.end(); ++it)
        it.value()->setText(m_current.rights.value(it.key()));
    m_form->setLoading(false);
    if (row < 0)
        ui->edUsuario->setFocus();
}

void FrmSenhas::readRecord()
{
    m_current.usuario = ui->edUsuario->text().trimmed();
    m_current.nome = ui->edNome->text().trimmed();
    // An empty password field leaves newPassword as it is, so saving without typing a password
    // does not blank the stored one.
    if (!ui->edSenha->text().isEmpty())
        m_current.newPassword = ui->edSenha->text();
    for (auto it = m_rightEdits.cbegin(); it != m_rightEdits.cend(); ++it)
        m_current.rights.insert(it.key(), it.value()->text().trimmed());
}

QVariant FrmSenhas::save()
{
    readRecord();
    m_store.save(m_current, m_session.lab(QStringLiteral("CODNET")));
    m_users = m_store.loadAll();
    // Returns the record's id as the key that the form can match against the reloaded list through
    // rowOf.
    return m_current.id;
}

} // namespace shell

#include "shell/ui/FrmSenhas.h"

#include "ui_FrmSenhas.h"

#include "common/Dialogs.h"
#include "common/ui/UpperCase.h"
#include "data/DbError.h"
#include "shell/Session.h"

#include <QLabel>
#include <QShowEvent>

namespace shell {

FrmSenhas::FrmSenhas(Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmSenhas>()), m_session(session), m_store(session.db())
{
    ui->setupUi(this);
    const QList<UserStore::Right> &rights = UserStore::rights();
    const int perColumn = int((rights.size() + 1) / 2);
    for (int i = 0; i < rights.size(); ++i) {
        auto *label = new QLabel(rights.at(i).label, this);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("ed") + rights.at(i).column);
        edit->setMaxLength(1);
        edit->setMaximumWidth(40);
        label->setBuddy(edit);
        ui->rightsGrid->addWidget(label, i % perColumn, (i / perColumn) * 2);
        ui->rightsGrid->addWidget(edit, i % perColumn, (i / perColumn) * 2 + 1);
        m_rightEdits.insert(rights.at(i).column, edit);
    }

    QList<QLineEdit *> edits{ui->edUsuario, ui->edSenha, ui->edNome};
    edits += m_rightEdits.values();
    for (QLineEdit *edit : edits) {
        forceUpperCase(edit);
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (!m_loading)
                m_editing = true;
        });
    }

    connect(ui->btnAnterior, &QPushButton::clicked, this, [this] { move(-1); });
    connect(ui->btnProxima, &QPushButton::clicked, this, [this] { move(+1); });
    connect(ui->btnNova, &QPushButton::clicked, this, &FrmSenhas::newRecord);
    connect(ui->btnGravar, &QPushButton::clicked, this, &FrmSenhas::saveRecord);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &FrmSenhas::cancelEdit);
    connect(ui->btnExcluir, &QPushButton::clicked, this, &FrmSenhas::deleteRecord);
}

FrmSenhas::~FrmSenhas() = default;

void FrmSenhas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) // restoring a minimised window keeps what was typed
        reload();
}

void FrmSenhas::reload()
{
    try {
        m_users = m_store.loadAll();
    } catch (const data::DbError &e) {
        m_session.dialogs().error(e.text());
        m_users.clear();
    }
    m_index = m_users.isEmpty() ? -1 : 0;
    m_editing = false;
    setNavigationEnabled(true);
    showRecord();
}

void FrmSenhas::showRecord()
{
    m_loading = true;
    const UserRecord empty;
    const UserRecord &u = m_index >= 0 ? m_users.at(m_index) : empty;
    ui->edUsuario->setText(u.usuario);
    ui->edNome->setText(u.nome);
    ui->edSenha->clear();
    ui->edSenha->setPlaceholderText(u.passwordHash.isEmpty() ? QString() : QStringLiteral("(senha gravada)"));
    for (auto it = m_rightEdits.begin(); it != m_rightEdits.end(); ++it)
        it.value()->setText(u.rights.value(it.key()));
    m_loading = false;
}

void FrmSenhas::readRecord()
{
    if (m_index < 0)
        return;
    UserRecord &u = m_users[m_index];
    u.usuario = ui->edUsuario->text().trimmed();
    u.nome = ui->edNome->text().trimmed();
    if (!ui->edSenha->text().isEmpty())
        u.newPassword = ui->edSenha->text();
    for (auto it = m_rightEdits.cbegin(); it != m_rightEdits.cend(); ++it)
        u.rights.insert(it.key(), it.value()->text().trimmed());
}

// Moving away from a record in editing posts it without the completeness test.
bool FrmSenhas::postPending()
{
    if (!m_editing || m_index < 0)
        return true;
    readRecord();
    UserRecord &u = m_users[m_index];
    if (u.id == 0 && u.usuario.isEmpty()) { // nothing typed worth keeping
        m_users.removeAt(m_index);
        m_index = std::min<int>(m_index, int(m_users.size()) - 1);
    } else {
        try {
            m_store.save(u, m_session.lab(QStringLiteral("CODNET")));
        } catch (const data::DbError &e) {
            m_session.dialogs().error(e.text());
            return false;
        }
    }
    m_editing = false;
    setNavigationEnabled(true);
    return true;
}

void FrmSenhas::move(int step)
{
    if (!postPending())
        return;
    const int target = m_index + step;
    if (target >= 0 && target < m_users.size())
        m_index = target;
    showRecord();
}

void FrmSenhas::newRecord()
{
    if (!postPending())
        return;
    m_users.append(UserRecord());
    m_index = int(m_users.size()) - 1;
    showRecord();
    m_editing = true;
    setNavigationEnabled(false);
    ui->edUsuario->setFocus();
}

void FrmSenhas::saveRecord()
{
    if (m_index < 0)
        return;
    readRecord();
    UserRecord &u = m_users[m_index];
    if (!UserStore::isComplete(u)) {
        m_session.dialogs().warn(QStringLiteral("Não posso gravar um cadastro incompleto!"));
        m_editing = true;
        return;
    }
    try {
        m_store.save(u, m_session.lab(QStringLiteral("CODNET")));
    } catch (const data::DbError &e) {
        m_session.dialogs().error(e.text());
        return;
    }
    m_editing = false;
    setNavigationEnabled(true);
    showRecord();
}

void FrmSenhas::cancelEdit()
{
    if (m_index >= 0 && m_users.at(m_index).id == 0) {
        m_users.removeAt(m_index);
        m_index = std::min<int>(m_index, int(m_users.size()) - 1);
    } else if (m_index >= 0) {
        // Throw away what was read from the boxes: show the record as it is stored.
        const int keep = m_index;
        try {
            m_users = m_store.loadAll();
        } catch (const data::DbError &e) {
            m_session.dialogs().error(e.text());
        }
        m_index = std::min<int>(keep, int(m_users.size()) - 1);
    }
    m_editing = false;
    setNavigationEnabled(true);
    showRecord();
}

void FrmSenhas::deleteRecord()
{
    if (m_index < 0)
        return;
    if (!m_session.dialogs().ask(QStringLiteral("Você tem certeza que deseja apagar o Registro?")))
        return;
    try {
        if (m_users.at(m_index).id != 0)
            m_store.remove(m_users.at(m_index).id);
    } catch (const data::DbError &e) {
        m_session.dialogs().error(e.text());
        return;
    }
    m_users.removeAt(m_index);
    m_index = std::min<int>(m_index, int(m_users.size()) - 1);
    m_editing = false;
    showRecord();
}

void FrmSenhas::setNavigationEnabled(bool enabled)
{
    ui->btnAnterior->setEnabled(enabled);
    ui->btnProxima->setEnabled(enabled);
    ui->btnNova->setEnabled(enabled);
    ui->btnExcluir->setEnabled(enabled);
}

} // namespace shell

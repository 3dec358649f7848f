/*
 * Collects the first administrator of a new database in a form built in code: user, name, password
 * and confirmation, all forced to upper case. save() checks that a user and password are given and
 * that the confirmation matches. It then calls UserStore::createAdministrator and accepts only
 * when that call does not fail. reject() asks before giving up, because without an administrator
 * the program ends.
 */
#include "shell/ui/FrmPrimeiroAcesso.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/UpperCase.h"
#include "shell/UserStore.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

FrmPrimeiroAcesso::FrmPrimeiroAcesso(UserStore &store, const QString &codnet, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_store(store), m_codnet(codnet), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FrmPrimeiroAcesso"));
    setWindowTitle(QStringLiteral("Primeiro acesso"));
    auto *intro = new QLabel(QStringLiteral("Banco de dados novo. Cadastre o administrador do sistema:\n"
                                            "ele terá acesso a todas as funções."),
                             this);
    m_usuario = new QLineEdit(this);
    m_usuario->setObjectName(QStringLiteral("edUsuario"));
    m_usuario->setMaxLength(25);
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("edNome"));
    // The name box allows up to 250 characters, the user box 25 and both password boxes 30.
    m_nome->setMaxLength(250); // SENHAS.NOME
    m_senha = new QLineEdit(this);
    m_senha->setObjectName(QStringLiteral("edSenha"));
    m_senha->setMaxLength(30);
    m_senha->setEchoMode(QLineEdit::Password);
    m_confirma = new QLineEdit(this);
    m_confirma->setObjectName(QStringLiteral("edConfirma"));
    m_confirma->setEchoMode(QLineEdit::Password);
    m_confirma->setMaxLength(30);
    // The password is also forced to upper case, like the password box of the login dialog.
    for (QLineEdit *e : {m_usuario, m_nome, m_senha, m_confirma})
        forceUpperCase(e);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Usuário"), m_usuario);
    form->addRow(QStringLiteral("Nome"), m_nome);
    form->addRow(QStringLiteral("Senha"), m_senha);
    form->addRow(QStringLiteral("Confirme a senha"), m_confirma);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Gravar"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnGravar"));
    connect(ok, &QPushButton::clicked, this, &FrmPrimeiroAcesso::save);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void FrmPrimeiroAcesso::save()
{
    // The user is trimmed, but the password is checked as typed, so a password made only of spaces
    // is accepted.
    if (m_usuario->text().trimmed().isEmpty() || m_senha->text().isEmpty()) {
        m_dialogs.warn(QStringLiteral("Informe o usuário e a senha do administrador."));
        return;
    }
    // Both boxes are already upper case, so an exact comparison cannot fail on letter case alone.
    if (m_senha->text() != m_confirma->text()) {
        m_dialogs.warn(QStringLiteral("A confirmação não confere com a senha."));
        return;
    }
    // A failure in the store is reported by guarded and keeps the dialog open with the boxes still
    // filled.
    if (!common::guarded(m_dialogs, [&] {
            m_store.createAdministrator(m_usuario->text().trimmed(), m_nome->text().trimmed(), m_senha->text(),
                                        m_codnet);
        }))
        return;
    accept();
}

void FrmPrimeiroAcesso::reject()
{
    // Answering no keeps the dialog open, so Esc or the window's button cannot skip the
    // administrator by accident.
    if (m_dialogs.ask(QStringLiteral("Sem um administrador ninguém poderá entrar no Kestrova.\n"
                                     "Deseja encerrar o programa?")))
        QDialog::reject();
}

} // namespace shell

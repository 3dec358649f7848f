#pragma once

#include <QDialog>

class QLineEdit;
class Dialogs;

namespace shell {

class UserStore;

// On a new database, asks for the first administrator (every right granted). Without one
// nobody could log in: closing the dialog (Esc, the window's button) asks whether to end
// the program, and the program ends when it is closed without an administrator.
class FrmPrimeiroAcesso : public QDialog
{
    Q_OBJECT
public:
    FrmPrimeiroAcesso(UserStore &store, const QString &codnet, Dialogs &dialogs, QWidget *parent = nullptr);

public slots:
    void reject() override;

private:
    void save();

    UserStore &m_store;
    QString m_codnet;
    Dialogs &m_dialogs;
    QLineEdit *m_usuario;
    QLineEdit *m_nome;
    QLineEdit *m_senha;
    QLineEdit *m_confirma;
};

} // namespace shell

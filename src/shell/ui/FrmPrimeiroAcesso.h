#pragma once

#include <QDialog>

class QLineEdit;
class Dialogs;

namespace shell {

class UserStore;

// On a new database, asks for the first administrator (every right granted).
class FrmPrimeiroAcesso : public QDialog
{
    Q_OBJECT
public:
    FrmPrimeiroAcesso(UserStore &store, const QString &codnet, Dialogs &dialogs, QWidget *parent = nullptr);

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

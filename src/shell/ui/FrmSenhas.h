#pragma once

#include "shell/UserStore.h"

#include <QDialog>
#include <QMap>

#include <memory>

class QLineEdit;
namespace Ui { class FrmSenhas; }

namespace shell {

class Session;

// "CADASTRO DE SENHAS": users and their rights, one record at a time.
class FrmSenhas : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSenhas(Session &session, QWidget *parent = nullptr);
    ~FrmSenhas() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload();
    void showRecord();
    void readRecord();
    bool postPending();
    void move(int step);
    void newRecord();
    void saveRecord();
    void cancelEdit();
    void deleteRecord();
    void setNavigationEnabled(bool enabled);

    std::unique_ptr<Ui::FrmSenhas> ui;
    Session &m_session;
    UserStore m_store;
    QList<UserRecord> m_users;
    int m_index = -1;
    bool m_editing = false;
    bool m_loading = false;
    QMap<QString, QLineEdit *> m_rightEdits;
};

} // namespace shell

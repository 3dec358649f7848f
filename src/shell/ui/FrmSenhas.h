#pragma once

#include "shell/UserStore.h"

#include <QDialog>
#include <QMap>

#include <memory>

class QLineEdit;
namespace Ui { class FrmSenhas; }
namespace common { class RecordForm; }
namespace session { class Session; }

namespace shell {

using session::Session;

// "CADASTRO DE SENHAS": users and their rights, one record at a time.
class FrmSenhas : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSenhas(Session &session, QWidget *parent = nullptr);
    ~FrmSenhas() override;

public slots:
    // Leaving the screen follows the rule for leaving an unsaved user.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int rowOf(const QVariant &id) const;
    void showRow(int row);
    void readRecord();
    QVariant save();

    std::unique_ptr<Ui::FrmSenhas> ui;
    Session &m_session;
    UserStore m_store;
    common::RecordForm *m_form;
    QList<UserRecord> m_users;
    UserRecord m_current;
    QMap<QString, QLineEdit *> m_rightEdits;
};

} // namespace shell

#pragma once

#include <QDialog>

namespace session { class Session; }

namespace reception {

// The box that confirms the deletion of a requisition with everything of it.
class FrmDeletaRequisicao : public QDialog
{
    Q_OBJECT
public:
    FrmDeletaRequisicao(session::Session &session, QString codigoInt, QWidget *parent = nullptr);

    void confirm();

private:
    session::Session &m_session;
    QString m_code;
};

} // namespace reception

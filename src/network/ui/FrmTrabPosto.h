#pragma once

#include "network/NetworkSettings.h"
#include "network/PostExchange.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace session { class Session; }

namespace network {

// "P O S T O S  D E  C O L E T A": requisitions from a collection post to the central
// laboratory and their results back, through the cloud. Each of the four actions belongs
// to one kind of installation (LABORATO.ESTACAO "POSTO" or "CENTRAL").
class FrmTrabPosto : public QDialog
{
    Q_OBJECT
public:
    explicit FrmTrabPosto(session::Session &session, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;

private:
    enum class Action { SendToCentral, ReceiveAtCentral, SendToPost, ReceiveAtPost };

    void open(Action action);
    void run();
    void send(bool requisitions);
    void receive(bool requisitions);
    bool downloaded(const QString &file);
    QString chosenPost() const;

    session::Session &m_session;
    NetworkSettings m_settings;
    PostExchange m_exchange;
    Action m_action = Action::SendToCentral;
    QGroupBox *m_panel;
    QComboBox *m_posts;
    QPushButton *m_run;
    QPlainTextEdit *m_text;
    QLabel *m_connection;
};

} // namespace network

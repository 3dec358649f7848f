/*
 * A dialog that exchanges requisitions and results between collection posts and the central
 * laboratory through a cloud folder. Each of the four top buttons calls open, which checks the
 * installation's ESTACAO, stores the chosen Action in m_action, titles the panel and reloads the
 * post list. The panel's run button then calls send or receive for that action. Those methods have
 * PostExchange write or read the local exchange file and have CloudClient move it behind
 * runWithProgress. Both the list load and the transfer run inside common::guarded with the
 * session's dialogs, so open must come before run; m_action starts as SendToCentral.
 */
#include "network/ui/FrmTrabPosto.h"

#include "common/ui/ErrorGuard.h"
#include "common/ui/FormFit.h"
#include "network/CloudClient.h"
#include "network/CurlSession.h"
#include "network/TransferControl.h"
#include "network/ui/InstalledSettings.h"
#include "network/ui/ScreenParts.h"
#include "network/ui/TransferProgress.h"
#include "session/Session.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace network {

namespace {

// Warning shown when an action that belongs to a post is pressed at a station whose ESTACAO is not
// "POSTO".
const QString kAtPost = u"Esta função somente é permitida no Posto de coleta"_s;
// Warning shown for the central's two actions when ESTACAO is not "CENTRAL".
const QString kAtCentral = u"Esta função somente é permitida no Laboratório Central"_s;

} // namespace

// m_settings is read once here and kept for the dialog's life. m_exchange is built from the
// database, the laboratory's CODNET, the installation's "postos" folder and the user.
FrmTrabPosto::FrmTrabPosto(session::Session &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_settings(installedSettings()),
      m_exchange(session.db(), session.lab(u"CODNET"_s), installedFolder(u"postos"_s), session.usuario())
{
    setObjectName(u"FrmTrabPosto"_s);
    setWindowTitle(u"Postos de Coleta"_s);
    // Laid out for 1024 x 600 with its frame; a larger display gives it more room.
    resize(860, 480);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(u"P O S T O S  D E  C O L E T A"_s, this);
    title->setProperty("papel", u"cabecalho"_s);
    layout->addWidget(title);
    m_connection = new QLabel(this);
    m_connection->setObjectName(u"lblConexao"_s);
    layout->addWidget(m_connection);
    auto *top = new QHBoxLayout;
    // One entry per top button: its object name, its caption and the Action its click passes to
    // open.
    const struct
    {
        const char *name;
        QString caption;
        Action action;
    } actions[] = {{"btnEnviarCentral", u"Enviar para Central"_s, Action::SendToCentral},
                   {"btnReceberCentral", u"Receber na Central"_s, Action::ReceiveAtCentral},
                   {"btnEnviarPosto", u"Enviar para Posto"_s, Action::SendToPost},
                   {"btnReceberPosto", u"Receber no Posto"_s, Action::ReceiveAtPost}};
    for (const auto &a : actions) {
        QPushButton *b = namedButton(this, a.name, a.caption);
        // The action is copied out so the lambda captures a value. The array and its elements end
        // with the constructor, but the clicks come later.
        const Action action = a.action;
        connect(b, &QPushButton::clicked, this, [this, action] { open(action); });
        top->addWidget(b);
    }
    // "Sair" closes the whole dialog by rejecting it. The panel's "Fechar" only hides the panel.
    auto *leave = namedButton(this, "btnSair", u"Sair"_s);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    top->addStretch();
    top->addWidget(leave);
    layout->addLayout(top);

    m_panel = new QGroupBox(this);
    m_panel->setObjectName(u"painelPosto"_s);
    auto *panel = new QHBoxLayout(m_panel);
    panel->addWidget(new QLabel(u"Qual o posto?"_s, m_panel));
    m_posts = new QComboBox(m_panel);
    m_posts->setObjectName(u"cbPosto"_s);
    panel->addWidget(m_posts, 1);
    // The caption is left empty here; open sets it to "Enviar " or "Receber" for the chosen
    // action.
    m_run = namedButton(m_panel, "btnExecutar", QString());
    connect(m_run, &QPushButton::clicked, this, &FrmTrabPosto::run);
    panel->addWidget(m_run);
    auto *hide = namedButton(m_panel, "btnFecharPainel", u"Fechar"_s);
    // Hiding the panel keeps m_action and the list as they were; the next open resets both.
    connect(hide, &QPushButton::clicked, m_panel, &QWidget::hide);
    panel->addWidget(hide);
    // The panel stays hidden until an action passes open's station check.
    m_panel->hide();
    layout->addWidget(m_panel);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(u"memoXml"_s);
    m_text->setReadOnly(true);
    layout->addWidget(m_text, 1);
    // Called after every widget is in the layout, so the size it adjusts from is the finished one.
    common::growToScreen(this);
}

// The connection label is refreshed on each activation, so coming back to the dialog re-reads the
// configured settings and the interfaces.
bool FrmTrabPosto::event(QEvent *event)
{
    // Downloads always go to the server (no cache is kept), so there is nothing to clear here.
    if (event->type() == QEvent::WindowActivate)
        m_connection->setText(cloudStateText(m_settings));
    return QDialog::event(event);
}

void FrmTrabPosto::open(Action action)
{
    const QString station = m_session.lab(u"ESTACAO"_s);
    // SendToCentral and ReceiveAtPost are run at a post, and the other two at the central. For
    // example, at ESTACAO "CENTRAL", "Enviar para Central" shows kAtPost and leaves m_action and
    // the panel as they were.
    const bool atPost = action == Action::SendToCentral || action == Action::ReceiveAtPost;
    if (station != (atPost ? u"POSTO"_s : u"CENTRAL"_s)) {
        m_session.dialogs().warn(atPost ? kAtPost : kAtCentral);
        return;
    }
    m_action = action;
    switch (action) {
    case Action::SendToCentral: m_panel->setTitle(u"  Enviar para Central"_s); break;
    case Action::ReceiveAtCentral: m_panel->setTitle(u"Receber na Central"_s); break;
    case Action::SendToPost: m_panel->setTitle(u"Enviar para o Posto"_s); break;
    case Action::ReceiveAtPost: m_panel->setTitle(u"Receber no Posto"_s); break;
    }
    const bool sending = action == Action::SendToCentral || action == Action::SendToPost;
    m_run->setText(sending ? u"Enviar "_s : u"Receber"_s);
    // The list is reloaded on every open. Its first entry has empty data, so nothing counts as
    // chosen until the user picks a post, and run refuses that blank entry.
    common::guarded(m_session.dialogs(), [&] {
        const data::Rows posts = m_session.db().query(u"Select co_posto, no_posto from posto order by no_posto"_s);
        m_posts->clear();
        m_posts->addItem(QString(), QString());
        for (int i = 0; i < posts.size(); ++i)
            m_posts->addItem(posts.text(i, u"NO_POSTO"_s), posts.text(i, u"CO_POSTO"_s));
    });
    m_panel->show();
}

// The chosen post's CO_POSTO, taken from the item data rather than the shown name. It is empty for
// the blank first entry.
QString FrmTrabPosto::chosenPost() const { return m_posts->currentData().toString(); }

void FrmTrabPosto::run()
{
    // Only ReceiveAtPost words the warning differently and also closes the panel. The other
    // actions leave the panel open for another choice.
    if (chosenPost().isEmpty()) {
        m_session.dialogs().warn(m_action == Action::ReceiveAtPost ? u"Selecione um posto de coleta!"_s
                                                                   : u"Escolha um posto de coleta!"_s);
        if (m_action == Action::ReceiveAtPost)
            m_panel->hide();
        return;
    }
    // true selects the requisitions file (post to central), false the results file (central to
    // post).
    common::guarded(m_session.dialogs(), [&] {
        switch (m_action) {
        case Action::SendToCentral: send(true); break;
        case Action::SendToPost: send(false); break;
        case Action::ReceiveAtCentral: receive(true); break;
        case Action::ReceiveAtPost: receive(false); break;
        }
    });
}

// The requisitions written into the file are marked sent once the file is on the server;
// a failed upload shows "Não conectou : " and leaves them to be sent again.
void FrmTrabPosto::send(bool requisitions)
{
    const QString post = chosenPost();
    const QDateTime now = QDateTime::currentDateTime();
    // The codes returned by the write are kept so that only those rows are marked after the
    // upload.
    const QStringList codes = requisitions ? m_exchange.writeRequisitions(post, now) : m_exchange.writeResults(post, now);
    const QString file = requisitions ? m_exchange.requisitionFile(post) : m_exchange.resultFile(post);
    // The written file is shown before the upload starts, so the user sees what is being sent even
    // if the transfer fails.
    showFileStart(m_text, file);
    TransferControl control;
    const CloudClient client(m_settings, &control);
    // The remote folder is named by this laboratory's CODNET, the same code that downloaded uses
    // to build its address.
    const QString folder = CloudClient::postsFolder(m_session.lab(u"CODNET"_s));
    runWithProgress(this, u"Enviando..."_s, control, [&] { client.upload(file, folder); });
    m_exchange.markSent(codes);
    m_session.dialogs().inform(u"Transferido para webservice da Tavolen"_s);
    m_panel->hide();
}

// Returns false only for a TransferError. Any other exception passes on to the guard in run.
bool FrmTrabPosto::downloaded(const QString &file)
{
    TransferControl control;
    const CloudClient client(m_settings, &control);
    // Only the file name is sent, so the local and remote files share a name while their folders
    // differ.
    const QUrl url = client.postsFileAddress(m_session.lab(u"CODNET"_s), QFileInfo(file).fileName());
    try {
        runWithProgress(this, u"Baixando..."_s, control, [&] { client.download(url, file); });
        return true;
    } catch (const TransferError &) {
        return false;
    }
}

// A failed download is told and the file left by an earlier exchange, if any, is read;
// whatever file is read is checked whole before anything changes.
void FrmTrabPosto::receive(bool requisitions)
{
    const QString post = chosenPost();
    // The shown name goes with the code so the import can label what it received.
    const QString name = m_posts->currentText();
    const QString file = requisitions ? m_exchange.requisitionFile(post) : m_exchange.resultFile(post);
    if (!downloaded(file))
        m_session.dialogs().error(u"Erro no download"_s);
    m_panel->hide();
    m_text->clear();
    // Whatever text the import returns replaces the area that was cleared above.
    const QString log = requisitions ? m_exchange.receiveRequisitions(post, name) : m_exchange.receiveResults(post, name);
    m_text->setPlainText(log);
    m_session.dialogs().inform(requisitions ? u"Finalizada a importação para Central"_s
                                            : u"Finalizada a importação para posto"_s);
}

} // namespace network

/*
 * Dialog that publishes released requisitions to the Internet through Publication. The grid shows
 * Publication::released() and is reloaded at each window activation and after each send, and the
 * connection text is refreshed at each activation. Both buttons end in send(), which uploads the
 * file on disk, marks its requisitions published and opens the intake page; "Criar Novo e Enviar"
 * first rebuilds that file. Errors are shown by common::guarded. Because markPublished() runs only
 * after the upload, a failed upload leaves the requisitions released.
 */
#include "network/ui/FrmInternet.h"

#include "common/ui/ErrorGuard.h"
#include "common/ui/FormFit.h"
#include "common/ui/RowsModel.h"
#include "network/CloudClient.h"
#include "network/TransferControl.h"
#include "network/ui/InstalledSettings.h"
#include "network/ui/ScreenParts.h"
#include "network/ui/TransferProgress.h"
#include "session/Session.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace network {


FrmInternet::FrmInternet(session::Session &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_settings(installedSettings()),
      m_publication(session.db(), session.lab(u"CODNET"_s), installedFolder(u"xml"_s))
{
    setObjectName(u"FrmInternet"_s);
    setWindowTitle(u"Laudos na Internet"_s);
    // Laid out for 1024 x 600 with its frame; a larger display gives it more room.
    resize(860, 480);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(u"LAUDOS NA INTERNET"_s, this);
    title->setProperty("papel", u"cabecalho"_s);
    layout->addWidget(title);
    m_connection = new QLabel(this);
    m_connection->setObjectName(u"lblConexao"_s);
    layout->addWidget(m_connection);
    m_model = new RowsModel({{u"CODIGO_INT"_s, u"CÓDIGO"_s},
                             {u"NOME"_s, u"NOME"_s},
                             {u"D_CADASTRO"_s, u"DATA CADASTRO"_s, RowsModel::Column::Date},
                             {u"NO_MEDICO"_s, u"MÉDICO"_s}},
                            this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(u"gridLiberados"_s);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The code and the date keep their whole width; the name takes what is left.
    QHeaderView *header = m_grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Column 1 (the name) stretches to fill the width; the others keep the sizes set below and can
    // still be dragged.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    const QFontMetrics metrics = header->fontMetrics();
    const int margin = 3 * metrics.averageCharWidth();
    // Wide enough for a code shaped 000-0000000000 plus a margin of three average characters.
    m_grid->setColumnWidth(0, metrics.horizontalAdvance(u"000-0000000000"_s) + margin);
    m_grid->setColumnWidth(2, metrics.horizontalAdvance(u"DATA CADASTRO"_s) + margin);
    // The doctor column gets about 24 average characters.
    m_grid->setColumnWidth(3, 24 * metrics.averageCharWidth());
    layout->addWidget(m_grid, 2);
    auto *buttons = new QHBoxLayout;
    auto *create = namedButton(this, "btnCriarEnviar", u"Criar Novo e Enviar"_s);
    auto *only = namedButton(this, "btnSomenteEnvio", u"Somente Envio"_s);
    auto *leave = namedButton(this, "btnSair", u"Sair"_s);
    buttons->addWidget(create);
    buttons->addWidget(only);
    buttons->addStretch();
    buttons->addWidget(leave);
    layout->addLayout(buttons);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(u"memoXml"_s);
    m_text->setReadOnly(true);
    layout->addWidget(m_text, 1);
    connect(create, &QPushButton::clicked, this, &FrmInternet::createAndSend);
    connect(only, &QPushButton::clicked, this, &FrmInternet::sendOnly);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    common::growToScreen(this);
    // The first fill; later fills come from the activation handler and from send().
    reload();
}

bool FrmInternet::event(QEvent *event)
{
    // WindowActivate arrives each time the dialog regains focus, so coming back from another
    // window refreshes both the grid and the connection state.
    if (event->type() == QEvent::WindowActivate) {
        m_connection->setText(cloudStateText(m_settings));
        reload();
    }
    return QDialog::event(event);
}

void FrmInternet::reload()
{
    // A failed query is shown as a message, and the grid keeps its previous rows.
    common::guarded(m_session.dialogs(), [&] { m_model->setRows(m_publication.released()); });
}

void FrmInternet::createAndSend()
{
    if (!m_session.dialogs().ask(u"Deseja enviar os laudos para Internet? A velocidade do envio dependerá da "
                                 "qualidade da sua Internet!"_s))
        return;
    common::guarded(m_session.dialogs(), [&] {
        // If building throws, guarded reports it and nothing is sent.
        m_publication.build(QDateTime::currentDateTime());
        showFileStart(m_text, m_publication.filePath());
        send();
    });
}

void FrmInternet::sendOnly()
{
    // Sends the file left by an earlier build without rebuilding it.
    common::guarded(m_session.dialogs(), [&] { send(); });
}

// The requisitions in the file become published only once the server has the file.
void FrmInternet::send()
{
    // With no file on disk, e.g. before any build, this error reaches the caller's guarded.
    if (!QFile::exists(m_publication.filePath()))
        throw common::TextError(u"Arquivo não encontrado: %1"_s.arg(m_publication.filePath()));
    TransferControl control;
    const CloudClient client(m_settings, &control);
    const QString path = m_publication.filePath();
    runWithProgress(this, u"Enviando os laudos para a Internet..."_s, control,
                    [&] { client.upload(path, CloudClient::publicationFolder()); });
    // Reached only after the upload returns; a thrown error skips the marking, the reload and the
    // page.
    m_publication.markPublished();
    reload();
    m_session.dialogs().inform(u"Transferido"_s);
    // The intake page is built from the same CODNET the file was named with.
    openWebPage(Publication::intakePage(m_settings.cloudWeb, m_session.lab(u"CODNET"_s)));
}

} // namespace network

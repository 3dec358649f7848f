#pragma once

#include "network/NetworkSettings.h"
#include "network/Publication.h"

#include <QDialog>


class QLabel;
class QPlainTextEdit;
class QTableView;
class RowsModel;
namespace session { class Session; }

namespace network {

// "LAUDOS NA INTERNET": the requisitions released for the Internet, "Criar Novo e
// Enviar" (write the file, send it, mark what it holds as published) and "Somente
// Envio" (send the file already on disk, after a failed send).
class FrmInternet : public QDialog
{
    Q_OBJECT
public:
    explicit FrmInternet(session::Session &session, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;

private:
    void reload();
    void createAndSend();
    void sendOnly();
    void send();

    session::Session &m_session;
    NetworkSettings m_settings;
    Publication m_publication;
    RowsModel *m_model;
    QTableView *m_grid;
    QPlainTextEdit *m_text;
    QLabel *m_connection;
};

} // namespace network

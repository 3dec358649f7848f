#pragma once

#include "shell/LogService.h"

#include <QDate>
#include <QDialog>

#include <memory>

namespace Ui { class FrmLogs; }
namespace common { class ListScreen; }
namespace session { class Session; }

namespace shell {

using session::Session;

// "CONTROLE DE LOGS": lists, prints and deletes the activity log of a period.
class FrmLogs : public QDialog
{
    Q_OBJECT
public:
    explicit FrmLogs(Session &session, QWidget *parent = nullptr);
    ~FrmLogs() override;

private:
    bool readPeriod(QDate &from, QDate &to);
    void verify();
    void print();
    void remove();

    std::unique_ptr<Ui::FrmLogs> ui;
    Session &m_session;
    LogService m_service;
    common::ListScreen *m_list;
    // The period listed: the last one "Verificar Logs" accepted (today on opening).
    QDate m_from = QDate::currentDate();
    QDate m_to = QDate::currentDate();
};

} // namespace shell

#pragma once

#include "shell/LogService.h"

#include <QDialog>

#include <memory>

class RowsModel;
namespace Ui { class FrmLogs; }

namespace shell {

class Session;

// "CONTROLE DE LOGS": lists, prints and deletes the activity log of a period.
class FrmLogs : public QDialog
{
    Q_OBJECT
public:
    explicit FrmLogs(Session &session, QWidget *parent = nullptr);
    ~FrmLogs() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool readPeriod(QDate &from, QDate &to);
    void verify();
    void print();
    void remove();
    void sortBy(int column);
    void reload();

    std::unique_ptr<Ui::FrmLogs> ui;
    Session &m_session;
    LogService m_service;
    RowsModel *m_model;
    QString m_orderColumn;
    bool m_descending = false;
    bool m_sorted = false;
    bool m_shown = false;
};

} // namespace shell

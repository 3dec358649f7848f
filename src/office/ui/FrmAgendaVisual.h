#pragma once

#include "office/AppointmentService.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QTableView;
namespace common { class ListScreen; }
namespace session { class Session; }

namespace office {

// "AGENDAMENTO DE PACIENTE": the appointments by date, read a page at a time, with the
// selected one's exams below; new, edit, delete (with its log row) and the period print.
class FrmAgendaVisual : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAgendaVisual(session::Session &session, QWidget *parent = nullptr);

    common::ListScreen &list() { return *m_list; }

private:
    void novo();
    void editar(int row);
    void remove(int row);
    void showExams();

    session::Session &m_session;
    AppointmentService m_service;
    QTableView *m_grid;
    QPlainTextEdit *m_exames;
    common::ListScreen *m_list;
};

} // namespace office

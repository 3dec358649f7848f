#pragma once

#include "office/AppointmentService.h"

#include <QDialog>

namespace session { class Session; }

namespace office {

class AppointmentForm;

// The selected appointment, edited in place: "Gravar os dados" stores it (a name and a sex
// are required) with the user's name and the screen stays open; "Sair" and "Cancelar a
// requisição" close, dropping what was not stored.
class FrmAgendaEdit : public QDialog
{
    Q_OBJECT
public:
    FrmAgendaEdit(session::Session &session, qint64 id, QWidget *parent = nullptr);

    AppointmentForm &form() { return *m_form; }
    void save();

signals:
    // After each store, so that the list shows it at once.
    void saved();

private:
    session::Session &m_session;
    AppointmentService m_service;
    qint64 m_id;
    AppointmentForm *m_form;
};

} // namespace office

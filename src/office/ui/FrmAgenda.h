#pragma once

#include "office/AppointmentService.h"

#include <QDialog>

class QAbstractButton;
class QLineEdit;
class QTableView;
class QWidget;
namespace common { class ListScreen; }
namespace session { class Session; }

namespace office {

class AppointmentForm;

// "C A D A S T R O  D A  A G E N D A": a new appointment. For a person the laboratory
// already knows, the panel "C A D A S T R O  D E  P A C I E N T E S" lists each person
// once (the reception's list of people) and choosing one fills the appointment.
class FrmAgenda : public QDialog
{
    Q_OBJECT
public:
    // knownPerson: "Sim" to "Paciente já tem cadastro no Laboratório?": the picker shows.
    FrmAgenda(session::Session &session, bool knownPerson, QWidget *parent = nullptr);

    AppointmentForm &form() { return *m_form; }
    common::ListScreen &people() { return *m_people; }
    // The stored appointment's ID; negative until it is stored.
    qint64 storedId() const { return m_id; }

    void choosePerson(int row);
    // "Gravar os dados": stores the appointment and closes.
    void save();
    // "Sair": stores the appointment before closing, when one was started.
    void leave();

private:
    session::Session &m_session;
    AppointmentService m_service;
    AppointmentForm *m_form;
    QWidget *m_picker;
    QTableView *m_grid;
    common::ListScreen *m_people;
    QAbstractButton *m_gravar;
    // Answered "Sim" and no person chosen yet: there is no appointment to store.
    bool m_started;
    qint64 m_id = -1;
};

} // namespace office

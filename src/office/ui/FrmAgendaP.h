#pragma once

#include "office/AppointmentService.h"

#include <QDialog>

class DateField;
namespace session { class Session; }

namespace office {

// "AGENDA": prints the appointments of a period (frAgenda.fr3).
class FrmAgendaP : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAgendaP(session::Session &session, QWidget *parent = nullptr);

    void print();

private:
    session::Session &m_session;
    AppointmentService m_service;
    DateField *m_from;
    DateField *m_to;
};

} // namespace office

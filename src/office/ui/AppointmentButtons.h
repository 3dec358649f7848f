#pragma once

class QAbstractButton;
class QBoxLayout;
class QWidget;

namespace office {

// The icons of both appointment screens: "Gravar os dados", "Cancelar a requisição", "Sair".
struct AppointmentButtons
{
    QAbstractButton *gravar;
    QAbstractButton *cancelar;
    QAbstractButton *sair;
};

// Adds the row of icons at the foot of layout; the screen connects them.
AppointmentButtons *addAppointmentButtons(QWidget *screen, QBoxLayout *layout);

} // namespace office

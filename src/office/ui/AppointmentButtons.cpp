/*
 * Builds the three-button row shared by both appointment screens and returns the buttons for the
 * screen to connect.
 */
#include "office/ui/AppointmentButtons.h"

#include "office/ui/ScreenParts.h"

#include <QBoxLayout>
#include <QObject>
#include <QPushButton>

namespace office {
namespace {

// Being a QObject child of the screen makes Qt delete the returned struct together with the
// screen.
struct OwnedButtons : QObject, AppointmentButtons
{
    using QObject::QObject;
};

} // namespace

AppointmentButtons *addAppointmentButtons(QWidget *screen, QBoxLayout *layout)
{
    // Lives as long as the screen.
    auto *buttons = new OwnedButtons(screen);
    buttons->gravar = namedButton(QStringLiteral("Gravar os dados"), QStringLiteral("btnGravar"), screen);
    buttons->cancelar = namedButton(QStringLiteral("Cancelar a requisição"), QStringLiteral("btnCancelar"), screen);
    buttons->sair = namedButton(QStringLiteral("Sair"), QStringLiteral("btnSair"), screen);
    auto *row = new QHBoxLayout;
    row->addWidget(buttons->gravar);
    row->addWidget(buttons->cancelar);
    // The stretch keeps "Sair" at the right edge, apart from the other two buttons.
    row->addStretch();
    row->addWidget(buttons->sair);
    layout->addLayout(row);
    return buttons;
}

} // namespace office

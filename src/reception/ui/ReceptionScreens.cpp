#include "reception/ui/ReceptionScreens.h"

#include "reception/ui/FrmCadastroVisual.h"
#include "reception/ui/FrmListaClientes.h"

#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

namespace reception {

void registerReceptionScreens(session::ScreenRegistry &registry)
{
    // The registry lives as long as the program: the list opens other subsystems' screens through it.
    registry.add(QStringLiteral("FrmCadastroVisual"), [&registry](session::Session &s, QWidget *parent) {
        return new FrmCadastroVisual(s, registry, parent);
    });
    registry.add(QStringLiteral("FrmListaClientesTodos"), [](session::Session &s, QWidget *parent) {
        return new FrmListaClientesTodos(s, parent);
    });
}

} // namespace reception

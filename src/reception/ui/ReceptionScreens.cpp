#include "reception/ui/ReceptionScreens.h"

#include "reception/ui/FrmCadastroVisual.h"
#include "reception/ui/FrmCaixa.h"
#include "reception/ui/FrmListaClientes.h"
#include "reception/ui/FrmListaPromi.h"
#include "reception/ui/FrmPromissoria.h"

#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

namespace reception {

void registerReceptionScreens(session::ScreenRegistry &registry)
{
    registry.add(QStringLiteral("FrmCadastroVisual"), [](session::Session &s, QWidget *parent) {
        return new FrmCadastroVisual(s, parent);
    });
    registry.add(QStringLiteral("FrmListaClientesTodos"), [](session::Session &s, QWidget *parent) {
        return new FrmListaClientesTodos(s, parent);
    });
    registry.add(QStringLiteral("FrmCaixa"), [](session::Session &s, QWidget *parent) {
        return new FrmCaixa(s, FrmCaixa::openerRequisition(parent), parent);
    });
    registry.add(QStringLiteral("FrmPromissoria"), [](session::Session &s, QWidget *parent) {
        return new FrmPromissoria(s, FrmCaixa::openerRequisition(parent), parent);
    });
    registry.add(QStringLiteral("FrmListaPromi"), [](session::Session &s, QWidget *parent) {
        return new FrmListaPromi(s, parent);
    });
}

} // namespace reception

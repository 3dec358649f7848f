/*
 * Registers the reception dialogs in the ScreenRegistry under their screen names, each with a
 * factory taking the session and the parent widget. The promissory note and the ordering screens
 * get their requisition code from the parent's FrmPedidos::kCodeProperty property. The ordering
 * screens refuse to open without a code.
 */
#include "reception/ui/ReceptionScreens.h"

#include "reception/ui/FrmCadastroVisual.h"
#include "reception/ui/FrmListaClientes.h"
#include "reception/ui/FrmListaPromi.h"
#include "reception/ui/FrmPedidos.h"
#include "reception/ui/FrmPromissoria.h"

#include "common/Dialogs.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

namespace reception {

namespace {

// The requisition code the opening screen (or one of its parents) holds as "CODIGO_INT".
QString openerRequisition(const QWidget *opener)
{
    // The search walks from the opener up through its QObject parents, and the first valid
    // property wins. For example, a dialog opened from a widget inside the registration screen
    // finds the screen's code. If no object has the property, the result is an empty string.
    for (const QObject *o = opener; o; o = o->parent()) {
        const QVariant code = o->property(FrmPedidos::kCodeProperty);
        if (code.isValid())
            return code.toString();
    }
    return {};
}

} // namespace

void registerReceptionScreens(session::ScreenRegistry &registry)
{
    registry.add(QStringLiteral("FrmCadastroVisual"), [](session::Session &s, QWidget *parent) {
        return new FrmCadastroVisual(s, parent);
    });
    registry.add(QStringLiteral("FrmListaClientesTodos"), [](session::Session &s, QWidget *parent) {
        return new FrmListaClientesTodos(s, parent);
    });
    registry.add(QStringLiteral("FrmPromissoria"), [](session::Session &s, QWidget *parent) {
        // With no code found, the note box is built for an empty requisition code.
        return new FrmPromissoria(s, openerRequisition(parent), parent);
    });
    registry.add(QStringLiteral("FrmListaPromi"), [](session::Session &s, QWidget *parent) {
        return new FrmListaPromi(s, parent);
    });
    // The registration screen that opens the ordering screen names its requisition.
    for (const QString &variant : {u"FrmPedidos"_qs, u"FrmPedidosIncluir"_qs, u"FrmPedidosEditar"_qs})
        registry.add(variant, [variant](session::Session &s, QWidget *parent) -> QDialog * {
            const QString code = parent ? parent->property(FrmPedidos::kCodeProperty).toString() : QString();
            if (code.isEmpty())
                s.dialogs().warn(u"Grave a requisição antes de incluir os exames."_qs);
            // An empty code gives the warning and no dialog.
            return code.isEmpty() ? nullptr : new FrmPedidos(s, variant, code, parent);
        });
}

} // namespace reception

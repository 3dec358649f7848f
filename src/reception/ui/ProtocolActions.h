#pragma once

#include <QString>

class QWidget;
namespace session { class Session; }

namespace reception {

// "Deseja imprimir o Protocolo?" and, on Sim, the protocol's preview.
void offerProtocol(session::Session &session, const QString &codigoInt);

// "Protocolo" (a second copy): only for an account closed and paid; the observation box
// first, then the offer of the protocol.
void reprintProtocol(session::Session &session, const QString &codigoInt, const QString &pago, QWidget *parent);

} // namespace reception

/*
 * Two free functions shared by the reception screens. offerProtocol asks, then previews the
 * ProtocolPrinter job for the requisition and reports any failure through guarded. reprintProtocol
 * checks PAGO, runs the observation box, and offers the protocol only when that box is accepted.
 */
#include "reception/ui/ProtocolActions.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "reception/ProtocolPrinter.h"
#include "reception/ui/CaixaBoxes.h"
#include "session/Session.h"

namespace reception {

void offerProtocol(session::Session &session, const QString &codigoInt)
{
    if (session.dialogs().ask(QStringLiteral("Deseja imprimir o Protocolo?")))
        common::guarded(session.dialogs(),
                        [&] { session.dialogs().preview(ProtocolPrinter(session).job(codigoInt)); });
}

void reprintProtocol(session::Session &session, const QString &codigoInt, const QString &pago, QWidget *parent)
{
    // Any other value, including "NÃO" and the empty value of an open account, gets the warning
    // instead.
    if (pago != QStringLiteral("SIM")) {
        session.dialogs().warn(QStringLiteral("A 2ª via do protocolo somente para cliente com caixa fechado"));
        return;
    }
    CaixaObsBox box(session, codigoInt, CaixaObsBox::Kind::Observations, parent);
    if (box.exec() == QDialog::Accepted)
        offerProtocol(session, codigoInt);
}

} // namespace reception

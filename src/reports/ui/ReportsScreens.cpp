#include "reports/ui/ReportsScreens.h"

#include "reports/ui/FrmEditar.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

namespace reports {

void registerReportsScreens(session::ScreenRegistry &registry)
{
    registry.add(QStringLiteral("FrmEditar"), [](session::Session &session, QWidget *parent) -> QDialog * {
        // The designer's preview fills the header with the laboratory's own record.
        return new FrmEditar(session.lab(QStringLiteral("RELATORIOS")), session.dialogs(), parent,
                             session.laboratoryRecord());
    });
}

} // namespace reports

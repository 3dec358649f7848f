#include "office/ui/OfficeScreens.h"

#include "office/ui/FrmCaixa.h"

#include "session/ui/ScreenRegistry.h"

namespace office {

void registerOfficeScreens(session::ScreenRegistry &registry)
{
    // The menu's "Caixa" (right CAIXA) opens the cash book.
    registry.add(QStringLiteral("FrmCaixa"), [](session::Session &s, QWidget *parent) {
        return new FrmCaixa(s, parent);
    });
}

} // namespace office

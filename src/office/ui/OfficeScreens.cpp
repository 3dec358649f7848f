#include "office/ui/OfficeScreens.h"

#include "office/ui/FrmCaixa.h"
#include "office/ui/FrmOrcamVisual.h"
#include "office/ui/FrmAgendaVisual.h"
#include "office/ui/OfficeStockScreens.h"

#include "session/ui/ScreenRegistry.h"

namespace office {

void registerOfficeScreens(session::ScreenRegistry &registry)
{
    // The menu's "Caixa" (right CAIXA) opens the cash book.
    registry.add(QStringLiteral("FrmCaixa"), [](session::Session &s, QWidget *parent) {
        return new FrmCaixa(s, parent);
    });
    // The menu's "Orçamentos" (right ORCAMENTO): the quotes.
    registry.add(QStringLiteral("FrmOrcamVisual"), [](session::Session &s, QWidget *parent) {
        return new FrmOrcamVisual(s, parent);
    });
    // The menu's "Agenda para coleta": the appointments.
    registry.add(QStringLiteral("FrmAgendaVisual"), [](session::Session &s, QWidget *parent) {
        return new FrmAgendaVisual(s, parent);
    });
    // Stock control ("Controle de Estoque" and its two period reports), billing and statistics.
    registerStockAndBillingScreens(registry);
}

} // namespace office
